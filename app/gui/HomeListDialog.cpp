/*
 * Builds the chooser dialog's template in memory and runs it modally. DialogTemplate packs a
 * DLGTEMPLATE and its items into a WORD vector, and chooserTemplate lays out the instruction, the
 * list view and the OK and Cancel buttons. askHomeFromList passes a ChooserState through the
 * dialog's lParam. The dialog procedure keeps that state in DWLP_USER, fills the list on
 * WM_INITDIALOG with one row per home plus a last download row, and records the selected row on OK
 * or a double click. askHomeFromList then turns that row into a chosen home, a download, a cancel,
 * or unavailable.
 */
#include "HomeListDialog.h"

#include "SystemLibraries.h"
#include "Texts.h"

#include <commctrl.h>

#include <string>

namespace {

// Ids of the two items that have no standard id; the buttons use IDOK and IDCANCEL, so the dialog
// manager maps Enter and Esc onto them.
constexpr int instructionId = 1001;
constexpr int listId = 1002;

// Dialog units: about 700 x 400 pixels with the dialog font, whatever the
// number of rows, since the list scrolls.
constexpr short dialogWidth = 400;
constexpr short dialogHeight = 200;
constexpr short margin = 7;
constexpr short buttonWidth = 50;
constexpr short buttonHeight = 14;

// A DLGTEMPLATE and its items, laid out as DialogBoxIndirectParam reads them:
// WORD-sized fields, each item aligned to a DWORD.
class DialogTemplate {
public:
    DialogTemplate(DWORD style, short width, short height, const wchar_t* font, WORD pointSize)
    {
        DLGTEMPLATE header{};
        // DS_SETFONT is what makes the dialog manager read the point size and face name appended
        // after the title; cdit starts at 0 and addItem counts the items up.
        header.style = style | DS_SETFONT;
        header.cx = width;
        header.cy = height;
        append(&header, sizeof header);
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the standard dialog class
        words_.push_back(0);  // no title: set from the texts header
        words_.push_back(pointSize);
        appendText(font);
    }

    // `windowClass` is a class name; the caption stays empty.
    void addItem(const wchar_t* windowClass, int id, DWORD style, short x, short y, short width, short height)
    {
        // Every DLGITEMTEMPLATE must start on a DWORD boundary, so an odd count of WORDs so far
        // gets one padding WORD.
        if (words_.size() % 2 != 0) words_.push_back(0);
        DLGITEMTEMPLATE item{};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = width;
        item.cy = height;
        item.id = static_cast<WORD>(id);
        append(&item, sizeof item);
        appendText(windowClass);
        words_.push_back(0);  // no caption
        words_.push_back(0);  // no creation data
        // The header is cast again on every call because push_back may have moved the vector's
        // storage.
        ++reinterpret_cast<DLGTEMPLATE*>(words_.data())->cdit;
    }

    // The pointer stays valid only until the next addItem, and only while this object lives, which
    // must cover the whole DialogBoxIndirectParam call.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void append(const void* data, size_t size)
    {
        const WORD* words = static_cast<const WORD*>(data);
        // Both template structures are packed to WORDs and have even sizes, so the division drops
        // no byte.
        words_.insert(words_.end(), words, words + size / sizeof(WORD));
    }

    void appendText(const wchar_t* text)
    {
        // wchar_t is 16 bits on Windows, so each character fits its WORD unchanged; the loop adds
        // the terminating zero that the template format requires.
        for (; *text; ++text) words_.push_back(static_cast<WORD>(*text));
        words_.push_back(0);
    }

