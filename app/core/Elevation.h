#pragma once
// What the window and an elevated instance of the tool agree on: the options
// that instance is started with, and the exit codes it answers with, which
// are the command line's own.

#include <string>

// Exit codes, decided in this order: the first that applies is returned.
namespace exitcode {
inline constexpr int allWritten = 0;
inline constexpr int usageOrInput = 1;
// --jdk found no JDK of the version asked for. Nothing written.
inline constexpr int noMatchingJdk = 7;
inline constexpr int nothingWritten = 2;
inline constexpr int shellUnavailable = 3;
inline constexpr int partlyWritten = 4;
inline constexpr int folderCheckFailed = 5;
// Everything written, but a new console would run another java, or none.
inline constexpr int otherJavaRuns = 6;
// The machine PATH, or its expansion in a new console, would pass 32,767 characters.
inline constexpr int pathTooLong = 8;
// --undo found no record of a configuration to take back.
inline constexpr int nothingToUndo = 9;
}  // namespace exitcode

namespace option {
inline constexpr wchar_t javaHome[] = L"--java-home";
inline constexpr wchar_t force[] = L"--force";
inline constexpr wchar_t quiet[] = L"--quiet";
inline constexpr wchar_t show[] = L"--show";
inline constexpr wchar_t help[] = L"--help";
inline constexpr wchar_t list[] = L"--list";
inline constexpr wchar_t jdk[] = L"--jdk";
inline constexpr wchar_t newestJdk[] = L"newest";
inline constexpr wchar_t user[] = L"--user";
inline constexpr wchar_t javaFirst[] = L"--java-first";
inline constexpr wchar_t undo[] = L"--undo";
}  // namespace option

// The arguments for our own executable that repeat a configuration with no
// question and no output, each quoted so that CommandLineToArgvW gives back
// exactly `folder`: --java-home "<folder>" --force --quiet [--java-first]
std::wstring unattendedArguments(const std::wstring& folder, bool javaFirst = false);

// `argument` in double quotes, with backslashes and quotes escaped the way
// CommandLineToArgvW undoes it (a backslash run before a quote is doubled,
// a trailing one too, since the closing quote follows it).
std::wstring quotedArgument(const std::wstring& argument);
