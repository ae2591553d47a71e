#include "tests/standin/Switches.h"

namespace standin {

bool anySwitchSet()
{
    HKEY key = nullptr;
    // Only the presence of the key is tested, and its handle is closed at once.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, switchesKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::optional<DWORD> switchValue(const wchar_t* name)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, switchesKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

std::wstring switchText(const wchar_t* name)
{
    // A text switch too long for this 256-unit buffer fails the read and so reads as absent.
    wchar_t text[256] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, switchesKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return std::wstring();
    return text;
}

}  // namespace standin
