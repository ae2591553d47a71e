#pragma once
// How the window starts an elevated instance of the tool: the arguments that
// repeat a configuration with no question and no output.

#include <string>

// The arguments for our own executable that repeat a configuration with no
// question and no output, each quoted so that CommandLineToArgvW gives back
// exactly `folder`: --java-home "<folder>" --force --quiet [--java-first]
std::wstring unattendedArguments(const std::wstring& folder, bool javaFirst = false);

// `argument` in double quotes, with backslashes and quotes escaped the way
// CommandLineToArgvW undoes it (a backslash run before a quote is doubled,
// a trailing one too, since the closing quote follows it).
std::wstring quotedArgument(const std::wstring& argument);
