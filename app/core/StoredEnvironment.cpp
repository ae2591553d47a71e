/*
 * Names registry value types, maps a scope to its root and environment key path, and picks the
 * stored string type for a value. It also broadcasts WM_SETTINGCHANGE for "Environment" to
 * top-level windows.
 */
#include "StoredEnvironment.h"

#include "NumberText.h"

std::wstring registryTypeName(DWORD type)
{
    static const struct {
        DWORD type;
        const wchar_t* name;
    } names[] = {
        {REG_NONE, L"REG_NONE"},         {REG_SZ, L"REG_SZ"},       {REG_EXPAND_SZ, L"REG_EXPAND_SZ"},
        {REG_BINARY, L"REG_BINARY"},     {REG_DWORD, L"REG_DWORD"}, {REG_DWORD_BIG_ENDIAN, L"REG_DWORD_BIG_ENDIAN"},
        {REG_LINK, L"REG_LINK"},         {REG_MULTI_SZ, L"REG_MULTI_SZ"}, {REG_QWORD, L"REG_QWORD"},
    };
    for (const auto& known : names) {
        if (known.type == type) return known.name;
    }
    // A type outside the table is named by its number, so 42 gives "REG_42".
    return L"REG_" + decimalText(type);
}

HKEY rootOf(EnvironmentScope scope)
{
    return scope == EnvironmentScope::machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

const wchar_t* environmentKeyOf(EnvironmentScope scope)
{
    return scope == EnvironmentScope::machine ? machineEnvironmentKey : userEnvironmentKey;
}

DWORD storedTypeFor(const std::wstring& value)
{
    const size_t open = value.find(L'%');
    const size_t close = open == std::wstring::npos ? open : value.find(L'%', open + 1);
    // Only the first '%' and the next one are checked, and they need at least one character
    // between them: "%JAVA_HOME%\bin" is REG_EXPAND_SZ, while "50%" and "%%" are REG_SZ.
    return close != std::wstring::npos && close > open + 1 ? REG_EXPAND_SZ : REG_SZ;
}

void broadcastEnvironmentChange()
{
    // At most a second per window, so one hung program cannot stall the click.
    constexpr UINT perWindowTimeoutMs = 1000;
    DWORD_PTR ignored = 0;
    // SMTO_ABORTIFHUNG stops waiting on a window the system sees as hung; the call's result is
    // ignored.
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                        SMTO_ABORTIFHUNG, perWindowTimeoutMs, &ignored);
}
