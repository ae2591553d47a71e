/*
 * Sends the parsed options to the command for their mode and returns that command's exit code.
 */
#include "CommandLineMode.h"

#include "ConfigureCommand.h"
#include "HelpCommand.h"
#include "InstallCommand.h"
#include "ListCommand.h"
#include "ShowCommand.h"
#include "UndoCommand.h"

int runCommandLine(const CommandLineOptions& options)
{
    switch (options.mode) {
    case CommandMode::configure:
        return runConfigure(options);
    case CommandMode::configureFound:
        return runConfigureFound(options);
    case CommandMode::install:
        return runInstall(options);
    case CommandMode::list:
        return runList(options);
    case CommandMode::undo:
        return runUndo(options);
    case CommandMode::show:
        return runShow(options);
    case CommandMode::help:
    case CommandMode::usageError:
    case CommandMode::window:
        break;
    }
    // Help, a usage error and the window mode all fall through to runHelp with the same options,
    // so runHelp sees the mode and any offending argument.
    return runHelp(options);
}
