// The machine itself behind SystemAccess: the registry, the "WScript.Shell"
// object and the broadcast.

#include "SystemAccess.h"

#include "Automation.h"
#include "RegistryText.h"
#include "ScopeConversation.h"
#include "SystemHelper.h"
#include "Unique.h"

namespace {

// Registry calls return a Win32 status in a LONG. It is widened to DWORD and wrapped as an
// HRESULT, so ERROR_SUCCESS becomes S_OK and ERROR_ACCESS_DENIED (5) becomes 0x80070005.
HRESULT fromRegistry(LONG status)
{
    return HRESULT_FROM_WIN32(static_cast<DWORD>(status));
}

// A missing key or value counts as absence, not failure. The methods below turn it into S_OK, so
// reading, deleting or listing something that is not there succeeds.
bool isAbsence(LONG status)
{
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
}

// COM stays initialised on the calling thread for the writer's lifetime.
class ShellVariableWriter final : public VariableWriter {
public:
    explicit ShellVariableWriter(EnvironmentScope scope)
        : conversation_(scope == EnvironmentScope::user, ThreadComInitialisation::Balance::onExit)
    {
    }

    // A conversation that could not be created makes every write report that same creation result.
    // Otherwise the pair is set through the collection's "Item" property, and the result goes
    // through causeOf.
    HRESULT write(const std::wstring& name, const std::wstring& value) override
    {
        if (!conversation_.created()) return conversation_.creationResult();
        return conversation_.causeOf(conversation_.collection().writePropertyString(L"Item", {name, value}));
    }

private:
    ScopeConversation conversation_;
};

class LiveSystem final : public SystemAccess {
public:
    // The value is reset first, so a missing key or value leaves the caller an absent, empty
    // StoredVariable with S_OK. When readRegistryText answers ERROR_UNSUPPORTED_TYPE, the data is
    // dropped and only the type is queried. The value then counts as present, with its type kept
    // so it can be named. Any other failure leaves present false and returns the error.
    HRESULT readValue(const RegistryKey& key, const std::wstring& name, StoredVariable& value) override
    {
        value = StoredVariable();
        UniqueRegKey opened;
        LONG status = RegOpenKeyExW(key.root, key.path.c_str(), 0, KEY_QUERY_VALUE | key.view, opened.put());
        if (isAbsence(status)) return S_OK;
        if (status == ERROR_SUCCESS) status = readRegistryText(opened.get(), nullptr, name.c_str(), value.type, value.data);
        if (status == ERROR_UNSUPPORTED_TYPE) {
            value.data.clear();
            status = RegQueryValueExW(opened.get(), name.c_str(), nullptr, &value.type, nullptr, nullptr);
        }
        if (isAbsence(status)) return S_OK;
        value.present = status == ERROR_SUCCESS;
        return fromRegistry(status);
    }

    // The key is created when missing. An absent StoredVariable means delete the value, and
    // deleting one that is not there succeeds. Otherwise the byte count includes the terminating
    // null: "C:\jdk" has 6 characters, so it takes (6 + 1) * 2 = 14 bytes.
    HRESULT writeValue(const RegistryKey& key, const std::wstring& name, const StoredVariable& value) override
    {
        UniqueRegKey opened;
        LONG status = RegCreateKeyExW(key.root, key.path.c_str(), 0, nullptr, 0, KEY_SET_VALUE | key.view, nullptr,
                                      opened.put(), nullptr);
        if (status != ERROR_SUCCESS) return fromRegistry(status);
        if (!value.present) {
            status = RegDeleteValueW(opened.get(), name.c_str());
            return isAbsence(status) ? S_OK : fromRegistry(status);
        }
        const auto bytes = static_cast<DWORD>((value.data.size() + 1) * sizeof(wchar_t));
        return fromRegistry(RegSetValueExW(opened.get(), name.c_str(), 0, value.type,
                                           reinterpret_cast<const BYTE*>(value.data.c_str()), bytes));
    }

