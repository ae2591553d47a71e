#pragma once
// --undo: takes back the last configuration of one scope and tells, per
// variable, what became of it.

#include "CommandLine.h"
#include "CommandOutput.h"
#include "StoredEnvironment.h"
#include "UndoRecord.h"

struct UndoneConfiguration {
    EnvironmentScope scope = EnvironmentScope::machine;
    UndoOutcome outcome;
};

UndoneConfiguration undoConfiguration(const CommandLineOptions& options);

void writeText(CommandOutput& output, const UndoneConfiguration& undone);

// 9 without a record; then as for a configuration: 2 nothing restored because
// it was refused, 4 in part, 0 every variable restored.
int exitCodeOf(const UndoneConfiguration& undone);

int runUndo(const CommandLineOptions& options);
