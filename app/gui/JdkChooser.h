#pragma once
// The choice among found Java homes that the configure button offers when
// the box is empty, or names a folder that only holds homes one level down:
// a list of the homes with columns (HomeListDialog.h), usable with the
// keyboard alone (arrows choose, Enter confirms, Esc cancels).

#include "JdkDiscovery.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The home preselected: the one the machine JAVA_HOME names now when it is
// a JDK the machine scope can use, so Enter keeps what works; else the first
// such JDK; never a JRE. Nothing when no home suits.
const JavaHome* preselectedHome(const std::vector<JavaHome>& homes);

// What the user chose: a found home's folder, the list's last row (a new
// JDK to download), or nothing when they cancelled.
struct ChosenHome {
    std::optional<std::wstring> folder;
    bool download = false;
};

// Modal to `owner`. Where the list cannot be shown (common controls
// missing) it offers the preselected home alone, with OK and Cancel.
ChosenHome chooseJavaHome(HWND owner, const std::vector<JavaHome>& homes);

// The one home offered without a task dialog, and the question that offers it.
struct OfferedHome {
    std::wstring folder;
    std::wstring question;
};

// The home the chooser would preselect, else the first home. `homes` must
// not be empty.
OfferedHome offeredHome(const std::vector<JavaHome>& homes);

// Asks in a task-modal message box: OK gives the offered home's folder,
// Cancel nothing. `homes` must not be empty.
std::optional<std::wstring> offerOneHome(const std::vector<JavaHome>& homes);
