#include "BrowseAction.h"

#include "Actions.h"
#include "MainWindow.h"
#include "ProgramWindowsDisabled.h"
#include "Texts.h"
#include "Unique.h"

#include <windows.h>
#include <shlobj.h>

#include <type_traits>

namespace {

HWND activeWindowOrNone()
{
    HWND active = GetActiveWindow();
    return IsWindow(active) ? active : nullptr;
}

}  // namespace

std::wstring browseForFolder(const wchar_t* title, bool includeFiles)
{
    wchar_t path[MAX_PATH] = {};

    // No callback: the dialog starts at the desktop, not at the box's path.
    BROWSEINFOW info{};
    info.hwndOwner = activeWindowOrNone();
    info.pszDisplayName = path;
    info.lpszTitle = title;
    info.ulFlags = BIF_EDITBOX | (includeFiles ? BIF_BROWSEINCLUDEFILES : 0);

    // The shell allocates the chosen item list with the COM task allocator.
    UniqueCoTaskMem<std::remove_pointer_t<PIDLIST_ABSOLUTE>> chosen;
    {
        ProgramWindowsDisabled modal(info.hwndOwner);
        chosen.reset(SHBrowseForFolderW(&info));
    }
    if (!chosen) return {};

    path[0] = L'\0';
    if (!SHGetPathFromIDListW(chosen.get(), path)) return {};
    return path;
}

// A chosen path replaces the box's text; cancelling, or choosing an item
// without a file-system path, leaves what the user had typed in place.
void onBrowseClicked(MainWindow& window)
{
    const std::wstring path = browseForFolder(text(IDS_BROWSE_TITLE).c_str(), true);
    if (!path.empty()) window.setEditTextWide(path);
}
