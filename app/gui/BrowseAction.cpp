#include "BrowseAction.h"

#include "Actions.h"
#include "MainWindow.h"
#include "ProgramWindowsDisabled.h"
#include "Unique.h"
#include "WindowTexts.h"

#include <windows.h>
#include <shlobj.h>

namespace {

// An item list the shell allocated, freed with the shell's own allocator.
class ShellItemList {
public:
    explicit ShellItemList(PIDLIST_ABSOLUTE items) : items_(items) {}
    ShellItemList(const ShellItemList&) = delete;
    ShellItemList& operator=(const ShellItemList&) = delete;
    ~ShellItemList()
    {
        ComPtr<IMalloc> allocator;
        if (items_ && SUCCEEDED(SHGetMalloc(allocator.put()))) allocator->Free(items_);
    }

    PCIDLIST_ABSOLUTE get() const { return items_; }

private:
    PIDLIST_ABSOLUTE items_;
};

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

    PIDLIST_ABSOLUTE chosen = nullptr;
    {
        ProgramWindowsDisabled modal(info.hwndOwner);
        chosen = SHBrowseForFolderW(&info);
    }
    if (!chosen) return {};

    const ShellItemList items(chosen);
    path[0] = L'\0';
    if (!SHGetPathFromIDListW(items.get(), path)) return {};
    return path;
}

// A chosen path replaces the box's text; cancelling, or choosing an item
// without a file-system path, leaves what the user had typed in place.
void onBrowseClicked(MainWindow& window)
{
    const std::wstring path = browseForFolder(strings::browseTitle, true);
    if (!path.empty()) window.setEditTextWide(path);
}
