#pragma once
// The command-line mode: the same configuration as the button, with no
// window, its result in lines and in the exit code (see CommandLine.h).

#include "CommandLine.h"

// Runs `options` (any mode but window) and returns the process exit code.
int runCommandLine(const CommandLineOptions& options);
