/*
 * Turns the argument list into CommandLineOptions in two passes. parseCommandLine walks the list
 * once, takes each option's value, and rejects unknown words, repeated value options and missing
 * values at once; it only records which mode options it saw. checkedCombination then rejects more
 * than one mode and any flag the mode does not take, and only after that sets the mode. Every
 * rejection returns a fresh options object with mode usageError and the offending argument. --lang
 * is checked here, but its value is read separately by requestedLanguage.
 */
#include "CommandLine.h"

#include "Unique.h"

#include <windows.h>
#include <shellapi.h>

namespace {

bool isOption(const std::wstring& argument)
{
    // compare(0, 2, ...) on a shorter string compares only what is there, so "-" or an empty
    // argument is never an option.
    return argument.compare(0, 2, L"--") == 0;
}

CommandLineOptions usageError(const std::wstring& argument)
{
    CommandLineOptions options;
    options.mode = CommandMode::usageError;
    options.offendingArgument = argument;
    return options;
}

// `zeroName` ("newest" for --jdk, "lts" for --install) is 0; a feature
// version is a number from 1 to 999.
bool readJdkVersion(const std::wstring& text, unsigned& major, const wchar_t* zeroName = option::newestJdk)
{
    if (text == zeroName) {
        major = 0;
        return true;
    }
    // Leading zeros and more than three characters are refused, which keeps the number within
    // 1..999 and rejects both "0" and "017"; "17" builds up as 1*10+7 = 17.
    if (text.empty() || text.size() > 3 || text[0] == L'0') return false;
    major = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        major = major * 10 + (c - L'0');
    }
    return true;
}

std::optional<TextLanguage> languageNamed(const std::wstring& name)
{
    if (name == option::langChinese) return TextLanguage::chinese;
    if (name == option::langEnglish) return TextLanguage::english;
    return std::nullopt;
}

struct SeenModes {
    bool show = false;
    bool help = false;
    bool list = false;
    bool javaHome = false;
    bool jdk = false;
    bool undo = false;
    bool install = false;
    bool lang = false;
};

// --force and --java-first belong to --java-home and --jdk, --user to those
// and --undo, --quiet and --dry-run to all three, --json to those and --list
// and --show; --install takes --user, --java-first, --quiet, --mirror and
// --index; --help stands alone. A
// user PATH entry cannot come before a machine one, so --user and
// --java-first exclude each other.
CommandLineOptions checkedCombination(CommandLineOptions options, const SeenModes& seen)
{
    // The bools add up as 0 or 1, so this counts the different mode options that were seen.
    const int modes = seen.show + seen.help + seen.list + seen.javaHome + seen.jdk + seen.undo + seen.install;
    if (modes > 1) {
        // The name blamed follows a fixed priority, not argument order: --show with --help blames
        // --help, and --list with --install blames --install.
        return usageError(seen.install    ? option::install
                          : seen.javaHome ? option::javaHome
                          : seen.jdk    ? option::jdk
                          : seen.undo   ? option::undo
                          : seen.list   ? option::list
                                        : option::help);
    }
    // Each check below rejects a flag given without any mode that takes it. A flag with no mode at
    // all, such as a lone --quiet, fails too, because the window mode takes none; a lone --lang
    // passes.
    const bool configures = seen.javaHome || seen.jdk;
    if (!configures && options.force) return usageError(option::force);
    if (!configures && !seen.install && options.javaFirst) return usageError(option::javaFirst);
    if (!configures && !seen.install && !seen.undo && options.user) return usageError(option::user);
    if (!configures && !seen.install && !seen.undo && options.quiet) return usageError(option::quiet);
    if (!configures && !seen.undo && options.dryRun) return usageError(option::dryRun);
    if (!configures && !seen.undo && !seen.list && !seen.show && options.json) return usageError(option::json);
    if (!seen.install && !options.mirror.empty()) return usageError(option::mirror);
    if (!seen.install && !options.index.empty()) return usageError(option::index);
    if (options.user && options.javaFirst) return usageError(option::javaFirst);
    // The mode is set only once every check has passed, from the single mode flag that remains.
    if (seen.show) options.mode = CommandMode::show;
    if (seen.help) options.mode = CommandMode::help;
    if (seen.list) options.mode = CommandMode::list;
    if (seen.javaHome) options.mode = CommandMode::configure;
    if (seen.jdk) options.mode = CommandMode::configureFound;
    if (seen.undo) options.mode = CommandMode::undo;
    if (seen.install) options.mode = CommandMode::install;
    return options;
}

}  // namespace

