// zovrel-javaenv.com: the console companion of zovrel-javaenv.exe.
//
// Typed at a prompt without an extension, cmd tries .COM before .EXE and
// finds this program; being a console program, cmd waits for it. It starts
// the executable beside it with the same command-line tail and its own
// standard handles, waits, and ends with the executable's exit code, so
// %ERRORLEVEL% is the tool's and its lines come before the next prompt. A
// double-click still starts the executable itself.
//
// It links no C runtime: kernel32 is its only import, which Windows always
// takes from System32.

#include "Unique.h"

#include <windows.h>

namespace {

// cmd's own code for a command it cannot run; no exit code of the tool.
constexpr DWORD cannotStartExitCode = 9009;
constexpr wchar_t executableName[] = L"zovrel-javaenv.exe";
constexpr wchar_t cannotStartText[] = L"无法启动 zovrel-javaenv.exe，它应与 zovrel-javaenv.com 在同一文件夹中。\r\n";

// A wide string on the process heap, freed with its owner.
struct HeapTextTraits {
    static wchar_t* invalid() { return nullptr; }
    static void close(wchar_t* text) { HeapFree(GetProcessHeap(), 0, text); }
};
using HeapText = UniqueHandle<wchar_t*, HeapTextTraits>;

HeapText allocateText(size_t characters)
{
    return HeapText(static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, characters * sizeof(wchar_t))));
}

size_t textLength(const wchar_t* text)
{
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

wchar_t* appendText(wchar_t* end, const wchar_t* text)
{
    while (*text) *end++ = *text++;
    return end;
}

// What follows the program name in the command line, from the white space
// that ends it, exactly as typed. The program name ends as
// CommandLineToArgvW ends it: at the closing quote, or else at the first
// space or tab.
const wchar_t* commandLineTail(const wchar_t* commandLine)
{
    const wchar_t* position = commandLine;
    if (*position == L'"') {
        ++position;
        while (*position && *position != L'"') ++position;
        if (*position == L'"') ++position;
    }
    while (*position && *position != L' ' && *position != L'\t') ++position;
    return position;
}

// The executable's full path: this program's folder and its name. Windows
// paths reach 32,767 characters.
HeapText executablePath()
{
    constexpr DWORD capacity = 32768;
    HeapText path = allocateText(capacity + ARRAYSIZE(executableName));
    if (!path) return path;
    const DWORD length = GetModuleFileNameW(nullptr, path.get(), capacity);
    if (length == 0 || length == capacity) return HeapText();
    wchar_t* folderEnd = path.get() + length;
    while (folderEnd != path.get() && folderEnd[-1] != L'\\') --folderEnd;
    *appendText(folderEnd, executableName) = L'\0';
    return path;
}

// "<executable>" followed by the tail as typed: quoting the tail again could
// change what the executable's own parsing makes of it.
HeapText childCommandLine(const wchar_t* executable, const wchar_t* tail)
{
    HeapText line = allocateText(textLength(executable) + textLength(tail) + 3);
    if (!line) return line;
    wchar_t* end = line.get();
    *end++ = L'"';
    end = appendText(end, executable);
    *end++ = L'"';
    *appendText(end, tail) = L'\0';
    return line;
}

// The standard handles go to the executable as they are (a console, or a
// file or pipe the caller redirected to), and its exit code comes back.
// False when it could not be started; `exitCode` stays as it was when it
// could not be waited for.
bool startAndWait(const wchar_t* executable, wchar_t* commandLine, DWORD& exitCode)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(executable, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
        return false;
    }
    const UniqueHandleKernel process(started.hProcess);
    const UniqueHandleKernel thread(started.hThread);
    if (WaitForSingleObject(process.get(), INFINITE) == WAIT_OBJECT_0) GetExitCodeProcess(process.get(), &exitCode);
    return true;
}

// Ctrl+C and Ctrl+Break reach every process on the console: the executable
// decides what they do, and this one stays to hand on its exit code. A
// handler, unlike SetConsoleCtrlHandler(nullptr, TRUE), is not inherited.
BOOL WINAPI leaveBreakToTheExecutable(DWORD event)
{
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

void reportCannotStart()
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (!WriteConsoleW(error, cannotStartText, ARRAYSIZE(cannotStartText) - 1, &written, nullptr)) {
        // Redirected: UTF-8, as the executable writes to a file or pipe.
        char bytes[256];
        const int size = WideCharToMultiByte(CP_UTF8, 0, cannotStartText, -1, bytes, sizeof bytes, nullptr, nullptr);
        if (size > 1) WriteFile(error, bytes, static_cast<DWORD>(size - 1), &written, nullptr);
    }
}

DWORD runExecutable()
{
    const HeapText executable = executablePath();
    if (!executable) return cannotStartExitCode;
    const HeapText commandLine = childCommandLine(executable.get(), commandLineTail(GetCommandLineW()));
    if (!commandLine) return cannotStartExitCode;
    SetConsoleCtrlHandler(leaveBreakToTheExecutable, TRUE);
    DWORD exitCode = cannotStartExitCode;
    if (!startAndWait(executable.get(), commandLine.get(), exitCode)) reportCannotStart();
    return exitCode;
}

}  // namespace

// The entry point itself, with no C runtime before it.
extern "C" void companionEntry()
{
    // As the executable does first: DLLs loaded by name come from System32.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ExitProcess(runExecutable());
}
