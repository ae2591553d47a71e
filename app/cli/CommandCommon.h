#pragma once
// What the commands share: the scope the options name, the small pieces of
// text several of them print, and the end of every run, whose message box
// (when there is no console) takes its icon from the exit code.

#include "CommandLine.h"
#include "CommandOutput.h"
#include "JdkDiscovery.h"
#include "StoredEnvironment.h"

#include <string>

EnvironmentScope scopeOf(const CommandLineOptions& options);

// The heading line before a scope's variables.
std::wstring scopeLine(EnvironmentScope scope);

// "-" for an unknown or absent value, as --list's columns and --jdk's
// summary of what was found print it.
std::wstring orDash(const std::wstring& value);

// "JDK" or "JRE".
const wchar_t* kindName(JavaKind kind);

// One line per '\n'-separated part of `text`.
void writeLines(CommandOutput& output, const std::wstring& text);

// Shows the message box, if that is where the lines went, and returns `exitCode`.
int finished(CommandOutput& output, int exitCode);
