/*
 * Drives a program under test for end-to-end checks. It starts the program, waits for its
 * top-level window by title, then reads and sets control text, clicks, sends keys and mouse input,
 * finds dialogs and message boxes, reads the process's current directory from its memory, and
 * captures pixels. An AppDriver keeps the process handle and id, the main window, and that
 * window's GUI thread id. The key, focus and front-window calls all rely on the window and thread
 * the constructor found. Messages to other processes go through SendMessageTimeoutW or are posted,
 * so a busy target cannot block the test.
 */
#include "tests/e2e/AppDriver.h"

#include <winternl.h>

#include <algorithm>

namespace e2e {

namespace {

// Conditions are polled every 20 ms. Each cross-process message may take up to 5 s.
constexpr DWORD pollIntervalMs = 20;
constexpr UINT messageTimeoutMs = 5000;

std::wstring fromUtf8(const std::string& text)
{
    // Two passes: the first measures the wide length, the second converts into a string of exactly
    // that size.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// Carried to considerWindow through EnumWindows' LPARAM. `found` receives the first window
// accepted.
struct WindowSearch {
    DWORD processId;
    const std::function<bool(HWND)>* accept;
    HWND found = nullptr;
};

BOOL CALLBACK considerWindow(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Process and visibility are checked first, so the predicate only sees visible windows of that
    // process. Returning FALSE after a match stops the enumeration.
    if (owner != search->processId || !IsWindowVisible(window) || !(*search->accept)(window)) return TRUE;
    search->found = window;
    return FALSE;
}

std::vector<HWND> childrenOf(HWND parent)
{
    std::vector<HWND> children;
    // Direct children only, in Z order from the top.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

bool sameText(const std::wstring& left, const wchar_t* right)
{
    // Ordinal and case-blind, so "static" matches "Static".
    return CompareStringOrdinal(left.c_str(), -1, right, -1, TRUE) == CSTR_EQUAL;
}

INPUT keyInput(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // The scan code is filled in as well as the virtual key, for receivers that read scan codes.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// A window DC from GetDC, given back when the owner goes.
class WindowDc {
public:
    // Owns one DC from GetDC and releases it on destruction. It cannot be copied, so the DC is
    // released exactly once.
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc()
    {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

class MemoryDc {
public:
    // Owns a memory DC compatible with the given one and deletes it on destruction.
    explicit MemoryDc(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc()
    {
        if (dc_) DeleteDC(dc_);
    }
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

class Selection {
public:
    // Selects an object into a DC and puts the previous object back when it goes out of scope.
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The start of a 32-bit process's RTL_USER_PROCESS_PARAMETERS up to its
// current directory (a CURDIR: the DOS path as a UNICODE_STRING, then a
// handle). winternl.h leaves these fields unnamed.
struct ProcessParametersHead {
    // The fields use this build's HANDLE size, so the layout matches a target process of the same
    // bitness.
    ULONG maximumLength;
    ULONG length;
    ULONG flags;
    ULONG debugFlags;
    HANDLE consoleHandle;
    ULONG consoleFlags;
    HANDLE standardInput;
    HANDLE standardOutput;
    HANDLE standardError;
    UNICODE_STRING currentDirectory;
};

template <typename T>
bool readRemote(HANDLE process, const void* address, T& value)
{
    SIZE_T read = 0;
    // A partial read counts as a failure, so `value` is either read whole or not trusted.
    return ReadProcessMemory(process, address, &value, sizeof value, &read) && read == sizeof value;
}

}  // namespace

HWND findTopLevel(DWORD processId, const std::function<bool(HWND)>& accept)
{
    WindowSearch search{processId, &accept};
    EnumWindows(considerWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring winePath(const char* unixPath)
{
    std::wstring path = L"Z:" + fromUtf8(unixPath);  // Wine maps the Unix root to drive Z:
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

std::wstring toolPath()
{
    std::wstring other(MAX_PATH, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"ZOVREL_TOOL_UNDER_TEST", other.data(), MAX_PATH);
    // A missing or empty variable gives 0. A value too long for MAX_PATH returns the size it
    // needs, which is never below MAX_PATH. Both cases fall back to the build's own executable.
    if (length == 0 || length >= MAX_PATH) return winePath(ZOVREL_EXE_UNIX_PATH);
    other.resize(length);
    return other;
}

std::wstring companionPath()
{
    const std::wstring tool = toolPath();
    // The companion sits in the tool's folder. A path with no backslash gives rfind's npos + 1 =
    // 0, so only the bare name remains.
    return tool.substr(0, tool.rfind(L'\\') + 1) + L"zovrel-javaenv.com";
}

bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!condition()) {
        // The condition is checked once more at the deadline, so a change during the last sleep
        // still counts.
        if (GetTickCount64() >= deadline) return condition();
        Sleep(pollIntervalMs);
    }
    return true;
}

AppDriver::AppDriver(const StartOptions& options)
{
    // The executable is quoted so that spaces in its path do not split it. The buffer is passed
    // non-const because CreateProcessW may modify it.
    std::wstring commandLine = L"\"" + options.executable + L"\"";
    if (!options.arguments.empty()) commandLine += L" " + options.arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(options.executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        options.currentDirectory.empty() ? nullptr : options.currentDirectory.c_str(), &startup,
                        &info)) {
        // On failure the driver holds no process, and the window search below never runs.
        return;
    }
    process_.reset(info.hProcess);
    // The thread handle is not needed, so it is closed at the end of the constructor.
    const UniqueHandleKernel thread(info.hThread);
    processId_ = info.dwProcessId;

    HWND found = nullptr;
    waitUntil([&] {
        found = findTopLevel(processId_, [&](HWND candidate) { return windowText(candidate) == options.title; });
        // The wait ends as soon as a window titled exactly options.title appears, or the process
        // has already exited.
        return found != nullptr || WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0;
    });
    window_ = found;
    if (window_) threadId_ = GetWindowThreadProcessId(window_, nullptr);
}

AppDriver::~AppDriver()
{
    // Only a process still running is killed. The destructor then waits up to defaultWaitMs for it
    // to end.
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), defaultWaitMs);
    }
}

std::wstring AppDriver::text(int controlId) const
{
    return windowText(control(controlId));
}

bool AppDriver::setText(int controlId, const std::wstring& text) const
{
    DWORD_PTR result = 0;
    // Success needs both the message to be delivered within the timeout and WM_SETTEXT to report
    // TRUE.
    return SendMessageTimeoutW(control(controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                               SMTO_ABORTIFHUNG, messageTimeoutMs, &result) != 0 &&
           result == TRUE;
}

void AppDriver::click(int controlId) const
{
    // Posted, not sent, so this returns at once. A click that opens a modal dialog therefore does
    // not block the test.
    PostMessageW(control(controlId), BM_CLICK, 0, 0);
}

bool AppDriver::bringToFront() const
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // The thread's active window, such as an open dialog, is preferred to the main window, so
    // input reaches whatever is in front.
    HWND target = GetGUIThreadInfo(threadId_, &info) && info.hwndActive ? info.hwndActive : window_;
    SetForegroundWindow(target);
    return waitUntil([&] { return GetForegroundWindow() == target; });
}

bool AppDriver::press(const KeyStroke& stroke) const
{
    if (!bringToFront()) return false;
    std::vector<INPUT> inputs;
    // Modifier down, key down, key up, modifier up: four events with a modifier, two without.
    if (stroke.modifier) inputs.push_back(keyInput(stroke.modifier, false));
    inputs.push_back(keyInput(stroke.key, false));
    inputs.push_back(keyInput(stroke.key, true));
    if (stroke.modifier) inputs.push_back(keyInput(stroke.modifier, true));
    const UINT count = static_cast<UINT>(inputs.size());
    // SendInput returns how many events it inserted, so any shortfall reports false.
    return SendInput(count, inputs.data(), sizeof(INPUT)) == count;
}

bool AppDriver::postAltKey(WORD key) const
{
    // Posted to the focused window directly, so no foreground change is needed.
    HWND focused = focusedWindow();
    if (!focused) return false;
    // Repeat count 1, the scan code, the Alt flag; a release also has the
    // previous-state and transition flags. Unsigned, since the top bit is set.
    const DWORD scanCode = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    const DWORD down = 1 | ((scanCode | KF_ALTDOWN) << 16);
    const DWORD up = down | (static_cast<DWORD>(KF_REPEAT | KF_UP) << 16);
    return PostMessageW(focused, WM_SYSKEYDOWN, key, static_cast<LPARAM>(down)) &&
           PostMessageW(focused, WM_SYSKEYUP, key, static_cast<LPARAM>(up));
}

bool AppDriver::clickMouse(POINT screenPoint, int clicks) const
{
    if (!bringToFront()) return false;
    // Absolute coordinates run from 0 to 65535 across the primary screen.
    INPUT move{};
    move.type = INPUT_MOUSE;
    // On a 1920-wide screen, x = 960 gives MulDiv(960, 65535, 1919) = 32785.
    move.mi.dx = MulDiv(screenPoint.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = MulDiv(screenPoint.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    std::vector<INPUT> inputs{move};
    // Each click adds a down and an up at the moved-to point, so clicks = 2 gives a double click.
    for (int i = 0; i < clicks; ++i) {
        for (DWORD button : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
            INPUT press = move;
            press.mi.dwFlags = button | MOUSEEVENTF_ABSOLUTE;
            inputs.push_back(press);
        }
    }
    const UINT count = static_cast<UINT>(inputs.size());
    return SendInput(count, inputs.data(), sizeof(INPUT)) == count;
}

HWND AppDriver::focusedWindow() const
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // The focus is read from the program's GUI thread, not this process's. A failed query gives
    // null.
    return GetGUIThreadInfo(threadId_, &info) ? info.hwndFocus : nullptr;
}

int AppDriver::focusedControlId() const
{
    HWND focused = focusedWindow();
    // Returns 0 when the focus is not a direct child of the main window, for example inside a
    // dialog.
    return focused && GetParent(focused) == window_ ? GetDlgCtrlID(focused) : 0;
}

HWND AppDriver::findDialogWith(int childId) const
{
    return findTopLevel(processId_, [childId](HWND candidate) {
        // "#32770" is the standard dialog class. A dialog counts only if it has a child with the
        // given ID.
        return sameText(className(candidate), L"#32770") && GetDlgItem(candidate, childId) != nullptr;
    });
}

HWND AppDriver::waitForDialogWith(int childId, DWORD timeoutMs) const
{
    HWND found = nullptr;
    // Returns null if no such dialog appears within timeoutMs.
    waitUntil([&] { return (found = findDialogWith(childId)) != nullptr; }, timeoutMs);
    return found;
}

std::optional<std::wstring> AppDriver::currentDirectory() const
{
    PROCESS_BASIC_INFORMATION basic{};
    if (!NT_SUCCESS(NtQueryInformationProcess(process_.get(), ProcessBasicInformation, &basic, sizeof basic,
                                              nullptr))) {
        return std::nullopt;
    }
    // Two reads through the target's memory: first its PEB, then the head of its process
    // parameters, which holds the current directory string.
    PEB peb{};
    ProcessParametersHead parameters{};
    if (!readRemote(process_.get(), basic.PebBaseAddress, peb) ||
        !readRemote(process_.get(), peb.ProcessParameters, parameters)) {
        return std::nullopt;
    }
    // UNICODE_STRING lengths are in bytes, so 20 bytes give 10 characters. No terminator is read.
    std::wstring directory(parameters.currentDirectory.Length / sizeof(wchar_t), L'\0');
    SIZE_T read = 0;
    if (!ReadProcessMemory(process_.get(), parameters.currentDirectory.Buffer, directory.data(),
                           parameters.currentDirectory.Length, &read) ||
        read != parameters.currentDirectory.Length) {
        return std::nullopt;
    }
    return directory;
}

std::optional<DWORD> AppDriver::waitForExit(DWORD timeoutMs) const
{
    DWORD code = 0;
    // Empty when no process was started, when it is still running after timeoutMs, or when its
    // exit code cannot be read.
    if (!process_ || WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.get(), &code)) {
        return std::nullopt;
    }
    return code;
}

namespace {

ClientImage copyFromDc(HDC source, int left, int top, int width, int height)
{
    ClientImage image;
    const MemoryDc memory(source);
    const UniqueBitmap bitmap(CreateCompatibleBitmap(source, width, height));
    // Every check comes after the objects are made, and each wrapper releases whatever was created
    // even when it returns early.
    if (!source || !memory.get() || !bitmap || width <= 0 || height <= 0) return image;
    {
        const Selection selected(memory.get(), bitmap.get());
        BitBlt(memory.get(), 0, 0, width, height, source, left, top, SRCCOPY);
    }

    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    // 32-bit rows need no padding, so there are exactly width * height entries. GetDIBits returns
    // the number of scan lines copied.
    std::vector<RGBQUAD> rows(static_cast<size_t>(width) * height);
    if (GetDIBits(memory.get(), bitmap.get(), 0, height, rows.data(), &format, DIB_RGB_COLORS) != height) {
        return image;
    }
    image.width = width;
    image.height = height;
    // Each BGRA quad becomes a COLORREF, row by row from the top.
    for (const RGBQUAD& pixel : rows) image.pixels.push_back(RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue));
    return image;
}

ClientImage captureClientOnce(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    const WindowDc dc(window);
    // Client coordinates start at 0,0, so right and bottom are the width and height.
    return copyFromDc(dc.get(), 0, 0, client.right, client.bottom);
}

}  // namespace

ClientImage captureClient(HWND window)
{
    // The window may still be painting right after it appeared: wait until
    // its thread is idle (painting comes first), then take pictures until
    // two in a row agree, or give the last one after 3 s.
    constexpr DWORD settleTimeoutMs = 3000;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const UniqueHandleKernel process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId));
    // If the process cannot be opened, the idle wait is skipped and only the picture comparison
    // remains.
    if (process) WaitForInputIdle(process.get(), settleTimeoutMs);
    const DWORD start = GetTickCount();
    ClientImage previous = captureClientOnce(window);
    for (;;) {
        Sleep(50);
        ClientImage current = captureClientOnce(window);
        // The unsigned tick difference stays correct even if GetTickCount wraps between start and
        // now.
        if (current.pixels == previous.pixels || GetTickCount() - start > settleTimeoutMs) return current;
        previous = std::move(current);
    }
}

ClientImage captureScreen(const RECT& area)
{
    const WindowDc screen(nullptr);
    // A DC for a null window covers the whole screen, so `area` is in screen coordinates: {100,
    // 50, 300, 150} copies 200 by 100 pixels.
    return copyFromDc(screen.get(), area.left, area.top, area.right - area.left, area.bottom - area.top);
}

namespace {

HICON staticIcon(HWND iconStatic)
{
    DWORD_PTR icon = 0;
    // Gives null if the static holds no icon or the message times out.
    SendMessageTimeoutW(iconStatic, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon);
    return reinterpret_cast<HICON>(icon);
}

}  // namespace

MessageBoxContent readMessageBox(HWND box)
{
    MessageBoxContent content;
    content.caption = windowText(box);
    // The message text is read from the box's child with ID 0xFFFF.
    content.text = windowText(GetDlgItem(box, 0xFFFF));
    for (HWND child : childrenOf(box)) {
        if (!IsWindowVisible(child)) continue;
        const std::wstring kind = className(child);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        // Wine's box always has a visible SS_ICON static, empty when no icon
        // was asked for; so an icon counts only when the static holds one.
        if (sameText(kind, L"Static") && (style & SS_TYPEMASK) == SS_ICON && staticIcon(child)) content.hasIcon = true;
        if (sameText(kind, L"Button")) {
            // Only visible buttons are listed, in child Z order, with IDs and texts kept in
            // parallel.
            content.buttonIds.push_back(GetDlgCtrlID(child));
            content.buttonTexts.push_back(windowText(child));
        }
    }
    return content;
}

void pressDialogButton(HWND dialog, int buttonId)
{
    // Posted, so a button that closes the dialog cannot block the caller.
    PostMessageW(GetDlgItem(dialog, buttonId), BM_CLICK, 0, 0);
}

std::wstring windowText(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, messageTimeoutMs, &length)) return {};
    // One extra place for the terminator. `copied` excludes it, so the resize drops it.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, messageTimeoutMs, &copied)) {
        return {};
    }
    text.resize(copied);
    return text;
}

std::wstring className(HWND window)
{
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    // A failed call returns 0, which gives an empty name. Longer names are cut to fit the
    // 256-character buffer.
    return std::wstring(name, static_cast<size_t>(std::max(length, 0)));
}

}  // namespace e2e
