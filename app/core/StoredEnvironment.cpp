#include "StoredEnvironment.h"

#include "Unique.h"

#include <vector>

namespace {

HKEY rootOf(EnvironmentScope scope)
{
    return scope == EnvironmentScope::machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

const wchar_t* keyOf(EnvironmentScope scope)
{
    return scope == EnvironmentScope::machine ? machineEnvironmentKey : userEnvironmentKey;
}

}  // namespace

StoredVariable readStoredText(HKEY key, const wchar_t* subKey, const wchar_t* name)
{
    StoredVariable stored;
    DWORD bytes = 0;
    constexpr DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (RegGetValueW(key, subKey, name, flags, &stored.type, nullptr, &bytes) != ERROR_SUCCESS) return StoredVariable();
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1);
    bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegGetValueW(key, subKey, name, flags, &stored.type, data.data(), &bytes) != ERROR_SUCCESS) {
        return StoredVariable();
    }
    stored.present = true;
    stored.data.assign(data.data(), wcsnlen(data.data(), data.size()));
    return stored;
}

StoredVariable readStoredVariable(EnvironmentScope scope, const wchar_t* name)
{
    return readStoredText(rootOf(scope), keyOf(scope), name);
}

LONG writeStoredVariable(EnvironmentScope scope, const wchar_t* name, const StoredVariable& value)
{
    UniqueRegKey key;
    const LONG status = RegCreateKeyExW(rootOf(scope), keyOf(scope), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                        key.put(), nullptr);
    if (status != ERROR_SUCCESS) return status;
    if (!value.present) {
        const LONG deleted = RegDeleteValueW(key.get(), name);
        return deleted == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : deleted;
    }
    const auto bytes = static_cast<DWORD>((value.data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), name, 0, value.type, reinterpret_cast<const BYTE*>(value.data.c_str()), bytes);
}

DWORD storedTypeFor(const std::wstring& value)
{
    const size_t open = value.find(L'%');
    const size_t close = open == std::wstring::npos ? open : value.find(L'%', open + 1);
    return close != std::wstring::npos && close > open + 1 ? REG_EXPAND_SZ : REG_SZ;
}
