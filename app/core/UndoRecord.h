#pragma once
// What a configuration changed in one scope, kept so that it can be taken
// back: the previous state of each variable it wrote (type and exact data, or
// absent) and what it wrote. One record per scope, and nothing else is kept:
//   machine: HKLM\Software\Zovrel\JavaEnv, always in the native (64-bit)
//            registry view, so a 32-bit tool on 64-bit Windows finds it
//            wherever it was written from;
//   user:    HKCU\Software\Zovrel\JavaEnv.

#include "StoredEnvironment.h"

#include <optional>
#include <string>
#include <vector>

struct RecordedChange {
    std::wstring name;
    StoredVariable before;
    StoredVariable written;
};

struct UndoRecord {
    // Written before the first change, made current once the changes were read back.
    bool pending = true;
    std::vector<RecordedChange> changes;
};

inline constexpr wchar_t undoRecordKey[] = L"Software\\Zovrel\\JavaEnv";

// Replaces the scope's record. Returns the registry's status.
LONG saveUndoRecord(EnvironmentScope scope, const UndoRecord& record);
std::optional<UndoRecord> loadUndoRecord(EnvironmentScope scope);
LONG removeUndoRecord(EnvironmentScope scope);

enum class UndoResult {
    // Held exactly what the configuration wrote, and holds its old state again.
    restored,
    // Changed since the configuration (an installer added a PATH entry): left alone.
    changedSince,
    // The restore was refused or failed; `error` says why.
    failed,
};

struct UndoneVariable {
    std::wstring name;
    UndoResult result = UndoResult::failed;
    StoredVariable restored;
    LONG error = ERROR_SUCCESS;
};

struct UndoOutcome {
    bool recordFound = false;
    std::vector<UndoneVariable> variables;
};

// Restores each recorded variable that still holds exactly what was written,
// reads back what it restored, tells running programs, and removes the record
// unless a restore failed (so that it can be tried again as administrator).
UndoOutcome undoLastConfiguration(EnvironmentScope scope);
