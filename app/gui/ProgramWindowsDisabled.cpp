/*
 * Disables each visible top-level window of the calling thread and gives everything back in the
 * destructor. The constructor notes the foreground window before disabling anything. disableOne
 * records each window with whether it was enabled. The destructor re-enables only windows that
 * still exist, then restores the foreground and the active window.
 */
#include "ProgramWindowsDisabled.h"

ProgramWindowsDisabled::ProgramWindowsDisabled(HWND owner) : owner_(owner), foreground_(GetForegroundWindow())
{
    EnumThreadWindows(GetCurrentThreadId(), disableOne, reinterpret_cast<LPARAM>(this));
}

ProgramWindowsDisabled::~ProgramWindowsDisabled()
{
    for (const auto& [window, wasEnabled] : formerStates_) {
        if (IsWindow(window)) EnableWindow(window, wasEnabled);
    }
    if (foreground_ && IsWindow(foreground_)) SetForegroundWindow(foreground_);
    if (owner_ && IsWindow(owner_)) SetActiveWindow(owner_);
}

BOOL CALLBACK ProgramWindowsDisabled::disableOne(HWND window, LPARAM self)
{
    // Hidden windows (OLE's message windows, for one) take no input anyway.
    if (IsWindowVisible(window)) {
        const bool wasEnabled = EnableWindow(window, FALSE) == FALSE;  // returns whether it *was* disabled
        reinterpret_cast<ProgramWindowsDisabled*>(self)->formerStates_.emplace_back(window, wasEnabled);
    }
    // Returning TRUE keeps the enumeration going over every window of the thread.
    return TRUE;
}
