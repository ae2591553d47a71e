#pragma once
// What a configuration changed in one scope, kept so that it can be taken
// back: the state of each variable before (type and exact data, or absent)
// and what was written. One record per scope, and nothing else is kept:
//   machine: HKLM\Software\Zovrel\JavaEnv, always in the native (64-bit)
//            registry view, so a 32-bit tool on 64-bit Windows finds it
//            wherever it was written from;
//   user:    HKCU\Software\Zovrel\JavaEnv.
//
// The record is saved as pending before the first write, with everything the
// run may write, and made current once the writes were read back. Whenever
// the run stops, a crash or a power cut in between included, the record
// takes back exactly what was written so far: a variable that still holds its
// old value needs nothing, one that holds what the run wrote is restored.

#include "StoredEnvironment.h"
#include "SystemAccess.h"

#include <optional>
#include <string>
#include <vector>

struct RecordedChange {
    std::wstring name;
    StoredVariable before;
    // What the run meant to write and, when the registry then held something
    // else, what it held; for a record extended by a second step, the first
    // step's value too. Undo restores a variable that holds any of them.
    std::vector<StoredVariable> written;

    bool wrote(const StoredVariable& value) const;
};

struct UndoRecord {
    bool pending = true;
    std::vector<RecordedChange> changes;
    // The scope it was written for; records of the first version carry none.
    std::optional<EnvironmentScope> scope;
    // A scope value that names neither scope, as found: the record is unfit.
    std::wstring unknownScope;
};

// What makes a record unfit to act on. The user's record is writable by any
// program running as the user, so --undo checks it before writing anything.
enum class RecordProblem {
    none,
    // A variable other than JAVA_HOME, JRE_HOME and PATH.
    otherVariable,
    // A value of a type other than REG_SZ or REG_EXPAND_SZ.
    notAString,
    // A value longer than a variable can hold.
    tooLong,
    // A change without the value that was written.
    nothingWritten,
    // Written for the other scope.
    otherScope,
};

struct RecordCheck {
    RecordProblem problem = RecordProblem::none;
    // The variable (or the value's name) that is wrong.
    std::wstring name;
};

RecordCheck checkUndoRecord(const UndoRecord& record, EnvironmentScope scope);

inline constexpr wchar_t undoRecordKey[] = L"Software\\Zovrel\\JavaEnv";

// S_OK with no record when there is none.
HRESULT loadUndoRecord(SystemAccess& system, EnvironmentScope scope, std::optional<UndoRecord>& record);
// Replaces the scope's record. The new one is complete before the old one
// goes, so a failure at any point leaves one of the two.
HRESULT saveUndoRecord(SystemAccess& system, EnvironmentScope scope, const UndoRecord& record);
HRESULT removeUndoRecord(SystemAccess& system, EnvironmentScope scope);

// The one keeper of a run's record: pending before the first write, current
// after the read-back.
class UndoJournal {
public:
    UndoJournal(SystemAccess& system, EnvironmentScope scope) : system_(system), scope_(scope) {}

    // Before the first write: saves as pending the record that takes back the
    // `planned` changes, joined with what the record found still has to take
    // back: all of it for a step that `extendsRecord` (Java first, right
    // after its configuration) and for a run that never finished; nothing of
    // an earlier finished run, which this run replaces. Nothing may be
    // written when this fails.
    HRESULT begin(const std::vector<RecordedChange>& planned, bool extendsRecord);

    // After the writes and the read-back: the changes `made` (with what the
    // registry held where that differed), joined as above, become the
    // current record. A run that made no change leaves the record it found.
    HRESULT commit(const std::vector<RecordedChange>& made);

private:
    std::vector<RecordedChange> joined(const std::vector<RecordedChange>& changes) const;

    SystemAccess& system_;
    EnvironmentScope scope_;
    std::optional<UndoRecord> found_;
    // The part of the found record that this run keeps.
    std::vector<RecordedChange> carried_;
    bool saved_ = false;
};

enum class UndoResult {
    // Held what the configuration wrote, and holds its old state again.
    restored,
    // Still held its old state (a run stopped before writing it): nothing to do.
    unchanged,
    // Changed since the configuration (an installer added a PATH entry): left alone.
    changedSince,
    // The restore was refused or failed; `error` says why.
    failed,
};

struct UndoneVariable {
    std::wstring name;
    UndoResult result = UndoResult::failed;
    StoredVariable restored;
    HRESULT error = S_OK;
};

struct UndoOutcome {
    bool recordFound = false;
    // Set when the record was found unfit: nothing was written.
    RecordCheck recordCheck;
    // Set when the record could not be read or removed.
    HRESULT recordError = S_OK;
    std::vector<UndoneVariable> variables;
};

// Checks the record, then restores each recorded variable that holds what
// was written, reads back what it restored, tells running programs, and
// removes the record unless a restore failed (so that it can be tried again
// as administrator). An unfit record is left as it is and nothing is written.
UndoOutcome undoLastConfiguration(SystemAccess& system, EnvironmentScope scope);

// What undoLastConfiguration would do, decided the same way with nothing
// written: `restored` names a variable it would restore, with the value.
UndoOutcome previewUndo(SystemAccess& system, EnvironmentScope scope);
