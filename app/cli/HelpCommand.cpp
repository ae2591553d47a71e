/*
 * Turns the parsed options into a usage request and writes it: --help gets the usage text with the
 * allWritten code, while anything else that lands here first gets a line naming the offending
 * argument, then the same text, and exits with usageOrInput.
 */
#include "HelpCommand.h"

#include "CommandCommon.h"
#include "ExitCodes.h"
#include "Messages.h"
#include "Texts.h"

UsageRequest usageFor(const CommandLineOptions& options)
{
    if (options.mode == CommandMode::help) return {exitcode::allWritten, std::wstring()};
    return {exitcode::usageOrInput, options.offendingArgument};
}

void writeText(CommandOutput& output, const UsageRequest& request)
{
    if (request.exitCode != exitcode::allWritten) {
        output.writeLine(filledIn(text(IDS_LINE_UNKNOWN_ARGUMENT), L"{argument}", request.offendingArgument));
    }
    writeLines(output, text(IDS_USAGE));
}

int runHelp(const CommandLineOptions& options)
{
    CommandOutput output(false);
    const UsageRequest request = usageFor(options);
    writeText(output, request);
    return finished(output, request.exitCode);
}