CommandLineOptions parseCommandLine(const std::vector<std::wstring>& arguments)
{
    CommandLineOptions options;
    SeenModes seen;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::wstring& argument = arguments[index];
        // A following option means the value was left out.
        const bool valueFollows = index + 1 < arguments.size() && !isOption(arguments[index + 1]);
        if (argument == option::javaHome) {
            if (seen.javaHome || !valueFollows) return usageError(argument);
            seen.javaHome = true;
            // The pre-increment takes the value, so the loop's own increment moves past it.
            options.javaHome = arguments[++index];
        } else if (argument == option::jdk) {
            if (seen.jdk || !valueFollows) return usageError(argument);
            // A bad version blames the value itself, not --jdk.
            if (!readJdkVersion(arguments[++index], options.jdkMajor)) return usageError(arguments[index]);
            seen.jdk = true;
        } else if (argument == option::install) {
            if (seen.install || !valueFollows) return usageError(argument);
            if (!readJdkVersion(arguments[++index], options.jdkMajor, option::ltsJdk))
                return usageError(arguments[index]);
            seen.install = true;
        } else if (argument == option::mirror || argument == option::index) {
            std::wstring& value = argument == option::mirror ? options.mirror : options.index;
            // The value string also serves as the seen flag: if it is not empty, the option came
            // twice. An empty value is refused too, because empty means not given.
            if (!value.empty() || !valueFollows || arguments[index + 1].empty()) return usageError(argument);
            value = arguments[++index];
        } else if (argument == option::lang) {
            if (seen.lang || !valueFollows) return usageError(argument);
            // The name is only checked here; options does not store the language.
            if (!languageNamed(arguments[++index])) return usageError(arguments[index]);
            seen.lang = true;
        } else if (argument == option::force) {
            // Plain flags may repeat; whether they fit the mode is checked afterwards.
            options.force = true;
        } else if (argument == option::quiet) {
            options.quiet = true;
        } else if (argument == option::user) {
            options.user = true;
        } else if (argument == option::javaFirst) {
            options.javaFirst = true;
        } else if (argument == option::dryRun) {
            options.dryRun = true;
        } else if (argument == option::json) {
            options.json = true;
        } else if (argument == option::undo) {
            seen.undo = true;
        } else if (argument == option::show) {
            seen.show = true;
        } else if (argument == option::help) {
            seen.help = true;
        } else if (argument == option::list) {
            seen.list = true;
        } else {
            // Anything else stops parsing, including a bare word with no option before it.
            return usageError(argument);
        }
    }
    return checkedCombination(options, seen);
}

std::optional<TextLanguage> requestedLanguage(const std::vector<std::wstring>& arguments)
{
    // The first --lang that has any word after it decides. An invalid name gives nothing instead
    // of looking further along.
    for (size_t index = 0; index + 1 < arguments.size(); ++index) {
        if (arguments[index] == option::lang) return languageNamed(arguments[index + 1]);
    }
    return std::nullopt;
}

std::vector<std::wstring> processArguments()
{
    std::vector<std::wstring> arguments;
    int count = 0;
    // The array is one LocalAlloc block owned by UniqueLocal. If the call fails, the result is an
    // empty list, which parses as the window mode.
    const UniqueLocal argv(CommandLineToArgvW(GetCommandLineW(), &count));
    if (!argv) return arguments;
    const auto* values = static_cast<wchar_t**>(argv.get());
    // Index 0 is the program's own name, so it is skipped.
    for (int index = 1; index < count; ++index) arguments.emplace_back(values[index]);
    return arguments;
}
