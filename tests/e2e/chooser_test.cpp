// The configure button with an empty box, or with a folder that holds JDKs
// one level down: the chooser of found homes, what choosing and cancelling
// write, and the warning when nothing is installed.

#include "tests/e2e/AppDriver.h"
#include "tests/e2e/InstalledJdksFixture.h"
#include "tests/support/ParamPrint.h"
#include "tests/support/Registry.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using e2e::AppDriver;
using testsupport::StoredValue;

namespace {

// The chooser's list of homes, one row per home in order, then a row that
// downloads a new JDK.
constexpr int listId = 1002;
// The five tabs are there because rows() joins six cells, and every cell of this row after the
// first is empty.
const std::wstring downloadRow = L"下载并安装新的 JDK……\t\t\t\t\t";
// The command link beside the warning that nothing was found.
constexpr int downloadOffer = 1001;

// One cell of a list view in another process: the request and the text
// buffer go through memory of that process.
std::wstring cellOf(HWND list, int row, int column)
{
    // The list lives in the app's process, so the request and the buffer it fills must be in that
    // process's memory.
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    const UniqueHandleKernel process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    // A failure returns a marker text instead of stopping, so the comparison that uses it fails
    // and shows why.
    if (!process) return L"(no access)";
    constexpr size_t capacity = 1024;
    auto* remote = static_cast<BYTE*>(
        VirtualAllocEx(process.get(), nullptr, sizeof(LVITEMW) + capacity * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    if (!remote) return L"(no memory)";
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = capacity;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
    std::wstring text(capacity, L'\0');
    // The && short-circuits, so the message is sent only after the item was copied over, and the
    // text is read back only after the message returned.
    const bool read = WriteProcessMemory(process.get(), remote, &item, sizeof item, nullptr) &&
                      SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote)) >= 0 &&
                      ReadProcessMemory(process.get(), item.pszText, text.data(), capacity * sizeof(wchar_t), nullptr);
    // The block is released whether the read succeeded or not, before the outcome is checked.
    VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
    if (!read) return L"(unreadable)";
    // The buffer was zero-filled at 1024 characters, so everything from the first NUL on is
    // padding.
    text.resize(text.find(L'\0'));
    return text;
}

// The cells are version, vendor, architecture, kind, marks and folder, which is why marks is
// column 4 and folder is column 5.
constexpr int columns = 6;
constexpr int marksColumn = 4;
constexpr int folderColumn = 5;

class Chooser : public e2e::InstalledJdks {
protected:
    // Clicks the configure button and waits for the chooser.
    HWND openChooser()
    {
        app.click(e2e::id::configureButton);
        return app.waitForDialogWith(listId);
    }

    // Each row's cells joined by tabs.
    static std::vector<std::wstring> rows(HWND chooser)
    {
        HWND list = GetDlgItem(chooser, listId);
        std::vector<std::wstring> texts;
        // The count includes the trailing download row.
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            std::wstring text = cellOf(list, row, 0);
            // Columns 1 to 5 each add a tab and a cell, so every row text has five tabs.
            for (int column = 1; column < columns; ++column) text += L"\t" + cellOf(list, row, column);
            texts.push_back(text);
        }
        return texts;
    }

