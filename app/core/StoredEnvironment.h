#pragma once
// The environment as the registry stores it: the only way to see, or set, a
// value's type (REG_SZ or REG_EXPAND_SZ).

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

HKEY rootOf(EnvironmentScope scope);
const wchar_t* environmentKeyOf(EnvironmentScope scope);

// The stored type a value needs: REG_EXPAND_SZ when it holds a %NAME% reference.
DWORD storedTypeFor(const std::wstring& value);

// Tells running programs, Explorer above all, to rebuild their environment
// from the registry, so a console opened afterwards sees the new values.
void broadcastEnvironmentChange();
