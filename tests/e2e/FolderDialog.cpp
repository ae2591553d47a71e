/*
 * Drives the tool's folder-browser dialog from the test process through its tree view. It finds
 * the dialog by a child with `folderTreeId`, sends tree-view messages with a time limit, and reads
 * each item's text through a buffer allocated inside the tool's process. `locate` splits a path
 * into parts, finds the drive under the item whose children include "(C:)", and then walks down
 * one child name at a time. Finally `select` sets the caret and `close` presses a button.
 */
#include "tests/e2e/FolderDialog.h"

#include "Unique.h"

#include <algorithm>

namespace e2e {

namespace {

constexpr UINT messageTimeoutMs = 5000;
constexpr size_t textCapacity = 520;  // characters

// Memory in another process, freed again with it.
class RemoteMemory {
public:
    // A null address means the allocation failed; callers check `get()` before using it.
    RemoteMemory(HANDLE process, size_t size)
        : process_(process), address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE))
    {
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    ~RemoteMemory()
    {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    BYTE* get() const { return static_cast<BYTE*>(address_); }

private:
    HANDLE process_;
    void* address_;
};

// Gives 0 when the call times out or the window hangs, because `result` then stays 0; callers read
// 0 as "no item" or failure.
LRESULT sendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, messageTimeoutMs, &result);
    return static_cast<LRESULT>(result);
}

bool sameName(const std::wstring& left, const std::wstring& right)
{
    // Ordinal comparison that ignores case, matching how folder names compare on Windows.
    return CompareStringOrdinal(left.c_str(), -1, right.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> pathParts(const std::wstring& path)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    // The `<=` and the clamp to `size()` let the last part be taken: "C:\Java\jdk" gives {"C:",
    // "Java", "jdk"}. Empty parts from doubled or trailing backslashes are dropped, and an empty
    // path gives none.
    while (start <= path.size()) {
        const size_t end = std::min(path.find(L'\\', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

FolderDialog::FolderDialog(const AppDriver& app, DWORD timeoutMs)
    : app_(app), dialog_(app.waitForDialogWith(folderTreeId, timeoutMs))
{
}

std::vector<HWND> FolderDialog::visibleChildren(const wchar_t* windowClass) const
{
    std::vector<HWND> found;
    // Only direct children of the dialog are looked at, not their descendants.
    for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) && sameName(className(child), windowClass)) found.push_back(child);
    }
    return found;
}

HTREEITEM FolderDialog::root() const
{
    return reinterpret_cast<HTREEITEM>(sendTo(tree(), TVM_GETNEXTITEM, TVGN_ROOT, 0));
}

HTREEITEM FolderDialog::selection() const
{
    return reinterpret_cast<HTREEITEM>(sendTo(tree(), TVM_GETNEXTITEM, TVGN_CARET, 0));
}

std::vector<HTREEITEM> FolderDialog::children(HTREEITEM parent) const
{
    // Expanded first, because a folder's items may exist only after it has been expanded once.
    sendTo(tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    std::vector<HTREEITEM> items;
    auto item = reinterpret_cast<HTREEITEM>(sendTo(tree(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
    while (item) {
        items.push_back(item);
        item = reinterpret_cast<HTREEITEM>(sendTo(tree(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    }
    return items;
}

std::wstring FolderDialog::itemText(HTREEITEM item) const
{
    // One block holds the TVITEMW followed by its text buffer, since the tree view can only write
    // into memory of its own process.
    const RemoteMemory remote(app_.process(), sizeof(TVITEMW) + textCapacity * sizeof(wchar_t));
    if (!remote.get()) return {};
    BYTE* remoteText = remote.get() + sizeof(TVITEMW);

    TVITEMW request{};
    request.mask = TVIF_TEXT | TVIF_HANDLE;
    request.hItem = item;
    request.pszText = reinterpret_cast<wchar_t*>(remoteText);
    request.cchTextMax = static_cast<int>(textCapacity);
    SIZE_T moved = 0;
    if (!WriteProcessMemory(app_.process(), remote.get(), &request, sizeof request, &moved)) return {};
    // A zero answer, including a timeout, means the item could not be read.
    if (!sendTo(tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.get()))) return {};

    std::wstring text(textCapacity, L'\0');
    if (!ReadProcessMemory(app_.process(), remoteText, text.data(), textCapacity * sizeof(wchar_t), &moved)) return {};
    // Cuts the read buffer at its first terminator.
    text.resize(std::wcslen(text.c_str()));
    return text;
}

bool FolderDialog::isExpanded(HTREEITEM item) const
{
    return (sendTo(tree(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

HTREEITEM FolderDialog::computerItem() const
{
    for (HTREEITEM candidate : children(root())) {
        for (HTREEITEM drive : children(candidate)) {
            // The computer item is recognised by its children, because its own text differs
            // between systems; expanding every child of the root is the cost of that.
            if (itemText(drive).find(L"(C:)") != std::wstring::npos) return candidate;
        }
    }
    return nullptr;
}

HTREEITEM FolderDialog::driveItem(const std::wstring& drive) const
{
    HTREEITEM computer = computerItem();
    if (!computer) return nullptr;
    for (HTREEITEM item : children(computer)) {
        // A drive such as "D:" matches an item whose text contains "(D:)".
        if (itemText(item).find(L"(" + drive + L")") != std::wstring::npos) return item;
    }
    return nullptr;
}

HTREEITEM FolderDialog::childNamed(HTREEITEM parent, const std::wstring& name) const
{
    for (HTREEITEM item : children(parent)) {
        if (sameName(itemText(item), name)) return item;
    }
    return nullptr;
}

HTREEITEM FolderDialog::locate(const std::wstring& path) const
{
    const std::vector<std::wstring> parts = pathParts(path);
    if (parts.empty()) return nullptr;
    HTREEITEM item = driveItem(parts.front());
    // Stops at the first part with no matching child and returns null.
    for (size_t i = 1; item && i < parts.size(); ++i) item = childNamed(item, parts[i]);
    return item;
}

bool FolderDialog::select(HTREEITEM item) const
{
    sendTo(tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    // Success is judged by reading the caret back, not by the message's answer.
    return selection() == item;
}

bool FolderDialog::close(int buttonId) const
{
    pressDialogButton(dialog_, buttonId);
    // A dialog that was destroyed or only hidden counts as closed; the result is false if neither
    // happens within the default wait.
    return waitUntil([&] { return !IsWindow(dialog_) || !IsWindowVisible(dialog_); });
}

}  // namespace e2e