    static int selectedRow(HWND chooser)
    {
        // LVM_GETNEXTITEM searching from -1 gives the first selected row, or -1 when none is
        // selected.
        return static_cast<int>(
            SendDlgItemMessageW(chooser, listId, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }

    void closeWith(HWND chooser, int button)
    {
        e2e::pressDialogButton(chooser, button);
        // The chooser must be destroyed, not just hidden, for the wait to end.
        EXPECT_TRUE(e2e::waitUntil([&] { return !IsWindow(chooser); })) << "the chooser stayed open";
    }

    // Answers the result box and returns its text.
    std::wstring result()
    {
        HWND box = app.waitForMessageBox();
        if (!box) return L"(no result box)";
        const std::wstring text = e2e::readMessageBox(box).text;
        // OK is pressed so the modal box does not keep the main window blocked for the next step
        // or for teardown.
        e2e::pressDialogButton(box, IDOK);
        return text;
    }

    AppDriver app;
};

TEST_F(Chooser, EmptyBoxOpensItWithTheFoundHomesNewestFirstAndTheFirstMachineJdkChosen)
{
    install();
    ASSERT_TRUE(app.ready());

    HWND chooser = openChooser();

    ASSERT_NE(chooser, nullptr) << "no chooser after the click";
    EXPECT_EQ(rows(chooser), (std::vector<std::wstring>{
                                 L"22\tOracle Corporation\tx86\tJDK\t仅当前用户可用\t" + jdk22(),
                                 L"21.0.2\tEclipse Adoptium\tx86\tJRE（不能编译）\t\t" + jre21(),
                                 L"17.0.10\tOracle Corporation\tx86\tJDK\t\t" + jdk17(),
                                 L"1.8.0_392\tOracle Corporation\tx86\tJDK\t\t" + jdk8(),
                                 downloadRow,
                             }));
    // Row 0 is the user-only JDK 22 and row 1 is a JRE, so the first machine JDK is JDK 17 at row
    // 2.
    EXPECT_EQ(selectedRow(chooser), 2) << "the first JDK outside the user profile is preselected";
    EXPECT_FALSE(IsWindowEnabled(app.window())) << "the chooser is modal";
    closeWith(chooser, IDCANCEL);
}

// One case of a current JAVA_HOME: selected is the row expected to be preselected.
struct CurrentCase {
    const char* label;
    bool jre;                 // JAVA_HOME names the JRE, else the JDK 8
    const wchar_t* marked;    // the row marked current
    int selected;
};

// gtest prints a parameter through this, so a failing case is named by its label.
std::ostream& operator<<(std::ostream& out, const CurrentCase& c)
{
    return out << c.label;
}

// Enter keeps the JDK that JAVA_HOME names now; a JRE is marked, never chosen.
const CurrentCase currentCases[] = {
    {"the current JDK is preselected", false, L"1.8.0_392", 3},
    {"a current JRE is not", true, L"21.0.2", 2},
};

class ChooserWithCurrent : public Chooser, public testing::WithParamInterface<CurrentCase> {};

TEST_P(ChooserWithCurrent, MarksTheCurrentHome)
{
    install();
    const std::wstring current = GetParam().jre ? jre21() : jdk8();
    // This is written after install() and before the app is confirmed ready, so the chooser opens
    // with it in place.
    ASSERT_EQ(writeValue(testsupport::systemEnvironment, L"JAVA_HOME", StoredValue{REG_SZ, current}), ERROR_SUCCESS);
    ASSERT_TRUE(app.ready());

    HWND chooser = openChooser();

    ASSERT_NE(chooser, nullptr);
    HWND list = GetDlgItem(chooser, listId);
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(count, 5) << "four homes and the download row";
    for (int row = 0; row < count; ++row) {
        // Both directions are checked: the marked row must carry the text, and every other row
        // must not.
        const bool marked = cellOf(list, row, 0) == GetParam().marked;
        EXPECT_EQ(cellOf(list, row, marksColumn) == L"当前的 JAVA_HOME", marked) << row;
    }
    // With JDK 8 current, its row 3 is chosen. With the JRE current, the choice stays at row 2, as
    // it does with no current home.
    EXPECT_EQ(selectedRow(chooser), GetParam().selected);
    closeWith(chooser, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Homes, ChooserWithCurrent, testing::ValuesIn(currentCases));

TEST_F(Chooser, CancelWritesNothingAndLeavesTheBoxEmpty)
{
    install();
    ASSERT_TRUE(app.ready());
    HWND chooser = openChooser();
    ASSERT_NE(chooser, nullptr);

    closeWith(chooser, IDCANCEL);

    // The modal chooser disabled the main window, so its enabled state shows that the chooser
    // really ended.
    EXPECT_TRUE(e2e::waitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }));
    EXPECT_EQ(app.findMessageBox(), nullptr);
    EXPECT_EQ(app.text(e2e::id::folderEdit), L"");
    EXPECT_TRUE(machineUnchanged());
}

// An arrow moves the choice, the OK button configures it as if typed.
TEST_F(Chooser, ChoosingAHomeConfiguresItAsIfTyped)
{
    install();
    ASSERT_TRUE(app.ready());
    HWND chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    // The keys are sent to the foreground window, so the app must be brought to the front first.
    ASSERT_TRUE(app.bringToFront());

    // From the preselected row 2, one Down moves to row 3, JDK 8.
    ASSERT_TRUE(app.press({VK_DOWN}));
    ASSERT_TRUE(e2e::waitUntil([&] { return selectedRow(chooser) == 3; }));
    closeWith(chooser, IDOK);

    // find returning 0 means the result text begins with the success message.
    EXPECT_EQ(result().find(L"配置Java环境成功"), 0u);
    EXPECT_EQ(app.text(e2e::id::folderEdit), jdk8());
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk8()}));
    // The start PATH holds neither Java entry, so the whole suffix is appended.
    EXPECT_EQ(machine(L"PATH"), (StoredValue{REG_EXPAND_SZ, e2e::windowsPath + e2e::javaSuffix}));
}

TEST_F(Chooser, EscapeCancels)
{
    install();
    ASSERT_TRUE(app.ready());
    HWND chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(app.bringToFront());

    ASSERT_TRUE(app.press({VK_ESCAPE}));

    EXPECT_TRUE(e2e::waitUntil([&] { return !IsWindow(chooser); }));
    EXPECT_TRUE(machineUnchanged());
}

// The window is measured against the primary screen's size in pixels.
bool insideScreen(HWND window)
{
    RECT area{};
    GetWindowRect(window, &area);
    return area.left >= 0 && area.top >= 0 && area.right <= GetSystemMetrics(SM_CXSCREEN) &&
           area.bottom <= GetSystemMetrics(SM_CYSCREEN);
}

