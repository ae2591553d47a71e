/*
 * An in-memory registry and environment behind the SystemAccess interface. Key paths are kept in
 * one vector and values in another, both matched without case. pathOf names a key by its root and
 * path only, so both registry views share entries. Every value write and key deletion passes
 * through admit, which counts it, applies the refusal switches and the write budget, and only then
 * lets store or the erase run. Variable writes go through writeVariable to writeValue and then
 * call the afterVariableWrite hook, and reads of PATH call beforePathRead first, so a test can
 * change state in the middle of an operation.
 */
#include "MemorySystem.h"

#include "TextCompare.h"
#include "UndoJournal.h"

#include <algorithm>

namespace {

// True only for a path strictly below the folder. For example, with "HKCU\A", "HKCU\A\B" matches
// but "HKCU\AB" and "HKCU\A" itself do not. The prefix compares without case.
bool startsWithFolder(const std::wstring& path, const std::wstring& folder)
{
    return path.size() > folder.size() && path[folder.size()] == L'\\' &&
           equalIgnoringCase(path.c_str(), folder.size(), folder.c_str(), folder.size());
}

}  // namespace

// Any root other than HKLM is named HKCU, and the view flags play no part in the name.
std::wstring MemorySystem::pathOf(const RegistryKey& key)
{
    const std::wstring root = key.root == HKEY_LOCAL_MACHINE ? L"HKLM" : L"HKCU";
    // Both views are one here, as in a 32-bit Windows.
    return root + L"\\" + key.path;
}

// writesMade counts every attempt, refused or not. An environment refusal comes first, returns
// E_ACCESSDENIED and leaves the budget untouched. Budget and undo-record refusals report E_FAIL.
// For example, with writesLeft = 1, the first write is admitted and sets it to 0, and every later
// write fails. environmentWritten_ is set only by an admitted write to an environment key.
bool MemorySystem::admit(const std::wstring& key, HRESULT& refusal)
{
    ++writesMade;
    refusal = E_FAIL;
    const bool environment = equalIgnoringCase(key, pathOf(environmentKey(EnvironmentScope::machine))) ||
                             equalIgnoringCase(key, pathOf(environmentKey(EnvironmentScope::user)));
    if (environment && environmentRefused) {
        refusal = E_ACCESSDENIED;
        return false;
    }
    // The record check covers the undo record key and everything below it, under both roots.
    const std::wstring record = pathOf({HKEY_LOCAL_MACHINE, 0, undoRecordKey});
    const std::wstring userRecord = pathOf({HKEY_CURRENT_USER, 0, undoRecordKey});
    const bool ofRecord = equalIgnoringCase(key, record) || equalIgnoringCase(key, userRecord) ||
                          startsWithFolder(key, record) || startsWithFolder(key, userRecord);
    if (ofRecord && recordRefusedAfterEnvironmentWrite && environmentWritten_) return false;
    if (writesLeft == 0) return false;
    if (writesLeft > 0) --writesLeft;
    environmentWritten_ = environmentWritten_ || environment;
    return true;
}

// Linear search. The returned pointer refers into values_ and stops being valid after the next
// store or deletion.
const StoredVariable* MemorySystem::find(const std::wstring& key, const std::wstring& name) const
{
    const auto found = std::find_if(values_.begin(), values_.end(), [&](const Value& v) {
        return equalIgnoringCase(v.key, key) && equalIgnoringCase(v.name, name);
    });
    return found == values_.end() ? nullptr : &found->stored;
}

// Creating a key creates the keys above it, as RegCreateKeyEx does.
void MemorySystem::store(const std::wstring& key, const std::wstring& name, const StoredVariable& value)
{
    // Removing any old value of the same key and name first keeps one entry per pair. A value that
    // is not present is only removed, yet its key is still created below.
    values_.erase(std::remove_if(values_.begin(), values_.end(),
                                 [&](const Value& v) { return equalIgnoringCase(v.key, key) && equalIgnoringCase(v.name, name); }),
                  values_.end());
    if (value.present) values_.push_back({key, name, value});
    // Registers each ancestor and then the key itself. For "HKCU\A\B", find gives 4 ("HKCU"), then
    // 6 ("HKCU\A"), then npos, and substr(0, npos) gives the whole key.
    size_t end = 0;
    do {
        end = key.find(L'\\', end + 1);
        const std::wstring above = key.substr(0, end);
        if (std::none_of(keys_.begin(), keys_.end(), [&](const std::wstring& k) { return equalIgnoringCase(k, above); })) {
            keys_.push_back(above);
        }
    } while (end != std::wstring::npos);
}

