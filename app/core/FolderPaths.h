#pragma once
// Paths as the configuration handles them: in UTF-16, whatever their length.

#include <string>

// `folder` and `name` with exactly one backslash between them.
std::wstring joinPath(const std::wstring& folder, const std::wstring& name);

// The absolute form of `path` against the current directory; `path` itself
// when Windows cannot make one.
std::wstring absolutePath(const std::wstring& path);

// This process's executable.
std::wstring ownExecutablePath();
