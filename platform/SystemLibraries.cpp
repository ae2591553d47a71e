/*
 * Each owner holds a SystemLibrary and looks its functions up in its constructor, so the pointers
 * live exactly as long as the module reference they came from. A missing library or function makes
 * set(), create() and show() fail instead of calling through null. callNext and remove depend on
 * an earlier successful set().
 */
#include "SystemLibraries.h"

SystemLibrary::SystemLibrary(const wchar_t* fileName)
    : module_(LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
{
}

// The one place where the tool looks a function up by name: only in the
// libraries the owners below load, and only the functions they name.
FARPROC SystemLibrary::address(const char* name) const
{
    return module_ ? GetProcAddress(module_.get(), name) : nullptr;
}

// userenv_ is declared before the pointers, so the library is loaded before the member
// initializers look the functions up.
UserEnvironmentBlock::UserEnvironmentBlock()
    : userenv_(L"userenv.dll"),
      create_(userenv_.function<decltype(CreateEnvironmentBlock)>("CreateEnvironmentBlock")),
      destroy_(userenv_.function<decltype(DestroyEnvironmentBlock)>("DestroyEnvironmentBlock"))
{
}

UserEnvironmentBlock::~UserEnvironmentBlock()
{
    if (block_) destroy_(block_);
}

bool UserEnvironmentBlock::create(HANDLE token)
{
    // A second create() is refused, so an existing block is never overwritten and lost.
    if (block_ || !create_ || !destroy_) return false;
    if (create_(&block_, token, FALSE)) return true;
    // Cleared after a failed call so that the destructor destroys only a block that exists.
    block_ = nullptr;
    return false;
}

WindowSubclassing::WindowSubclassing()
    : comctl32_(L"comctl32.dll"),
      set_(comctl32_.function<decltype(SetWindowSubclass)>("SetWindowSubclass")),
      callNext_(comctl32_.function<decltype(DefSubclassProc)>("DefSubclassProc")),
      remove_(comctl32_.function<decltype(RemoveWindowSubclass)>("RemoveWindowSubclass"))
{
}

bool WindowSubclassing::set(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) const
{
    return available() && set_(window, procedure, id, data) != FALSE;
}

LRESULT WindowSubclassing::callNext(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const
{
    // No check here: callNext and remove rely on set() having succeeded, and set() required all
    // three pointers.
    return callNext_(window, message, wParam, lParam);
}

bool WindowSubclassing::remove(HWND window, SUBCLASSPROC procedure, UINT_PTR id) const
{
    return remove_(window, procedure, id) != FALSE;
}

TaskDialogs::TaskDialogs()
    : comctl32_(L"comctl32.dll"), show_(comctl32_.function<decltype(TaskDialogIndirect)>("TaskDialogIndirect"))
{
}

HRESULT TaskDialogs::show(const TASKDIALOGCONFIG& config, int* button, int* radio) const
{
    return show_ ? show_(&config, button, radio, nullptr) : E_NOTIMPL;
}
