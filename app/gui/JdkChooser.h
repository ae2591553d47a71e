#pragma once
// The choice among found Java homes that the configure button offers when
// the box is empty, or names a folder that only holds homes one level down:
// a task dialog with one radio button per home, usable with the keyboard
// alone (arrows choose, Enter confirms, Esc cancels).

#include "JdkDiscovery.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The folder of the home the user chose, or nothing when they cancelled.
// The first JDK that suits the machine scope is preselected. Modal to `owner`.
std::optional<std::wstring> chooseJavaHome(HWND owner, const std::vector<JavaHome>& homes);
