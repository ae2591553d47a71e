/*
 * Starts the tool under the debugger on a thread of its own, so that every process it starts is
 * reported as well, and records each child's command line and exit code. The constructor waits
 * until that thread has tried to create the process. From then on, the thread and the test share
 * the recorded state under `mutex_`. The destructor ends the tool and its running children, which
 * lets the event loop finish, and then joins the thread.
 */
#include "tests/e2e/DebuggedTool.h"

#include "tests/e2e/AppDriver.h"
#include "tests/e2e/CliRun.h"
#include "Unique.h"

#include <winternl.h>

namespace e2e {

namespace {

using QueryInformationProcess = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

// Succeeds only when the whole of `T` was copied; a partial read counts as failure.
template <typename T>
bool readRemote(HANDLE process, const void* address, T& value)
{
    SIZE_T read = 0;
    return ReadProcessMemory(process, address, &value, sizeof value, &read) && read == sizeof value;
}

// From the process's own parameters block, as Windows keeps it in the PEB.
std::wstring commandLineOf(HANDLE process)
{
    // Looked up at run time from ntdll, since the function is not linked in the usual way; any
    // failure below yields an empty string.
    const auto query = reinterpret_cast<QueryInformationProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    ULONG length = 0;
    // Zero is STATUS_SUCCESS; anything else, or a missing export, gives up.
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, &length) != 0) return L"";
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!readRemote(process, basic.PebBaseAddress, peb) || !readRemote(process, peb.ProcessParameters, parameters)) {
        return L"";
    }
    // `Length` counts bytes, not characters: 40 bytes make a 20-character string, with no
    // terminator included.
    std::wstring text(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    SIZE_T read = 0;
    if (!text.empty() && !ReadProcessMemory(process, parameters.CommandLine.Buffer, &text[0],
                                            parameters.CommandLine.Length, &read)) {
        return L"";
    }
    return text;
}

}  // namespace

// `thread_` starts `debugLoop` here; the wait ensures `processId_` and `process_` are set, or stay
// 0 and null, before the constructor returns.
DebuggedTool::DebuggedTool() : thread_(&DebuggedTool::debugLoop, this)
{
    std::unique_lock<std::mutex> lock(mutex_);
    started_.wait(lock, [this] { return startDone_; });
}

DebuggedTool::~DebuggedTool()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Terminating the tool and its children makes their exit events arrive, so the loop's end
        // condition is met and the join below returns.
        if (process_) TerminateProcess(process_, 0);
        for (const auto& child : runningChildren_) TerminateProcess(child.second, 0);
    }
    thread_.join();
}

HWND DebuggedTool::waitForMainWindow() const
{
    HWND found = nullptr;
    waitUntil([&] {
        // Polls for up to the default wait; returns null if no window with the expected title
        // appears in time.
        found = findTopLevel(processId_, [](HWND window) { return windowText(window) == windowTitle; });
        return found != nullptr;
    });
    return found;
}

std::vector<std::wstring> DebuggedTool::childCommandLines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return childCommandLines_;
}

std::optional<DWORD> DebuggedTool::childExitCode(size_t index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Indexes follow the order in which children were recorded; a child that is still running has
    // no entry in `exitCodes_` yet, so it gives nothing as well.
    if (index >= childIds_.size()) return std::nullopt;
    const auto found = exitCodes_.find(childIds_[index]);
    if (found == exitCodes_.end()) return std::nullopt;
    return found->second;
}

void DebuggedTool::recordCreation(const DEBUG_EVENT& event)
{
    // The image file's handle is the debugger's to close; the process handle is not.
    const UniqueHandleKernel imageFile(event.u.CreateProcessInfo.hFile);
    if (event.dwProcessId == processId_) return;
    // Wine starts a console host for some children; only our own count.
    const std::wstring commandLine = commandLineOf(event.u.CreateProcessInfo.hProcess);
    // Skipped for the records only; `debugLoop` still counts such a process as alive until it
    // exits.
    if (commandLine.find(L"conhost.exe") != std::wstring::npos) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // A child's handle is kept so the destructor can terminate it while it runs.
    runningChildren_[event.dwProcessId] = event.u.CreateProcessInfo.hProcess;
    childIds_.push_back(event.dwProcessId);
    childCommandLines_.push_back(commandLine);
}

void DebuggedTool::recordExit(const DEBUG_EVENT& event)
{
    std::lock_guard<std::mutex> lock(mutex_);
    runningChildren_.erase(event.dwProcessId);
    exitCodes_[event.dwProcessId] = event.u.ExitProcess.dwExitCode;
}

// Debug events must be waited for on the thread that created the process.
void DebuggedTool::debugLoop()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring commandLine = toolCommandLine(L"");
    // DEBUG_PROCESS without DEBUG_ONLY_THIS_PROCESS makes the processes this one creates report to
    // this thread too.
    const bool created = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DEBUG_PROCESS, nullptr,
                                        nullptr, &startup, &info);
    const UniqueHandleKernel process(created ? info.hProcess : nullptr);
    const UniqueHandleKernel thread(created ? info.hThread : nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        processId_ = created ? info.dwProcessId : 0;
        process_ = created ? info.hProcess : nullptr;
        startDone_ = true;
    }
    // Notified even when creation failed, so the constructor never waits forever.
    started_.notify_all();
    if (!created) return;

    int alive = 0;
    bool mainEnded = false;
    // Runs until the tool has ended and every other debuggee, console hosts included, has exited
    // too.
    while (!mainEnded || alive > 0) {
        DEBUG_EVENT event{};
        // A failed wait ends the loop instead of spinning.
        if (!WaitForDebugEvent(&event, INFINITE)) break;
        DWORD continueStatus = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            ++alive;
            recordCreation(event);
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            --alive;
            recordExit(event);
            if (event.dwProcessId == info.dwProcessId) mainEnded = true;
            break;
        case LOAD_DLL_DEBUG_EVENT: {
            // Only closes the DLL's file handle, which the debugger owns.
            const UniqueHandleKernel dllFile(event.u.LoadDll.hFile);
            break;
        }
        case EXCEPTION_DEBUG_EVENT:
            // Not ours to handle: the process's own handlers see it as usual.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
                continueStatus = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continueStatus);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared before the local `process` closes the handle, so the destructor never terminates
        // through a closed handle.
        process_ = nullptr;
    }
}

}  // namespace e2e
