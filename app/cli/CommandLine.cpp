#include "CommandLine.h"

#include "Unique.h"

#include <windows.h>
#include <shellapi.h>

namespace {

bool isOption(const std::wstring& argument)
{
    return argument.compare(0, 2, L"--") == 0;
}

CommandLineOptions usageError(const std::wstring& argument)
{
    CommandLineOptions options;
    options.mode = CommandMode::usageError;
    options.offendingArgument = argument;
    return options;
}

// --force and --quiet belong to --java-home; --show and --help stand alone.
CommandLineOptions checkedCombination(CommandLineOptions options, bool sawShow, bool sawHelp, bool sawJavaHome)
{
    const int modes = (sawShow ? 1 : 0) + (sawHelp ? 1 : 0) + (sawJavaHome ? 1 : 0);
    if (modes > 1) return usageError(sawJavaHome ? option::javaHome : option::help);
    if (!sawJavaHome && options.force) return usageError(option::force);
    if (!sawJavaHome && options.quiet) return usageError(option::quiet);
    if (sawShow) options.mode = CommandMode::show;
    if (sawHelp) options.mode = CommandMode::help;
    if (sawJavaHome) options.mode = CommandMode::configure;
    return options;
}

}  // namespace

CommandLineOptions parseCommandLine(const std::vector<std::wstring>& arguments)
{
    CommandLineOptions options;
    bool sawShow = false;
    bool sawHelp = false;
    bool sawJavaHome = false;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::wstring& argument = arguments[index];
        if (argument == option::javaHome) {
            // A following option means the folder was left out.
            if (sawJavaHome || index + 1 == arguments.size() || isOption(arguments[index + 1])) {
                return usageError(argument);
            }
            sawJavaHome = true;
            options.javaHome = arguments[++index];
        } else if (argument == option::force) {
            options.force = true;
        } else if (argument == option::quiet) {
            options.quiet = true;
        } else if (argument == option::show) {
            sawShow = true;
        } else if (argument == option::help) {
            sawHelp = true;
        } else {
            return usageError(argument);
        }
    }
    return checkedCombination(options, sawShow, sawHelp, sawJavaHome);
}

std::vector<std::wstring> processArguments()
{
    std::vector<std::wstring> arguments;
    int count = 0;
    const UniqueLocal argv(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!argv) return arguments;
    const auto* values = static_cast<wchar_t**>(argv.get());
    for (int index = 1; index < count; ++index) arguments.emplace_back(values[index]);
    return arguments;
}
