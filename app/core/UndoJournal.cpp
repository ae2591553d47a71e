#include "UndoJournal.h"

#include "NumberText.h"
#include "TextCompare.h"

#include <algorithm>

namespace {

// The root value naming the slot that holds the record. A new record is
// written in full into the other slot and then this value is switched, a
// single registry write, so no moment is without a complete record.
constexpr wchar_t currentSlotValue[] = L"Record";
constexpr const wchar_t* slots[] = {L"Record1", L"Record2"};

constexpr wchar_t stateValue[] = L"State";
constexpr wchar_t scopeValue[] = L"Scope";
constexpr wchar_t pendingState[] = L"pending";
constexpr wchar_t currentState[] = L"current";
constexpr wchar_t beforeValue[] = L"Before";
constexpr wchar_t writtenValue[] = L"Written";

// One function for every opening, so the machine record never splits across
// the two registry views.
RegistryKey recordKey(EnvironmentScope scope, const std::wstring& below = std::wstring())
{
    const REGSAM view = scope == EnvironmentScope::machine ? KEY_WOW64_64KEY : 0;
    std::wstring path = undoRecordKey;
    if (!below.empty()) path += L"\\" + below;
    return {rootOf(scope), view, path};
}

RegistryKey below(const RegistryKey& key, const std::wstring& name)
{
    return {key.root, key.view, key.path + L"\\" + name};
}

StoredVariable text(const wchar_t* value)
{
    return {true, REG_SZ, value};
}

const wchar_t* scopeName(EnvironmentScope scope)
{
    return scope == EnvironmentScope::machine ? L"machine" : L"user";
}

// One variable can hold at most this many characters.
constexpr size_t longestValue = 32767;

bool isRecordedVariable(const std::wstring& name)
{
    return equalIgnoringCase(name, L"JAVA_HOME") || equalIgnoringCase(name, L"JRE_HOME") ||
           equalIgnoringCase(name, L"PATH");
}

RecordProblem problemOf(const StoredVariable& value)
{
    if (!value.present) return RecordProblem::none;
    if (!isStringType(value.type)) return RecordProblem::notAString;
    return value.data.size() > longestValue ? RecordProblem::tooLong : RecordProblem::none;
}

RecordProblem problemOf(const RecordedChange& change)
{
    if (!isRecordedVariable(change.name)) return RecordProblem::otherVariable;
    if (change.written.empty()) return RecordProblem::nothingWritten;
    RecordProblem problem = problemOf(change.before);
    for (const StoredVariable& value : change.written) {
        if (problem == RecordProblem::none && !value.present) problem = RecordProblem::nothingWritten;
        if (problem == RecordProblem::none) problem = problemOf(value);
    }
    return problem;
}

// "Written", "Written2", "Written3"...
std::wstring writtenName(size_t index)
{
    return index == 0 ? std::wstring(writtenValue) : writtenValue + decimalText(index + 1);
}

bool isSlot(const std::wstring& name)
{
    return std::any_of(std::begin(slots), std::end(slots),
                       [&name](const wchar_t* slot) { return equalIgnoringCase(name, slot); });
}

HRESULT loadChange(SystemAccess& system, const RegistryKey& key, RecordedChange& change)
{
    HRESULT status = system.readValue(key, beforeValue, change.before);
    for (size_t index = 0; SUCCEEDED(status); ++index) {
        StoredVariable written;
        status = system.readValue(key, writtenName(index), written);
        if (!written.present) break;
        change.written.push_back(written);
    }
    return status;
}

// The record a key holds; none when it holds no state. The record of the
// first version lies in the root key itself, beside the slots.
HRESULT loadRecordAt(SystemAccess& system, const RegistryKey& key, std::optional<UndoRecord>& record)
{
    StoredVariable state;
    HRESULT status = system.readValue(key, stateValue, state);
    if (FAILED(status) || !state.present) return status;
    std::vector<std::wstring> names;
    status = system.listSubkeys(key, names);
    UndoRecord loaded;
    loaded.pending = state.data != currentState;
    StoredVariable scope;
    if (SUCCEEDED(status)) status = system.readValue(key, scopeValue, scope);
    if (scope.present) {
        const bool machine = equalIgnoringCase(scope.data, scopeName(EnvironmentScope::machine));
        loaded.scope = machine ? EnvironmentScope::machine : EnvironmentScope::user;
        if (!machine && !equalIgnoringCase(scope.data, scopeName(EnvironmentScope::user))) {
            loaded.scope.reset();
            loaded.unknownScope = scope.data.empty() ? L"?" : scope.data;
        }
    }
    for (const std::wstring& name : names) {
        if (FAILED(status)) break;
        if (isSlot(name)) continue;
        RecordedChange change{name, {}, {}};
        status = loadChange(system, below(key, name), change);
        loaded.changes.push_back(change);
    }
    if (SUCCEEDED(status)) record = loaded;
    return status;
}

HRESULT saveChange(SystemAccess& system, const RegistryKey& key, const RecordedChange& change)
{
    HRESULT status = system.writeValue(key, beforeValue, change.before);
    for (size_t index = 0; SUCCEEDED(status) && index < change.written.size(); ++index) {
        status = system.writeValue(key, writtenName(index), change.written[index]);
    }
    return status;
}

HRESULT saveRecordAt(SystemAccess& system, const RegistryKey& key, EnvironmentScope scope, const UndoRecord& record)
{
    HRESULT status = system.deleteKey(key);  // what a failed save left there
    if (SUCCEEDED(status)) status = system.writeValue(key, scopeValue, text(scopeName(scope)));
    if (SUCCEEDED(status)) status = system.writeValue(key, stateValue, text(record.pending ? pendingState : currentState));
    for (const RecordedChange& change : record.changes) {
        if (SUCCEEDED(status)) status = saveChange(system, below(key, change.name), change);
    }
    return status;
}

// What is left of the slot that was current, and of a first-version record.
// Its failure harms nothing: the switched root value decides what is read,
// and the next save clears the slot it writes first.
void clearReplaced(SystemAccess& system, EnvironmentScope scope, const std::wstring& replacedSlot)
{
    const RegistryKey root = recordKey(scope);
    if (!replacedSlot.empty()) system.deleteKey(below(root, replacedSlot));
    std::vector<std::wstring> names;
    if (FAILED(system.listSubkeys(root, names))) return;
    for (const std::wstring& name : names) {
        if (!isSlot(name)) system.deleteKey(below(root, name));
    }
    system.writeValue(root, stateValue, StoredVariable());
}

// What undo decides for a change before writing: unchanged, changed since,
// or restored to `restored` (its state before the configuration).
UndoneVariable decideUndo(SystemAccess& system, EnvironmentScope scope, const RecordedChange& change)
{
    UndoneVariable undone;
    undone.name = change.name;
    const StoredVariable now = readStoredVariable(system, scope, change.name);
    if (now == change.before) {
        undone.result = UndoResult::unchanged;
        undone.restored = now;
    } else if (change.wrote(now)) {
        undone.result = UndoResult::restored;
        undone.restored = change.before;
    } else {
        undone.result = UndoResult::changedSince;
    }
    return undone;
}

UndoneVariable undoOne(SystemAccess& system, EnvironmentScope scope, const RecordedChange& change)
{
    UndoneVariable undone = decideUndo(system, scope, change);
    if (undone.result != UndoResult::restored) return undone;
    undone.error = system.writeValue(environmentKey(scope), change.name, change.before);
    undone.restored = readStoredVariable(system, scope, change.name);
    const bool asBefore = SUCCEEDED(undone.error) && undone.restored == change.before;
    undone.result = asBefore ? UndoResult::restored : UndoResult::failed;
    if (!asBefore && SUCCEEDED(undone.error)) undone.error = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    return undone;
}

}  // namespace

