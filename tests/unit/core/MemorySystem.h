#pragma once
// The machine as the configuration and its undo see it, held in memory: a
// registry of keys and string values, a shell object that writes variables
// into it, and a count of broadcasts. A budget of writes stops every change
// after the Nth, as a crash or a power cut would: the code goes on, but
// nothing it does reaches the registry any more.

#include "SystemAccess.h"

#include <functional>
#include <string>
#include <vector>

class MemorySystem final : public SystemAccess {
public:
    HRESULT readValue(const RegistryKey& key, const std::wstring& name, StoredVariable& value) override;
    HRESULT writeValue(const RegistryKey& key, const std::wstring& name, const StoredVariable& value) override;
    HRESULT deleteKey(const RegistryKey& key) override;
    HRESULT listSubkeys(const RegistryKey& key, std::vector<std::wstring>& names) override;
    std::unique_ptr<VariableWriter> variableWriter(EnvironmentScope scope) override;
    HRESULT readVariable(EnvironmentScope scope, const std::wstring& name, std::wstring& value) override;
    bool shellAvailable() override { return true; }
    // Nothing else writes here but the hooks, which run at fixed points.
    void waitForNextWrite(EnvironmentScope, DWORD) override {}
    void broadcastEnvironmentChange() override { ++broadcasts; }

    // As the shell object does: a value with a %NAME% reference is stored expandable.
    HRESULT writeVariable(EnvironmentScope scope, const std::wstring& name, const std::wstring& value);

    // Test set-up, outside any budget.
    void setVariable(EnvironmentScope scope, const std::wstring& name, const StoredVariable& value);
    StoredVariable variable(EnvironmentScope scope, const std::wstring& name) const;

    // Writes of any kind (values, deleted keys, variables) that still reach
    // the registry; negative: no limit.
    int writesLeft = -1;
    // Every write made so far, whether it reached the registry or not.
    int writesMade = 0;
    // Writes to the environment keys are refused with E_ACCESSDENIED, as for
    // a process without administrator rights in the machine scope.
    bool environmentRefused = false;
    // Once a variable was written, writes to the undo record are refused:
    // the record cannot be made current.
    bool recordRefusedAfterEnvironmentWrite = false;
    // The shell object stores every value holding a '%' as REG_EXPAND_SZ,
    // whether or not it holds a %NAME% reference.
    bool expandOnAnyPercent = false;
    int broadcasts = 0;
    // Another program: called after each variable the shell object writes,
    // and before each read of a PATH.
    std::function<void(MemorySystem&)> afterVariableWrite;
    std::function<void(MemorySystem&)> beforePathRead;

private:
    struct Value {
        std::wstring key;  // "<root>\<view>\<path>"
        std::wstring name;
        StoredVariable stored;
    };

    // False when the write must not happen (refused, or after the crash);
    // `refusal` then tells what the caller hears.
    bool admit(const std::wstring& key, HRESULT& refusal);
    const StoredVariable* find(const std::wstring& key, const std::wstring& name) const;
    void store(const std::wstring& key, const std::wstring& name, const StoredVariable& value);
    static std::wstring pathOf(const RegistryKey& key);

    std::vector<std::wstring> keys_;
    std::vector<Value> values_;
    bool environmentWritten_ = false;
};
