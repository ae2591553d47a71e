#pragma once
// Conversions between UTF-16 and the byte strings of a code page, by default
// the system's active ANSI code page. A conversion that fails gives the empty
// result; the byte string keeps every byte the conversion produced, NULs too.

#include <windows.h>

#include <string>

std::wstring toWide(const char* bytes, size_t count, UINT codePage = CP_ACP);
std::wstring toWide(const std::string& bytes, UINT codePage = CP_ACP);
std::string toText(const wchar_t* units, size_t count, UINT codePage = CP_ACP, DWORD flags = 0);
std::string toText(const std::wstring& wide, UINT codePage = CP_ACP, DWORD flags = 0);
