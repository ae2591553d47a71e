#pragma once
// --help, and the answer to arguments that make no command: the usage text,
// after the argument that was wrong.

#include "CommandLine.h"
#include "CommandOutput.h"

#include <string>

struct UsageRequest {
    int exitCode = 0;
    // The unknown argument, or the option whose value is missing; empty for --help.
    std::wstring offendingArgument;
};

UsageRequest usageFor(const CommandLineOptions& options);

void writeText(CommandOutput& output, const UsageRequest& request);

int runHelp(const CommandLineOptions& options);
