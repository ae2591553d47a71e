/*
 * Helpers shared by the tool's own window classes: one registers a class only if the module lacks
 * it, and the other reads a window's text into a wide string sized from its reported length.
 */
#include "WindowClass.h"

bool registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, UINT style)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // A class that is already registered counts as success, whatever its procedure or style.
    if (GetClassInfoExW(instance, name, &existing)) return true;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0;
}

std::wstring windowText(HWND window)
{
    // One extra character holds the terminator; the string is then cut to the count actually
    // copied, so text that shrank in between leaves no trailing zeros.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}
