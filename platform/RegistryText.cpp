#include "RegistryText.h"

LONG readRegistryText(HKEY key, const wchar_t* subKey, const wchar_t* name, DWORD& type, std::wstring& text)
{
    constexpr DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    // One call reads a value of ordinary length; a longer one, or one that
    // grew between two calls, takes another round.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        const LONG status = RegGetValueW(key, subKey, name, flags, &type, &buffer[0], &bytes);
        if (status == ERROR_MORE_DATA) {
            buffer.resize(bytes / sizeof(wchar_t) + 1);
            continue;
        }
        if (status != ERROR_SUCCESS) return status;
        text.assign(buffer.c_str(), wcsnlen(buffer.c_str(), bytes / sizeof(wchar_t)));
        return ERROR_SUCCESS;
    }
}

LONG listSubkeys(HKEY key, std::vector<std::wstring>& names)
{
    wchar_t name[256];  // the longest key name the registry allows is 255
    for (DWORD index = 0;; ++index) {
        DWORD length = ARRAYSIZE(name);
        const LONG status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
        if (status != ERROR_SUCCESS) return status;
        names.emplace_back(name, length);
    }
}
