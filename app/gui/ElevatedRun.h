#pragma once
// Running our own executable again as administrator, on the user's demand,
// when the machine scope refused the writes.

#include "ConfigureFlow.h"

#include <windows.h>

#include <string>

// Starts this executable with the verb "runas" and `parameters`, and waits
// for it to end. The program's windows are disabled meanwhile but keep
// painting, since the wait dispatches this thread's messages.
ElevatedRun runElevated(HWND owner, const std::wstring& parameters);