RecordCheck checkUndoRecord(const UndoRecord& record, EnvironmentScope scope)
{
    if (!record.unknownScope.empty()) return {RecordProblem::otherScope, record.unknownScope};
    if (record.scope && *record.scope != scope) return {RecordProblem::otherScope, scopeName(*record.scope)};
    for (const RecordedChange& change : record.changes) {
        const RecordProblem problem = problemOf(change);
        if (problem != RecordProblem::none) return {problem, change.name};
    }
    return {};
}

bool RecordedChange::wrote(const StoredVariable& value) const
{
    return std::find(written.begin(), written.end(), value) != written.end();
}

HRESULT loadUndoRecord(SystemAccess& system, EnvironmentScope scope, std::optional<UndoRecord>& record)
{
    record.reset();
    const RegistryKey root = recordKey(scope);
    StoredVariable slot;
    const HRESULT status = system.readValue(root, currentSlotValue, slot);
    if (FAILED(status)) return status;
    return loadRecordAt(system, slot.present ? below(root, slot.data) : root, record);
}

HRESULT saveUndoRecord(SystemAccess& system, EnvironmentScope scope, const UndoRecord& record)
{
    const RegistryKey root = recordKey(scope);
    StoredVariable current;
    HRESULT status = system.readValue(root, currentSlotValue, current);
    if (FAILED(status)) return status;
    const std::wstring target = current.present && equalIgnoringCase(current.data, slots[0]) ? slots[1] : slots[0];
    status = saveRecordAt(system, below(root, target), scope, record);
    if (SUCCEEDED(status)) status = system.writeValue(root, currentSlotValue, text(target.c_str()));
    if (FAILED(status)) return status;
    clearReplaced(system, scope, current.present ? current.data : std::wstring());
    return S_OK;
}

