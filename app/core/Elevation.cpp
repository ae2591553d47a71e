#include "Elevation.h"

#include "OptionNames.h"

std::wstring quotedArgument(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        const size_t copies = c == L'"' ? backslashes * 2 + 1 : backslashes;
        quoted.append(copies, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows: a trailing run must not escape it.
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring unattendedArguments(const std::wstring& folder, bool javaFirst)
{
    std::wstring arguments =
        std::wstring(option::javaHome) + L" " + quotedArgument(folder) + L" " + option::force + L" " + option::quiet;
    if (javaFirst) arguments += std::wstring(L" ") + option::javaFirst;
    return arguments;
}
