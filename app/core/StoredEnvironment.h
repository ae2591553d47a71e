#pragma once
// The environment as the registry stores it: the only way to see, or set, a
// value's type (REG_SZ or REG_EXPAND_SZ).

#include <windows.h>

#include <string>

enum class EnvironmentScope { machine, user };

// One environment value as the registry stores it. A value of a type other
// than the two string types (a broken installer's REG_MULTI_SZ or
// REG_BINARY PATH) is present with its type and no data: the tool never
// writes such a value, so it needs no more than to know it is there.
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

inline bool isStringType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

// "REG_MULTI_SZ", "REG_BINARY"...: how Windows' own tools name a type.
std::wstring registryTypeName(DWORD type);

HKEY rootOf(EnvironmentScope scope);
const wchar_t* environmentKeyOf(EnvironmentScope scope);

// The stored type a value needs: REG_EXPAND_SZ when it holds a %NAME% reference.
DWORD storedTypeFor(const std::wstring& value);

// Tells running programs, Explorer above all, to rebuild their environment
// from the registry, so a console opened afterwards sees the new values.
void broadcastEnvironmentChange();