// Always succeeds; a missing value comes back as a default-constructed StoredVariable.
HRESULT MemorySystem::readValue(const RegistryKey& key, const std::wstring& name, StoredVariable& value)
{
    if (beforePathRead && equalIgnoringCase(name, L"PATH")) beforePathRead(*this);
    const StoredVariable* found = find(pathOf(key), name);
    value = found ? *found : StoredVariable();
    return S_OK;
}

HRESULT MemorySystem::writeValue(const RegistryKey& key, const std::wstring& name, const StoredVariable& value)
{
    const std::wstring path = pathOf(key);
    HRESULT refusal = S_OK;
    if (!admit(path, refusal)) return refusal;
    store(path, name, value);
    return S_OK;
}

// Removes the key, every key below it and all their values. A key that is not there still gives
// S_OK, and the deletion still counts against the budget.
HRESULT MemorySystem::deleteKey(const RegistryKey& key)
{
    const std::wstring path = pathOf(key);
    HRESULT refusal = S_OK;
    if (!admit(path, refusal)) return refusal;
    const auto gone = [&path](const std::wstring& k) { return equalIgnoringCase(k, path) || startsWithFolder(k, path); };
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(), gone), keys_.end());
    values_.erase(std::remove_if(values_.begin(), values_.end(), [&](const Value& v) { return gone(v.key); }),
                  values_.end());
    return S_OK;
}

// Lists direct children only: no further backslash may follow the parent's path. For example,
// under "HKCU\A", the key "HKCU\A\B\C" is skipped while "HKCU\A\B" gives "B". Intermediate keys
// exist because store registers every ancestor.
HRESULT MemorySystem::listSubkeys(const RegistryKey& key, std::vector<std::wstring>& names)
{
    names.clear();
    const std::wstring path = pathOf(key);
    for (const std::wstring& k : keys_) {
        if (startsWithFolder(k, path) && k.find(L'\\', path.size() + 1) == std::wstring::npos) {
            names.push_back(k.substr(path.size() + 1));
        }
    }
    return S_OK;
}

namespace {

// Binds a scope to writeVariable. It holds a reference, so the MemorySystem must outlive the
// writer.
class MemoryVariableWriter final : public VariableWriter {
public:
    MemoryVariableWriter(MemorySystem& system, EnvironmentScope scope) : system_(system), scope_(scope) {}

    HRESULT write(const std::wstring& name, const std::wstring& value) override
    {
        return system_.writeVariable(scope_, name, value);
    }

private:
    MemorySystem& system_;
    EnvironmentScope scope_;
};

}  // namespace

std::unique_ptr<VariableWriter> MemorySystem::variableWriter(EnvironmentScope scope)
{
    return std::make_unique<MemoryVariableWriter>(*this, scope);
}

HRESULT MemorySystem::writeVariable(EnvironmentScope scope, const std::wstring& name, const std::wstring& value)
{
    // With expandOnAnyPercent, any '%' makes the value REG_EXPAND_SZ; otherwise storedTypeFor
    // decides.
    const bool expandable = expandOnAnyPercent ? value.find(L'%') != std::wstring::npos
                                               : storedTypeFor(value) == REG_EXPAND_SZ;
    const HRESULT status =
        writeValue(environmentKey(scope), name, {true, static_cast<DWORD>(expandable ? REG_EXPAND_SZ : REG_SZ), value});
    // The hook runs even when the write was refused, and the refusal status is returned after it.
    if (afterVariableWrite) afterVariableWrite(*this);
    return status;
}

HRESULT MemorySystem::readVariable(EnvironmentScope scope, const std::wstring& name, std::wstring& value)
{
    if (beforePathRead && equalIgnoringCase(name, L"PATH")) beforePathRead(*this);
    // A missing variable reads as the data of a default-constructed StoredVariable.
    value = variable(scope, name).data;
    return S_OK;
}

// Set-up path: store is called directly, so neither the budget, writesMade nor any refusal
// applies.
void MemorySystem::setVariable(EnvironmentScope scope, const std::wstring& name, const StoredVariable& value)
{
    store(pathOf(environmentKey(scope)), name, value);
}

StoredVariable MemorySystem::variable(EnvironmentScope scope, const std::wstring& name) const
{
    const StoredVariable* found = find(pathOf(environmentKey(scope)), name);
    return found ? *found : StoredVariable();
}
