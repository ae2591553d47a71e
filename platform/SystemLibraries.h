#pragma once
// DLLs that Windows does not always take from its system folder (anything
// outside its known DLLs) are loaded here, at run time and from System32
// only. A DLL of the same name in the executable's own folder (a download
// folder, say) is then never run, not even when the tool runs as
// administrator. The executable's import table names only known DLLs.

#include "Unique.h"

#include <windows.h>
#include <commctrl.h>
#include <userenv.h>

// One DLL, loaded from System32 for the owner's lifetime. A DLL that the
// manifest binds to a side-by-side version (common controls 6) comes from
// there: the process's activation context, which Windows builds from the
// executable's manifest, is in force on every thread.
class SystemLibrary {
public:
    explicit SystemLibrary(const wchar_t* fileName);

    explicit operator bool() const { return static_cast<bool>(module_); }

    // The exported function `name`, typed as `Function`, or null.
    template <typename Function>
    Function* function(const char* name) const
    {
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(address(name)));
    }

private:
    FARPROC address(const char* name) const;

    UniqueModule module_;
};

// The environment block Windows gives a new process of a user
// (CreateEnvironmentBlock), destroyed with it.
class UserEnvironmentBlock {
public:
    UserEnvironmentBlock();
    UserEnvironmentBlock(const UserEnvironmentBlock&) = delete;
    UserEnvironmentBlock& operator=(const UserEnvironmentBlock&) = delete;
    ~UserEnvironmentBlock();

    // The block for the user of `token`, without this process's variables.
    bool create(HANDLE token);
    // "NAME=value" strings up to an empty one, or null before create().
    const wchar_t* strings() const { return static_cast<const wchar_t*>(block_); }

private:
    SystemLibrary userenv_;
    decltype(&CreateEnvironmentBlock) create_;
    decltype(&DestroyEnvironmentBlock) destroy_;
    void* block_ = nullptr;
};

// Common controls' subclassing calls. set() fails while the library or any
// of the three functions is missing; the other two are for a procedure that
// set() installed.
class WindowSubclassing {
public:
    WindowSubclassing();
    // The function pointers belong to this owner's module reference.
    WindowSubclassing(const WindowSubclassing&) = delete;
    WindowSubclassing& operator=(const WindowSubclassing&) = delete;

    bool set(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data) const;
    LRESULT callNext(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;
    bool remove(HWND window, SUBCLASSPROC procedure, UINT_PTR id) const;

private:
    bool available() const { return set_ && callNext_ && remove_; }

    SystemLibrary comctl32_;
    decltype(&SetWindowSubclass) set_;
    decltype(&DefSubclassProc) callNext_;
    decltype(&RemoveWindowSubclass) remove_;
};

// Common controls' task dialog (version 6 only). show() fails with
// E_NOTIMPL while the library or the function is missing.
class TaskDialogs {
public:
    TaskDialogs();
    TaskDialogs(const TaskDialogs&) = delete;
    TaskDialogs& operator=(const TaskDialogs&) = delete;

    HRESULT show(const TASKDIALOGCONFIG& config, int* button, int* radio) const;

private:
    SystemLibrary comctl32_;
    decltype(&TaskDialogIndirect) show_;
};
