// The floor for the tool's start-up: every step that the tool's start-up must
// take, and nothing else, written as plainly as Win32 allows. One function,
// wWinMain, does them in order; two window procedures paint, and the message
// loop itself does the keyboard handling. No product library, table or owner:
// the texts, the icon and the manifest come from the tool's own resources
// (floor.rc), so both programs show exactly the same.
// The geometry below is MainWindow's (app/gui/ControlTable.h).

#include "TextIds.h"

#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

namespace {

// A string of the tool's tables, in the language LoadStringW picks.
std::wstring floorText(TextId id)
{
    // Called with a buffer size of 0, LoadStringW puts into `first` a read-only pointer to the
    // string inside the loaded resource and returns its length. That text is not null-terminated,
    // so the copy takes exactly `length` characters. A missing string gives an empty result.
    const wchar_t* first = nullptr;
    const int length =
        LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&first), 0);
    return length > 0 ? std::wstring(first, static_cast<size_t>(length)) : std::wstring();
}

// Control IDs of the four children. The message loop and WM_SETFOCUS find each control by its ID
// through GetDlgItem.
constexpr int configureId = 100;
constexpr int editId = 110;
constexpr int browseId = 120;
constexpr int noticeId = 130;
// These are the window's outer size, border and caption included, as CreateWindowExW takes it.
// They also centre the window: on a 1920-wide screen the left edge lands at (1920 - 368) / 2 =
// 776.
constexpr int windowWidth = 368;
constexpr int windowHeight = 162;
constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD childStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// WS_TABSTOP only marks the controls here. The message loop moves the focus itself through
// focusOrder.
constexpr DWORD buttonStyle = childStyle | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE | WS_TABSTOP;
// The tab ring, in order. The notice label is not in it, so Tab never moves the focus there.
constexpr int focusOrder[] = {configureId, editId, browseId};

LRESULT CALLBACK floorLabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returning nonzero tells the system the background is already done. WM_PAINT then covers the
    // whole client in black itself, so the label is never first erased to another colour.
    if (message == WM_ERASEBKGND) return 1;
    if (message != WM_PAINT) return DefWindowProcW(label, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(label, &paint);
    RECT client;
    GetClientRect(label, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 0, 0));
    // A text longer than 63 characters is cut to fit this buffer before it is drawn.
    wchar_t text[64];
    const int length = GetWindowTextW(label, text, 64);
    // DT_SINGLELINE is what lets DT_VCENTER centre the line in the label's height.
    DrawTextW(dc, text, length, &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    EndPaint(label, &paint);
    return 0;
}