HRESULT removeUndoRecord(SystemAccess& system, EnvironmentScope scope)
{
    return system.deleteKey(recordKey(scope));
}

std::vector<RecordedChange> UndoJournal::joined(const std::vector<RecordedChange>& changes) const
{
    std::vector<RecordedChange> all = carried_;
    for (const RecordedChange& change : changes) {
        const auto earlier = std::find_if(all.begin(), all.end(), [&change](const RecordedChange& kept) {
            return equalIgnoringCase(kept.name, change.name);
        });
        if (earlier == all.end()) {
            all.push_back(change);
            continue;
        }
        // The state from before the earlier step stays; both steps' values count as ours.
        for (const StoredVariable& value : change.written) {
            if (!earlier->wrote(value)) earlier->written.push_back(value);
        }
    }
    return all;
}

HRESULT UndoJournal::begin(const std::vector<RecordedChange>& planned, bool extendsRecord)
{
    carried_.clear();
    const HRESULT status = loadUndoRecord(system_, scope_, found_);
    if (FAILED(status)) return status;
    // An unfit record is nothing to carry on; this run's record replaces it.
    if (found_ && checkUndoRecord(*found_, scope_).problem != RecordProblem::none) found_.reset();
    if (found_ && (found_->pending || extendsRecord)) {
        // Only what still holds a value the earlier run wrote is its to take back.
        for (const RecordedChange& change : found_->changes) {
            if (change.wrote(readStoredVariable(system_, scope_, change.name))) carried_.push_back(change);
        }
    }
    if (planned.empty()) return S_OK;
    saved_ = true;
    return saveUndoRecord(system_, scope_, {true, joined(planned), scope_, {}});
}

HRESULT UndoJournal::commit(const std::vector<RecordedChange>& made)
{
    if (!made.empty()) return saveUndoRecord(system_, scope_, {false, joined(made), scope_, {}});
    // Nothing was saved, so the record is as it was found.
    if (!saved_) return S_OK;
    if (found_) return saveUndoRecord(system_, scope_, *found_);
    return removeUndoRecord(system_, scope_);
}

namespace {

// The record undo acts on, or nothing when there is none or it is unfit
// (`outcome` then says which).
std::optional<UndoRecord> checkedUndoRecord(SystemAccess& system, EnvironmentScope scope, UndoOutcome& outcome)
{
    std::optional<UndoRecord> record;
    outcome.recordError = loadUndoRecord(system, scope, record);
    // A pending record belongs to a run that never finished; it is taken
    // back all the same, since only values that hold what it wrote are touched.
    if (FAILED(outcome.recordError) || !record || record->changes.empty()) return std::nullopt;
    outcome.recordFound = true;
    outcome.recordCheck = checkUndoRecord(*record, scope);
    if (outcome.recordCheck.problem != RecordProblem::none) return std::nullopt;
    return record;
}

}  // namespace

UndoOutcome previewUndo(SystemAccess& system, EnvironmentScope scope)
{
    UndoOutcome outcome;
    const std::optional<UndoRecord> record = checkedUndoRecord(system, scope, outcome);
    if (!record) return outcome;
    for (const RecordedChange& change : record->changes) {
        outcome.variables.push_back(decideUndo(system, scope, change));
    }
    return outcome;
}

UndoOutcome undoLastConfiguration(SystemAccess& system, EnvironmentScope scope)
{
    UndoOutcome outcome;
    const std::optional<UndoRecord> record = checkedUndoRecord(system, scope, outcome);
    if (!record) return outcome;
    for (const RecordedChange& change : record->changes) outcome.variables.push_back(undoOne(system, scope, change));
    const auto& variables = outcome.variables;
    const auto resulted = [&variables](UndoResult result) {
        return std::any_of(variables.begin(), variables.end(),
                           [result](const UndoneVariable& v) { return v.result == result; });
    };
    if (resulted(UndoResult::restored)) system.broadcastEnvironmentChange();
    if (!resulted(UndoResult::failed)) outcome.recordError = removeUndoRecord(system, scope);
    return outcome;
}
