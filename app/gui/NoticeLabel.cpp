/*
 * Registers a window class for a label that shows red text on black, and paints that label. The
 * class's procedure sends both WM_PAINT and WM_PRINTCLIENT to paintNoticeLabel: the first through
 * a PaintScope, so BeginPaint and EndPaint pair up, and the second straight into the DC the
 * message brings. Every other message, input included, goes to DefWindowProcW.
 */
#include "NoticeLabel.h"

#include "PaintScope.h"
#include "WindowClass.h"

const wchar_t noticeLabelClass[] = L"ZovrelNoticeLabel";

namespace {

constexpr COLORREF noticeTextColour = RGB(255, 0, 0);

LRESULT CALLBACK noticeLabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PaintScope paint(label);
        paintNoticeLabel(label, paint.dc());
        return 0;
    }
    case WM_PRINTCLIENT:
        paintNoticeLabel(label, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painting covers the whole label
    default:
        return DefWindowProcW(label, message, wParam, lParam);
    }
}

}  // namespace

bool registerNoticeLabelClass(HINSTANCE instance)
{
    // CS_HREDRAW and CS_VREDRAW repaint the whole label on any resize, which the vertically
    // centred text needs.
    return registerWindowClass(instance, noticeLabelClass, noticeLabelProc, CS_HREDRAW | CS_VREDRAW);
}

void paintNoticeLabel(HWND label, HDC dc)
{
    RECT clip{};
    // There is nothing to draw when the DC's clip box is empty or cannot be read; otherwise only
    // the clipped part of the client area is filled, so a partial repaint touches nothing outside
    // it.
    if (GetClipBox(dc, &clip) == ERROR || IsRectEmpty(&clip)) return;

    RECT client{};
    GetClientRect(label, &client);
    RECT background{};
    if (IntersectRect(&background, &clip, &client)) {
        FillRect(dc, &background, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }

    SelectedObject font(dc, GetStockObject(DEFAULT_GUI_FONT));
    // Transparent text keeps the black fill under the letters; the previous font is selected back
    // when `font` goes out of scope.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, noticeTextColour);
    const std::wstring text = windowText(label);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}