    std::vector<WORD> words_;
};

DialogTemplate chooserTemplate()
{
    DialogTemplate dialog(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, dialogWidth, dialogHeight,
                          L"MS Shell Dlg", 9);
    // Worked layout: inner is 400 - 14 = 386 and buttonsTop is 200 - 7 - 14 = 179. The list then
    // runs from 20 to 172, leaving one margin above the buttons. OK sits at 289..339, four units
    // before Cancel at 343..393, which ends one margin from the right edge.
    const short inner = dialogWidth - 2 * margin;
    const short buttonsTop = dialogHeight - margin - buttonHeight;
    dialog.addItem(L"STATIC", instructionId, SS_LEFT, margin, margin, inner, 10);
    dialog.addItem(WC_LISTVIEWW, listId,
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP,
                   margin, margin + 13, inner, buttonsTop - margin - margin - 13);
    dialog.addItem(L"BUTTON", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, dialogWidth - margin - 2 * buttonWidth - 4,
                   buttonsTop, buttonWidth, buttonHeight);
    dialog.addItem(L"BUTTON", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, dialogWidth - margin - buttonWidth, buttonsTop,
                   buttonWidth, buttonHeight);
    return dialog;
}

// Lives in askHomeFromList's frame for the dialog's whole run; the procedure reaches it through
// DWLP_USER.
struct ChooserState {
    const std::vector<JavaHome>* homes;
    std::optional<size_t> preselected;
    // A row index of the list; when it equals homes->size(), it is the download row.
    size_t chosen = 0;
};

std::wstring orUnknown(const std::wstring& value)
{
    return value.empty() ? text(IDS_CHOOSER_UNKNOWN) : value;
}

std::wstring marksOf(const JavaHome& home)
{
    std::wstring marks;
    // The machine-JAVA_HOME source bit marks the current home; the separator is added only when
    // both marks apply.
    if (home.sources & javasource::machineJavaHome) marks += text(IDS_CHOOSER_MARK_CURRENT);
    if (home.perUser) {
        if (!marks.empty()) marks += text(IDS_CHOOSER_MARK_SEPARATOR);
        marks += text(IDS_CHOOSER_MARK_PER_USER);
    }
    return marks;
}

std::vector<std::wstring> cellsOf(const JavaHome& home)
{
    const std::wstring arch =
        home.release.arch == JavaArch::unknown ? text(IDS_CHOOSER_UNKNOWN) : archName(home.release.arch);
    return {orUnknown(home.release.version), orUnknown(home.release.vendor), arch,
            home.kind == JavaKind::jdk ? text(IDS_CHOOSER_KIND_JDK) : text(IDS_CHOOSER_KIND_JRE), marksOf(home),
            home.folder};
}

// In the order of cellsOf().
constexpr TextId columnTitles[] = {IDS_CHOOSER_COLUMN_VERSION, IDS_CHOOSER_COLUMN_VENDOR, IDS_CHOOSER_COLUMN_ARCH,
                                   IDS_CHOOSER_COLUMN_KIND,    IDS_CHOOSER_COLUMN_MARKS,  IDS_CHOOSER_COLUMN_FOLDER};
// Six, derived from the table so that columns and cells stay in step.
constexpr int columnCount = static_cast<int>(ARRAYSIZE(columnTitles));

void addColumns(HWND list)
{
    for (int column = 0; column < columnCount; ++column) {
        LVCOLUMNW header{};
        header.mask = LVCF_TEXT | LVCF_SUBITEM;
        std::wstring title = text(columnTitles[column]);
        // LVCOLUMNW wants a non-const pointer; title outlives the synchronous SendMessageW, during
        // which the list copies the text.
        header.pszText = title.data();
        header.iSubItem = column;
        SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&header));
    }
}

// As wide as its widest cell and never narrower than its title; the folder
// comes last, so a long one runs past the edge, where the list scrolls.
void fitColumns(HWND list)
{
    // Added to the title's bare text width, so a header is not cut at its edges. Example: cells 40
    // and a title text of 60 give max(40, 84) = 84.
    constexpr int titlePadding = 24;
    for (int column = 0; column < columnCount; ++column) {
        // LVSCW_AUTOSIZE measures the cells present now, which is why fillList calls this only
        // after every row is added.
        SendMessageW(list, LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE);
        const LRESULT cells = SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0);
        const LRESULT title =
            SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text(columnTitles[column]).c_str())) +
            titlePadding;
        SendMessageW(list, LVM_SETCOLUMNWIDTH, column, cells > title ? cells : title);
    }
}

void addRow(HWND list, int row, const JavaHome& home)
{
    const std::vector<std::wstring> cells = cellsOf(home);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    // The list only reads pszText here; the cast satisfies LVITEMW's non-const field while cells
    // outlives every send.
    item.pszText = const_cast<wchar_t*>(cells[0].c_str());
    // Rows are inserted in ascending order, so the index returned equals `row`; the later cells
    // are set against that same index with iSubItem counting up.
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    for (int column = 1; column < static_cast<int>(cells.size()); ++column) {
        item.iSubItem = column;
        item.pszText = const_cast<wchar_t*>(cells[column].c_str());
        SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    }
}

