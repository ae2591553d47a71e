#pragma once
// Paths as the tool handles them: in UTF-16, whatever their length. The one
// place for the small questions every part asks of a path.

#include <string>

bool isPathSeparator(wchar_t c);

// "C:\x" and "\\server\share" are absolute; "x", "\x" and "C:x" depend on
// the current directory or drive.
bool isAbsolutePath(const std::wstring& path);

// `path` without trailing separators; a drive root keeps its backslash, since
// "C:" alone names the drive's current directory.
std::wstring withoutTrailingSeparators(std::wstring path);

// `folder` and `name` with exactly one backslash between them.
std::wstring joinPath(const std::wstring& folder, const std::wstring& name);

// The absolute form of `path` against the current directory; `path` itself
// when Windows cannot make one.
std::wstring absolutePath(const std::wstring& path);

// One spelling per folder for comparing: absolute, "." and ".." resolved,
// short (8.3) names made long where the folder exists, no trailing separator.
// Case is left as it is: compare without regard to it.
std::wstring canonicalPath(const std::wstring& path);

enum class PathKind { none, folder, file };
PathKind pathKind(const std::wstring& path);

inline bool isFile(const std::wstring& path)
{
    return pathKind(path) == PathKind::file;
}

// This process's executable.
std::wstring ownExecutablePath();
