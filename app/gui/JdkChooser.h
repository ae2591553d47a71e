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
// Where task dialogs are missing (an old common-controls library) it offers
// that preselected home alone, with OK and Cancel, instead of nothing.
std::optional<std::wstring> chooseJavaHome(HWND owner, const std::vector<JavaHome>& homes);

// The one home offered without a task dialog, and the question that offers it.
struct OfferedHome {
    std::wstring folder;
    std::wstring question;
};

// The home the chooser would preselect: the first JDK that suits the machine
// scope, else the first home. `homes` must not be empty.
OfferedHome offeredHome(const std::vector<JavaHome>& homes);

// Asks in a task-modal message box: OK gives the offered home's folder,
// Cancel nothing. `homes` must not be empty.
std::optional<std::wstring> offerOneHome(const std::vector<JavaHome>& homes);
