/*
 * Starts this program's own executable through the shell's "runas" verb and waits for it to end.
 * The returned ElevatedRun records whether the process started, whether its exit code could be
 * read, and the HRESULT of the step that failed.
 */
#include "ElevatedRun.h"

#include "FolderPaths.h"
#include "MessagePump.h"
#include "ProgramWindowsDisabled.h"
#include "Unique.h"

#include <shellapi.h>

ElevatedRun runElevated(HWND owner, const std::wstring& parameters)
{
    const std::wstring executable = ownExecutablePath();
    SHELLEXECUTEINFOW execute = {};
    execute.cbSize = sizeof execute;
    // NOCLOSEPROCESS makes the shell return the process handle that the wait needs. NO_UI keeps
    // the shell from showing its own error box, so a failure reaches the caller only through
    // run.error.
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    execute.hwnd = owner;
    execute.lpVerb = L"runas";
    execute.lpFile = executable.c_str();
    execute.lpParameters = parameters.c_str();
    execute.nShow = SW_HIDE;

    ElevatedRun run;
    if (!ShellExecuteExW(&execute)) {
        run.error = HRESULT_FROM_WIN32(GetLastError());
        return run;
    }
    const UniqueHandleKernel process(execute.hProcess);
    if (!process) {
        run.error = HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE);
        return run;
    }
    run.started = true;
    // Keeps the user from starting another configuration meanwhile.
    const ProgramWindowsDisabled modal(owner);
    run.exitCodeRead = waitDispatchingMessages(process.get()) && GetExitCodeProcess(process.get(), &run.exitCode);
    if (!run.exitCodeRead) run.error = HRESULT_FROM_WIN32(GetLastError());
    return run;
}