// Thirty homes: the dialog and its buttons stay on a 1024 x 768 screen, the
// list scrolls, and the keyboard alone reaches the last home and confirms it.
TEST_F(Chooser, ThirtyHomesFitTheScreenAndTheLastIsChosenByKeyboard)
{
    const testsupport::TempFolder many{L"C:", L"zovrel many jdks"};
    // Homes 17.0.1 to 17.0.30 each get java.exe, javac.exe and a release file naming the version.
    for (int patch = 1; patch <= 30; ++patch) {
        const std::wstring name = L"jdk-17.0." + std::to_wstring(patch);
        ASSERT_TRUE(many.writeFile(name + L"\\bin\\java.exe"));
        ASSERT_TRUE(many.writeFile(name + L"\\bin\\javac.exe"));
        ASSERT_TRUE(many.writeFile(name + L"\\release", e2e::release(("17.0." + std::to_string(patch)).c_str(), "Oracle Corporation")));
    }
    ASSERT_TRUE(app.ready());
    // A folder in the box makes the chooser list only the homes one level below it.
    ASSERT_TRUE(app.setText(e2e::id::folderEdit, many.path()));

    HWND chooser = openChooser();

    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(rows(chooser).size(), 31u) << "thirty homes and the download row";
    EXPECT_TRUE(insideScreen(chooser));
    EXPECT_TRUE(insideScreen(GetDlgItem(chooser, IDOK)));
    EXPECT_TRUE(insideScreen(GetDlgItem(chooser, IDCANCEL)));
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(chooser, listId), GWL_STYLE) & WS_VSCROLL) << "the list scrolls";
    // Row 0 is 17.0.30, the newest.
    EXPECT_EQ(selectedRow(chooser), 0);
    const std::wstring last = cellOf(GetDlgItem(chooser, listId), 29, folderColumn);
    // Newest first puts 17.0.1 last among the homes, at row 29; row 30 is the download row.
    EXPECT_EQ(last, many.path() + L"\\jdk-17.0.1") << "newest first";

    ASSERT_TRUE(app.bringToFront());
    // End jumps to the download row at 30, and Up steps back to the last home at 29.
    ASSERT_TRUE(app.press({VK_END}));
    ASSERT_TRUE(app.press({VK_UP}));
    ASSERT_TRUE(e2e::waitUntil([&] { return selectedRow(chooser) == 29; }));
    // Enter confirms the selection as the OK button does.
    ASSERT_TRUE(app.press({VK_RETURN}));

    EXPECT_EQ(result().find(L"配置Java环境成功"), 0u);
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, last}));
}

// This is the EnumChildWindows callback: it appends each child's text plus a newline and returns
// TRUE to keep enumerating.
BOOL CALLBACK appendText(HWND child, LPARAM texts)
{
    *reinterpret_cast<std::wstring*>(texts) += e2e::windowText(child) + L"\n";
    return TRUE;
}

// The warning, with the offer to download one (its way on is tests/install).
TEST_F(Chooser, NothingInstalledWarnsHowToGetOne)
{
    ASSERT_TRUE(app.ready());
    app.click(e2e::id::configureButton);
    // The warning has no list, so it is found by its download link instead.
    HWND box = app.waitForDialogWith(downloadOffer);

    ASSERT_NE(box, nullptr);
    std::wstring shown;
    EnumChildWindows(box, appendText, reinterpret_cast<LPARAM>(&shown));
    EXPECT_NE(shown.find(L"没有在本机找到已安装的JDK。"), std::wstring::npos) << testsupport::brief(shown);
    EXPECT_NE(shown.find(L"“打开文件夹”"), std::wstring::npos);
    // rfind with position 0 tests whether the link text begins with the expected words.
    EXPECT_EQ(e2e::windowText(GetDlgItem(box, downloadOffer)).rfind(L"下载并安装 JDK", 0), 0u);
    EXPECT_FALSE(IsWindowEnabled(app.window())) << "modal like the other boxes";
    e2e::pressDialogButton(box, IDCLOSE);
    EXPECT_TRUE(e2e::waitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(machineUnchanged());
}

TEST_F(Chooser, FolderHoldingHomesOpensItWithJustThose)
{
    install();
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(app.setText(e2e::id::folderEdit, machineFolder.path()));

    HWND chooser = openChooser();

    ASSERT_NE(chooser, nullptr) << "no chooser for a folder that holds JDKs";
    const std::vector<std::wstring> texts = rows(chooser);
    // The folder holds three machine homes plus the download row; JDK 22, the user-only home, is
    // outside it.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[3], downloadRow);
    EXPECT_NE(texts[0].find(jre21()), std::wstring::npos);
    EXPECT_NE(texts[1].find(jdk17()), std::wstring::npos);
    EXPECT_NE(texts[2].find(jdk8()), std::wstring::npos);
    // Row 0 is the JRE, so the first JDK, 17, at row 1, is preselected.
    EXPECT_EQ(selectedRow(chooser), 1);
    closeWith(chooser, IDOK);
    EXPECT_EQ(result().find(L"配置Java环境成功"), 0u);
    EXPECT_EQ(app.text(e2e::id::folderEdit), jdk17());
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk17()}));
}

}  // namespace
