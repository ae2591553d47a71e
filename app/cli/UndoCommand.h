#pragma once
// --undo: takes back the last configuration of one scope and tells, per
// variable, what became of it.

#include "CommandLine.h"
#include "CommandOutput.h"
#include "StoredEnvironment.h"
#include "UndoJournal.h"

struct UndoneConfiguration {
    EnvironmentScope scope = EnvironmentScope::machine;
    UndoOutcome outcome;
    // --dry-run: `outcome` is what undo would do; nothing was written.
    bool dryRun = false;
};

UndoneConfiguration undoConfiguration(const CommandLineOptions& options);

void writeText(CommandOutput& output, const UndoneConfiguration& undone);

// 9 without a record, 14 for a record unfit to act on; then as for a
// configuration: 2 nothing restored because it was refused, 4 in part (or a
// record that could not be read or removed), 0 every variable back as it was.
int undoExitCode(const UndoOutcome& outcome);

// --dry-run: 13 when undo would restore a variable, otherwise what
// undoExitCode says of it (2 when every restore would be refused).
int undoPreviewExitCode(const UndoOutcome& outcome);

int runUndo(const CommandLineOptions& options);