// Placed at index homes.size() with only its first cell filled; askHomeFromList reads a
// confirmation of this index as a request to download.
void addDownloadRow(HWND list, int row)
{
    std::wstring label = text(IDS_CHOOSER_DOWNLOAD_ROW);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = label.data();
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void select(HWND list, size_t row)
{
    LVITEMW state{};
    // The mask limits the change to these two bits. Focusing the row as well lets the arrow keys
    // start from it.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    // FALSE asks for the row to be entirely visible, scrolling the list when the preselected row
    // is further down.
    SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
}

void fillList(HWND list, const ChooserState& state)
{
    // Full-row selection lets a click on any column, the folder included, select the row.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    addColumns(list);
    for (size_t row = 0; row < state.homes->size(); ++row) addRow(list, static_cast<int>(row), (*state.homes)[row]);
    addDownloadRow(list, static_cast<int>(state.homes->size()));
    fitColumns(list);
    if (state.preselected) select(list, *state.preselected);
}

void initialise(HWND dialog, const ChooserState& state)
{
    SetWindowTextW(dialog, text(IDS_CHOOSER_TITLE).c_str());
    SetDlgItemTextW(dialog, instructionId, text(IDS_CHOOSER_INSTRUCTION).c_str());
    SetDlgItemTextW(dialog, IDOK, text(IDS_CHOOSER_OK).c_str());
    SetDlgItemTextW(dialog, IDCANCEL, text(IDS_CHOOSER_CANCEL).c_str());
    HWND list = GetDlgItem(dialog, listId);
    fillList(list, state);
    SetFocus(list);
}

// OK with no row selected keeps the dialog open: there is nothing to configure.
void confirm(HWND dialog, ChooserState& state)
{
    // A start of -1 searches from the first row; the result is -1 when nothing is selected, and
    // LVS_SINGLESEL allows at most one match.
    const LRESULT row = SendDlgItemMessageW(dialog, listId, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (row < 0) return;
    state.chosen = static_cast<size_t>(row);
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK chooserProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // lParam is the ChooserState pointer given to DialogBoxIndirectParamW; storing it lets
        // every later message find the state.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        initialise(dialog, *reinterpret_cast<ChooserState*>(lParam));
        return FALSE;  // the focus is set: on the list
    }
    // Controls may notify while they are created, before the state is there.
    auto* state = reinterpret_cast<ChooserState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!state) return FALSE;
    switch (message) {
    case WM_COMMAND:
        // The default button turns Enter into IDOK; Esc and the close box arrive as IDCANCEL.
        if (LOWORD(wParam) == IDOK) confirm(dialog, *state);
        if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The double click has already selected the row under it, so confirm reads that row.
        if (header->idFrom == listId && header->code == NM_DBLCLK) confirm(dialog, *state);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The list view class is registered by common controls, loaded from System32.
bool listViewRegistered(const SystemLibrary& comctl32)
{
    const auto initialise = comctl32.function<decltype(InitCommonControlsEx)>("InitCommonControlsEx");
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    // ICC_LISTVIEW_CLASSES registers the WC_LISTVIEWW class that the template names; without it,
    // creating the dialog would fail.
    return initialise && initialise(&classes);
}

}  // namespace

HomeListChoice askHomeFromList(HWND owner, const std::vector<JavaHome>& homes, std::optional<size_t> preselected)
{
    // The library object lives until the end of the function, so comctl32 stays loaded while the
    // dialog runs.
    const SystemLibrary comctl32(L"comctl32.dll");
    // The default HomeListChoice answers unavailable.
    if (!comctl32 || !listViewRegistered(comctl32)) return {};
    ChooserState state{&homes, preselected};
    const DialogTemplate dialog = chooserTemplate();
    // The template comes from memory, so the executable's module handle serves only as the
    // dialog's instance.
    const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, chooserProcedure,
                                                   reinterpret_cast<LPARAM>(&state));
    // Example with three homes: rows 0 to 2 are homes and row 3 is the download row, so chosen ==
    // 3 is a download.
    if (answer == IDOK && state.chosen == homes.size()) return {HomeListAnswer::download, 0};
    if (answer == IDOK) return {HomeListAnswer::chosen, state.chosen};
    if (answer == IDCANCEL) return {HomeListAnswer::cancelled, 0};
    // Any other return, such as -1 when the dialog could not be created, counts as unavailable.
    return {};
}
