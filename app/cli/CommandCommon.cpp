/*
 * Small helpers that several commands share: the scope the options select, a few shared text
 * pieces, splitting text into lines, and the last step of a run, where a message box takes its
 * icon from the exit code.
 */
#include "CommandCommon.h"

#include "ExitCodes.h"
#include "Texts.h"

#include <windows.h>

#include <algorithm>

namespace {

// allWritten gets no icon, the three input-side failures (usage, folder check, no matching JDK)
// get a warning icon, and every other code gets an error icon.
UINT iconFor(int exitCode)
{
    if (exitCode == exitcode::allWritten) return 0;
    if (exitCode == exitcode::usageOrInput || exitCode == exitcode::folderCheckFailed ||
        exitCode == exitcode::noMatchingJdk) {
        return MB_ICONWARNING;
    }
    return MB_ICONERROR;
}

}  // namespace

EnvironmentScope scopeOf(const CommandLineOptions& options)
{
    return options.user ? EnvironmentScope::user : EnvironmentScope::machine;
}

std::wstring scopeLine(EnvironmentScope scope)
{
    return scope == EnvironmentScope::user ? text(IDS_LINE_SCOPE_USER) : text(IDS_LINE_SCOPE_MACHINE);
}

std::wstring orDash(const std::wstring& value)
{
    return value.empty() ? L"-" : value;
}

const wchar_t* kindName(JavaKind kind)
{
    return kind == JavaKind::jdk ? L"JDK" : L"JRE";
}

void writeLines(CommandOutput& output, const std::wstring& text)
{
    size_t start = 0;
    // The loop runs while start <= size, so a trailing part is kept: "a\nb\n" gives "a", "b" and
    // an empty last line, and empty text still gives one empty line.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        output.writeLine(text.substr(start, end - start));
        start = end + 1;
    }
}

int finished(CommandOutput& output, int exitCode)
{
    output.finish(iconFor(exitCode));
    return exitCode;
}
