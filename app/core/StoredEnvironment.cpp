#include "StoredEnvironment.h"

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
    return close != std::wstring::npos && close > open + 1 ? REG_EXPAND_SZ : REG_SZ;
}

void broadcastEnvironmentChange()
{
    // At most a second per window, so one hung program cannot stall the click.
    constexpr UINT perWindowTimeoutMs = 1000;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                        SMTO_ABORTIFHUNG, perWindowTimeoutMs, &ignored);
}
