#include "UndoCommand.h"

#include "CliTexts.h"
#include "CommandCommon.h"
#include "ExitCodes.h"
#include "Messages.h"
#include "Texts.h"

#include <windows.h>

#include <algorithm>

namespace {

std::wstring undoLine(const UndoneVariable& variable)
{
    switch (variable.result) {
    case UndoResult::restored:
        return filledIn(filledIn(strings::lineRestored, L"{name}", variable.name), L"{value}",
                        variable.restored.present ? variable.restored.data : std::wstring(strings::notSet));
    case UndoResult::changedSince:
        return filledIn(strings::lineChangedSince, L"{name}", variable.name);
    case UndoResult::failed:
        break;
    }
    const bool refused = variable.error == ERROR_ACCESS_DENIED;
    const std::wstring cause =
        refused ? std::wstring(strings::causeAccessDenied)
                : filledIn(strings::causeRegistryError, L"{code}", decimalText(static_cast<unsigned long>(variable.error)));
    return filledIn(strings::lineNotRestored, L"{name}", variable.name) + cause;
}

}  // namespace

UndoneConfiguration undoConfiguration(const CommandLineOptions& options)
{
    const EnvironmentScope scope = scopeOf(options);
    return {scope, undoLastConfiguration(scope)};
}

void writeText(CommandOutput& output, const UndoneConfiguration& undone)
{
    if (!undone.outcome.recordFound) {
        output.writeLine(strings::lineNothingToUndo);
        return;
    }
    output.writeLine(scopeLine(undone.scope));
    for (const UndoneVariable& variable : undone.outcome.variables) output.writeLine(undoLine(variable));
}

int exitCodeOf(const UndoneConfiguration& undone)
{
    if (!undone.outcome.recordFound) return exitcode::nothingToUndo;
    const auto& variables = undone.outcome.variables;
    const auto restored = [](const UndoneVariable& v) { return v.result == UndoResult::restored; };
    if (std::all_of(variables.begin(), variables.end(), restored)) return exitcode::allWritten;
    if (std::none_of(variables.begin(), variables.end(), restored)) {
        const bool refused = std::any_of(variables.begin(), variables.end(),
                                         [](const UndoneVariable& v) { return v.error == ERROR_ACCESS_DENIED; });
        if (refused) return exitcode::nothingWritten;
    }
    return exitcode::partlyWritten;
}

int runUndo(const CommandLineOptions& options)
{
    CommandOutput output(options.quiet);
    const UndoneConfiguration undone = undoConfiguration(options);
    writeText(output, undone);
    return finished(output, exitCodeOf(undone));
}
