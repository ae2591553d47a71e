/*
 * Joins paths, makes them absolute and finds this executable through Win32 calls. Each call
 * handles any length, growing or sizing its buffer instead of stopping at MAX_PATH. Where Windows
 * fails, it returns the input or an empty string.
 */
#include "FolderPaths.h"

#include <windows.h>

#include <vector>

std::wstring joinPath(const std::wstring& folder, const std::wstring& name)
{
    // An empty folder yields the name alone, and a folder that already ends in a slash of either
    // kind gets no second one.
    if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/') return folder + name;
    return folder + L'\\' + name;
}

std::wstring absolutePath(const std::wstring& path)
{
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::vector<wchar_t> buffer(needed);
    const DWORD length = GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
    // A result as long as the buffer means the answer changed between the two calls; the input is
    // then returned unchanged.
    if (length == 0 || length >= needed) return path;
    return std::wstring(buffer.data(), length);
}

std::wstring ownExecutablePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        // A length equal to the buffer size means the name was cut short, so the buffer doubles
        // and the call is tried again.
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}