LRESULT CALLBACK floorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // Only the invalid part is filled. The class has no background brush, so this is the only
        // painting the main window's own area gets.
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    // The same black, drawn over the whole client into the DC passed in wParam, for a caller that
    // asks the window to print itself.
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return 0;
    }
    // The edit child gets black text on white, and the returned white brush paints the rest of its
    // box.
    case WM_CTLCOLOREDIT:
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    // Whenever the main window itself gets the focus, as on activation, it hands the focus on to
    // the configure button.
    case WM_SETFOCUS:
        SetFocus(GetDlgItem(window, configureId));
        return 0;
    case WM_DESTROY:
        // Ends the loop in wWinMain: GetMessageW then returns 0, and this 0 becomes the exit code.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    OleInitialize(nullptr);

    // The command-line check: any argument would mean no window.
    int argumentCount = 0;
    // Only the count is needed, so the array that CommandLineToArgvW allocates is freed at once.
    // The program's own name counts as one, so a count above 1 means an argument, and the run ends
    // with 2 before any window exists.
    LocalFree(CommandLineToArgvW(GetCommandLineW(), &argumentCount));
    if (argumentCount > 1) return 2;

    wchar_t folder[MAX_PATH];
    // The current directory becomes the executable's folder: "C:\a\b\floor.exe" is cut at its last
    // backslash to "C:\a\b".
    GetModuleFileNameW(nullptr, folder, MAX_PATH);
    *wcsrchr(folder, L'\\') = L'\0';
    SetCurrentDirectoryW(folder);

    // One structure registers both classes. The label class reuses the instance and cursor set
    // here and drops double clicks. Neither class sets a background brush, so each procedure does
    // all of its own painting.
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = floorWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"ZovrelFloorWindow";
    RegisterClassExW(&windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = floorLabelProc;
    windowClass.lpszClassName = L"ZovrelFloorLabel";
    RegisterClassExW(&windowClass);

    HWND window = CreateWindowExW(0, L"ZovrelFloorWindow", floorText(IDS_WINDOW_TITLE).c_str(), windowStyle,
                                  (GetSystemMetrics(SM_CXSCREEN) - windowWidth) / 2,
                                  (GetSystemMetrics(SM_CYSCREEN) - windowHeight) / 2, windowWidth, windowHeight,
                                  nullptr, nullptr, instance, nullptr);
    HANDLE bigIcon = LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON, 128, 128, LR_DEFAULTCOLOR);
    HANDLE smallIcon = LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON, 128, 128, LR_DEFAULTCOLOR);
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);

    LOGFONTW font{};
    // A negative height asks GDI for a character height of 12 logical units. No face name is set,
    // so GDI chooses the face.
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    HFONT buttonFont = CreateFontIndirectW(&font);

    // Created top first, so the stacking is the tool's: the notice on top.
    const auto child = [&](const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int id,
                           int left, int top, int width, int height) {
        // Each child gets its ID through the HMENU argument, which is how GetDlgItem and
        // GetDlgCtrlID find it later.
        return CreateWindowExW(exStyle, className, text, style, left, top, width, height, window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    };
    child(L"ZovrelFloorLabel", floorText(IDS_ANTIVIRUS_NOTICE).c_str(), childStyle, 0, noticeId, 16, 105, 432, 24);
    HWND browse = child(L"BUTTON", floorText(IDS_BROWSE_BUTTON).c_str(), buttonStyle, 0, browseId, 269, 17, 75, 32);
    HWND edit = child(L"EDIT", L"", childStyle | ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, editId,
                      16, 17, 248, 32);
    HWND configure =
        child(L"BUTTON", floorText(IDS_CONFIGURE_BUTTON).c_str(), buttonStyle, 0, configureId, 16, 63, 328, 40);
    // Only the two buttons take the 12-unit font. The edit keeps the stock GUI font that the main
    // window also has.
    SendMessageW(configure, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont), TRUE);
    SendMessageW(browse, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont), TRUE);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    // A limit of 0 raises the edit's text limit from its default to the control's maximum.
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    // The window is shown only after every child and font is in place, so its first paint already
    // has them.
    ShowWindow(window, SW_SHOW);

    // Tab and Shift+Tab move the focus, Esc closes; their characters go nowhere.
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Esc goes through WM_CLOSE. Its default handling destroys the window, WM_DESTROY then
        // posts the quit, and the quit ends this loop.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            SendMessageW(window, WM_CLOSE, 0, 0);
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
            // While Shift is held, GetKeyState's high bit is set and the value is negative. The
            // focus then steps two places forward in the ring of three, which is one step back:
            // from configure (index 0), Shift+Tab goes to (0 + 2) % 3 = 2, browse.
            const int step = GetKeyState(VK_SHIFT) < 0 ? 2 : 1;
            int index = 0;
            while (index < 2 && focusOrder[index] != GetDlgCtrlID(GetFocus())) ++index;
            SetFocus(GetDlgItem(window, focusOrder[(index + step) % 3]));
            continue;
        }
        // Tab, Enter, newline and Escape characters are dropped before dispatch, so the edit and
        // the buttons never receive them.
        if (msg.message == WM_CHAR && (msg.wParam == L'\t' || msg.wParam == L'\r' || msg.wParam == L'\n' ||
                                       msg.wParam == 0x1B)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Reached once GetMessageW stops returning a positive value. The font and both icons are freed
    // only now, when no window uses them any more.
    DeleteObject(buttonFont);
    DestroyIcon(static_cast<HICON>(bigIcon));
    DestroyIcon(static_cast<HICON>(smallIcon));
    OleUninitialize();
    // The quit message's wParam, which is the 0 posted in WM_DESTROY.
    return static_cast<int>(msg.wParam);
}
