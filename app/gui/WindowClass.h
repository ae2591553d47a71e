#pragma once
// What the tool's own window classes share.

#include <windows.h>

#include <string>

// Registers a class with the arrow cursor and no background brush (each
// window paints its own background), unless it is registered already.
bool registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, UINT style);

// The window's text in UTF-16, as the user sees it.
std::wstring windowText(HWND window);
