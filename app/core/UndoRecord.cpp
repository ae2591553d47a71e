/*
 * Keeps one undo record per scope in the registry, with a State value and one subkey per changed
 * variable holding its Before and Written values. saveUndoRecord deletes any existing record key,
 * then writes State and each change in turn, stopping at the first failed write. loadUndoRecord
 * reads State and every subkey it can open. undoLastConfiguration loads the record and restores
 * each variable that still holds exactly its Written value. It notifies running programs when any
 * variable was restored and deletes the record unless a restore failed.
 */
#include "UndoRecord.h"

#include "Configuration.h"
#include "Unique.h"

#include <algorithm>
#include <vector>

namespace {

constexpr wchar_t stateValue[] = L"State";
constexpr wchar_t pendingState[] = L"pending";
constexpr wchar_t currentState[] = L"current";
constexpr wchar_t beforeValue[] = L"Before";
constexpr wchar_t writtenValue[] = L"Written";

HKEY rootOf(EnvironmentScope scope)
{
    return scope == EnvironmentScope::machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// One function for every opening, so the machine record never splits across
// the two registry views.
REGSAM viewOf(EnvironmentScope scope)
{
    return scope == EnvironmentScope::machine ? KEY_WOW64_64KEY : 0;
}

LONG setText(HKEY key, const wchar_t* name, DWORD type, const std::wstring& data)
{
    // The byte count includes the terminating null: "current" has 7 characters, so 8 wide
    // characters, which is 16 bytes.
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(data.c_str()), bytes);
}

LONG saveChange(HKEY record, const RecordedChange& change)
{
    UniqueRegKey key;
    LONG status =
        RegCreateKeyExW(record, change.name.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr);
    if (status != ERROR_SUCCESS) return status;
    // An absent previous state is recorded by leaving Before out; a failed Before write returns
    // before Written is attempted.
    if (change.before.present) status = setText(key.get(), beforeValue, change.before.type, change.before.data);
    if (status != ERROR_SUCCESS) return status;
    return setText(key.get(), writtenValue, change.written.type, change.written.data);
}

std::vector<std::wstring> subkeyNames(HKEY key)
{
    std::vector<std::wstring> names;
    wchar_t name[256];
    // Any failure ends the list, including ERROR_NO_MORE_ITEMS past the last subkey; the returned
    // length excludes the null.
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

UndoneVariable undoOne(EnvironmentScope scope, const RecordedChange& change)
{
    UndoneVariable undone;
    undone.name = change.name;
    // Anything but an exact match with Written counts as changed since and leaves the variable
    // untouched.
    if (readStoredVariable(scope, change.name.c_str()) != change.written) {
        undone.result = UndoResult::changedSince;
        return undone;
    }
    undone.error = writeStoredVariable(scope, change.name.c_str(), change.before);
    undone.restored = readStoredVariable(scope, change.name.c_str());
    // Success needs the write to succeed and the read-back to equal Before; a write that succeeded
    // but reads back differently is reported as ERROR_INVALID_DATA.
    const bool asBefore = undone.error == ERROR_SUCCESS && undone.restored == change.before;
    undone.result = asBefore ? UndoResult::restored : UndoResult::failed;
    if (!asBefore && undone.error == ERROR_SUCCESS) undone.error = ERROR_INVALID_DATA;
    return undone;
}

}  // namespace

LONG removeUndoRecord(EnvironmentScope scope)
{
    {
        UniqueRegKey key;
        const LONG status = RegOpenKeyExW(rootOf(scope), undoRecordKey, 0, KEY_ALL_ACCESS | viewOf(scope), key.put());
        // No record key means nothing to remove, which counts as success.
        if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
        if (status != ERROR_SUCCESS) return status;
        // Empties the key's subtree through the open handle; the enclosing block closes that
        // handle before the key itself is deleted below.
        RegDeleteTreeW(key.get(), nullptr);
    }
    return RegDeleteKeyExW(rootOf(scope), undoRecordKey, viewOf(scope), 0);
}

LONG saveUndoRecord(EnvironmentScope scope, const UndoRecord& record)
{
    // Any old record is removed before the new one is written, so none of its changes carry over.
    LONG status = removeUndoRecord(scope);
    if (status != ERROR_SUCCESS) return status;
    UniqueRegKey key;
    status = RegCreateKeyExW(rootOf(scope), undoRecordKey, 0, nullptr, 0, KEY_ALL_ACCESS | viewOf(scope), nullptr,
                             key.put(), nullptr);
    if (status != ERROR_SUCCESS) return status;
    // Each later write runs only while every earlier one succeeded, and the first failing status
    // is returned.
    status = setText(key.get(), stateValue, REG_SZ, record.pending ? pendingState : currentState);
    for (const RecordedChange& change : record.changes) {
        if (status == ERROR_SUCCESS) status = saveChange(key.get(), change);
    }
    return status;
}

std::optional<UndoRecord> loadUndoRecord(EnvironmentScope scope)
{
    UniqueRegKey key;
    if (RegOpenKeyExW(rootOf(scope), undoRecordKey, 0, KEY_READ | viewOf(scope), key.put()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    UndoRecord record;
    // Any State text other than current loads as pending.
    record.pending = readStoredText(key.get(), nullptr, stateValue).data != currentState;
    for (const std::wstring& name : subkeyNames(key.get())) {
        UniqueRegKey change;
        // A subkey that cannot be opened is skipped, not treated as an error.
        if (RegOpenKeyExW(key.get(), name.c_str(), 0, KEY_READ, change.put()) != ERROR_SUCCESS) continue;
        record.changes.push_back({name, readStoredText(change.get(), nullptr, beforeValue),
                                  readStoredText(change.get(), nullptr, writtenValue)});
    }
    return record;
}

UndoOutcome undoLastConfiguration(EnvironmentScope scope)
{
    UndoOutcome outcome;
    const std::optional<UndoRecord> record = loadUndoRecord(scope);
    // A pending record belongs to a configuration that never finished; it is
    // taken back all the same, since only values that still hold exactly
    // what it meant to write are touched.
    if (!record || record->changes.empty()) return outcome;
    outcome.recordFound = true;
    for (const RecordedChange& change : record->changes) outcome.variables.push_back(undoOne(scope, change));
    const auto& variables = outcome.variables;
    if (std::any_of(variables.begin(), variables.end(),
                    [](const UndoneVariable& v) { return v.result == UndoResult::restored; })) {
        broadcastEnvironmentChange();
    }
    // The record is deleted only when no restore failed, so a failed one can be retried; a
    // changed-since variable does not keep the record.
    if (std::none_of(variables.begin(), variables.end(),
                     [](const UndoneVariable& v) { return v.result == UndoResult::failed; })) {
        removeUndoRecord(scope);
    }
    return outcome;
}
