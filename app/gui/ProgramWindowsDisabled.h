#pragma once
// Makes a dialog or a wait modal to the whole program: while it lives, the
// program's visible top-level windows are disabled; afterwards each gets its
// former state back, and the foreground and active windows are given back too.

#include <windows.h>

#include <utility>
#include <vector>

class ProgramWindowsDisabled {
public:
    explicit ProgramWindowsDisabled(HWND owner);
    ProgramWindowsDisabled(const ProgramWindowsDisabled&) = delete;
    ProgramWindowsDisabled& operator=(const ProgramWindowsDisabled&) = delete;
    ~ProgramWindowsDisabled();

private:
    static BOOL CALLBACK disableOne(HWND window, LPARAM self);

    HWND owner_;
    HWND foreground_;
    std::vector<std::pair<HWND, BOOL>> formerStates_;
};
