#pragma once
// The chooser's dialog: one row per found Java home in a list with columns
// (version, vendor, architecture, JDK or JRE, folder, marks), of a fixed
// height that scrolls, so any number of homes fits a 1024 x 768 screen with
// the OK and Cancel buttons on it. Arrows choose, Enter confirms, Esc
// cancels. A last row offers to download a new JDK instead. The dialog is
// built from a template in memory, its texts come from the texts header.

#include "JdkDiscovery.h"

#include <windows.h>

#include <optional>
#include <vector>

enum class HomeListAnswer { chosen, download, cancelled, unavailable };

struct HomeListChoice {
    HomeListAnswer answer = HomeListAnswer::unavailable;
    size_t index = 0;  // for `chosen`
};

// Modal to `owner`. `preselected` is the row selected first, or none.
HomeListChoice askHomeFromList(HWND owner, const std::vector<JavaHome>& homes, std::optional<size_t> preselected);