    // RegDeleteKeyExW removes only a key without subkeys, so the subtree is emptied through a
    // handle first. The inner block closes that handle before the key itself is deleted. A key
    // that is absent at either step counts as success.
    HRESULT deleteKey(const RegistryKey& key) override
    {
        {
            UniqueRegKey opened;
            const LONG status = RegOpenKeyExW(key.root, key.path.c_str(), 0, KEY_ALL_ACCESS | key.view, opened.put());
            if (isAbsence(status)) return S_OK;
            if (status != ERROR_SUCCESS) return fromRegistry(status);
            const LONG below = RegDeleteTreeW(opened.get(), nullptr);
            if (below != ERROR_SUCCESS) return fromRegistry(below);
        }
        const LONG status = RegDeleteKeyExW(key.root, key.path.c_str(), key.view, 0);
        return isAbsence(status) ? S_OK : fromRegistry(status);
    }

    HRESULT listSubkeys(const RegistryKey& key, std::vector<std::wstring>& names) override
    {
        // Cleared first, so an absent key yields an empty list with S_OK.
        names.clear();
        UniqueRegKey opened;
        const LONG status =
            RegOpenKeyExW(key.root, key.path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | key.view, opened.put());
        if (isAbsence(status)) return S_OK;
        if (status != ERROR_SUCCESS) return fromRegistry(status);
        return fromRegistry(::listSubkeys(opened.get(), names));
    }

    std::unique_ptr<VariableWriter> variableWriter(EnvironmentScope scope) override
    {
        return std::make_unique<ShellVariableWriter>(scope);
    }

    HRESULT readVariable(EnvironmentScope scope, const std::wstring& name, std::wstring& value) override
    {
        return readScopeVariable(scope == EnvironmentScope::user, name, value);
    }

    // COM is initialised for this call alone. The answer is whether a "WScript.Shell" object can
    // be created; the object is released on return.
    bool shellAvailable() override
    {
        const ThreadComInitialisation com(ThreadComInitialisation::Balance::onExit);
        AutomationObject shell;
        return SUCCEEDED(AutomationObject::create(L"WScript.Shell", shell));
    }

    // The notification watches only this key's values, not its subkeys. It is registered before
    // the wait, so a write made before registration is not seen. A failure to open the key, make
    // the event or register returns at once. Nothing tells the caller whether a write arrived or
    // the time ran out.
    void waitForNextWrite(EnvironmentScope scope, DWORD milliseconds) override
    {
        const RegistryKey key = environmentKey(scope);
        UniqueRegKey opened;
        if (RegOpenKeyExW(key.root, key.path.c_str(), 0, KEY_NOTIFY | key.view, opened.put()) != ERROR_SUCCESS) return;
        const UniqueHandleKernel written(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!written) return;
        if (RegNotifyChangeKeyValue(opened.get(), FALSE, REG_NOTIFY_CHANGE_LAST_SET, written.get(), TRUE) != ERROR_SUCCESS)
            return;
        WaitForSingleObject(written.get(), milliseconds);
    }

    void broadcastEnvironmentChange() override { ::broadcastEnvironmentChange(); }
};

}  // namespace

SystemAccess& liveSystem()
{
    // One LiveSystem for the whole process, built on the first call; initialisation of a
    // function-local static is thread-safe in C++11 and later.
    static LiveSystem system;
    return system;
}

RegistryKey environmentKey(EnvironmentScope scope)
{
    return {rootOf(scope), 0, environmentKeyOf(scope)};
}

// Any read failure becomes an absent StoredVariable, so this cannot tell an unreadable value from
// a missing one. Call readValue directly when the error matters.
StoredVariable readStoredVariable(SystemAccess& system, EnvironmentScope scope, const std::wstring& name)
{
    StoredVariable value;
    if (FAILED(system.readValue(environmentKey(scope), name, value))) return StoredVariable();
    return value;
}
