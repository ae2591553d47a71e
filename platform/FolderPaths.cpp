/*
 * Implements the path helpers declared in the header. Separators, drive roots and joining are
 * plain string tests; anything that needs the file system or the current directory goes through
 * Win32 calls. canonicalPath builds on absolutePath and withoutTrailingSeparators, and asks for
 * long names only when a '~' appears.
 */
#include "FolderPaths.h"

#include <windows.h>

#include <vector>

bool isPathSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool isAbsolutePath(const std::wstring& path)
{
    // Two leading separators mark a share or device path such as "\\server\share". A drive needs
    // "C:" followed by a separator, so "C:x" stays relative.
    const bool share = path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1]);
    const bool drive = path.size() >= 3 && path[1] == L':' && isPathSeparator(path[2]);
    return share || drive;
}

std::wstring withoutTrailingSeparators(std::wstring path)
{
    // The loop stops at one character, so a lone "\" survives. It also stops at a drive root:
    // "C:\\" shrinks to "C:\", while "C:\x\" becomes "C:\x".
    const auto isDriveRoot = [&path] { return path.size() == 3 && path[1] == L':'; };
    while (path.size() > 1 && isPathSeparator(path.back()) && !isDriveRoot()) path.pop_back();
    return path;
}

std::wstring joinPath(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty() || isPathSeparator(folder.back())) return folder + name;
    return folder + L'\\' + name;
}

std::wstring absolutePath(const std::wstring& path)
{
    // The first call reports the size including the terminator, and the second returns the length
    // without it. A result of needed or more means the path grew between the calls, for instance
    // because the current directory changed; the input then comes back unchanged.
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::vector<wchar_t> buffer(needed);
    const DWORD length = GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    return std::wstring(buffer.data(), length);
}

std::wstring canonicalPath(const std::wstring& path)
{
    const std::wstring full = absolutePath(path);
    // Asking the file system for the long name walks every component of the
    // path; only a short name, which holds a '~', needs it.
    if (full.find(L'~') == std::wstring::npos) return withoutTrailingSeparators(full);
    const DWORD needed = GetLongPathNameW(full.c_str(), nullptr, 0);
    // GetLongPathNameW fails for a path that does not exist, so such a path keeps its absolute
    // spelling.
    if (needed == 0) return withoutTrailingSeparators(full);
    std::vector<wchar_t> buffer(needed);
    const DWORD length = GetLongPathNameW(full.c_str(), buffer.data(), needed);
    if (length == 0 || length >= needed) return withoutTrailingSeparators(full);
    return withoutTrailingSeparators(std::wstring(buffer.data(), length));
}

PathKind pathKind(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::none;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::folder : PathKind::file;
}

std::wstring ownExecutablePath()
{
    // GetModuleFileNameW returns the full buffer size when it truncates, so only a shorter length
    // proves the name complete. The buffer doubles from MAX_PATH, to 520 and so on, until the name
    // fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}
