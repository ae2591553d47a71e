#pragma once
// The environment as the registry stores it, read and written directly:
// the only way to see, or set, a value's type (REG_SZ or REG_EXPAND_SZ).

#include <windows.h>

#include <string>

enum class EnvironmentScope { machine, user };

// One environment value as the registry stores it.
struct StoredVariable {
    bool present = false;
    DWORD type = REG_NONE;
    std::wstring data;

    bool operator==(const StoredVariable& other) const
    {
        return present == other.present && (!present || (type == other.type && data == other.data));
    }
    bool operator!=(const StoredVariable& other) const { return !(*this == other); }
};

inline constexpr wchar_t machineEnvironmentKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
inline constexpr wchar_t userEnvironmentKey[] = L"Environment";

StoredVariable readStoredVariable(EnvironmentScope scope, const wchar_t* name);

// A REG_SZ or REG_EXPAND_SZ value of `key` (or of its `subKey`), unexpanded.
StoredVariable readStoredText(HKEY key, const wchar_t* subKey, const wchar_t* name);

// Sets the value with its type and data, or deletes it when `value` is not
// present. Returns the registry's status.
LONG writeStoredVariable(EnvironmentScope scope, const wchar_t* name, const StoredVariable& value);

// The stored type a value needs: REG_EXPAND_SZ when it holds a %NAME% reference.
DWORD storedTypeFor(const std::wstring& value);
