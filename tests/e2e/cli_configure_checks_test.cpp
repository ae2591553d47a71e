// The configure button with the checks around its writes: the folder check
// before (a question or a warning), the console check after (which java.exe
// a new console runs), and the offer to retry as administrator when the
// machine scope refused.

#include "tests/e2e/AppDriver.h"
#include "tests/e2e/CliRun.h"
#include "tests/e2e/DebuggedTool.h"
#include "tests/e2e/MachineEnvironmentFixture.h"
#include "tests/support/ParamPrint.h"
#include "tests/support/SplitCommandLine.h"
#include "tests/support/Registry.h"
#include "tests/support/StandInSwitch.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using e2e::javaSuffix;
using e2e::replaced;
using e2e::windowsPath;
using testsupport::StoredValue;
using testsupport::systemEnvironment;
using testsupport::userEnvironment;
namespace id = e2e::id;

namespace {

const std::wstring successText = L"配置Java环境成功！";

// Waits until the GUI thread of `window` is back in a message loop, so that a
// box the click would show next already exists.
void settle(HWND window)
{
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, e2e::defaultWaitMs, &ignored);
}

// The environment a click may change in a known state, and the tool's window.
class ButtonConfigure : public e2e::MachineEnvironmentTest {
protected:
    void SetUp() override
    {
        MachineEnvironmentTest::SetUp();
        ASSERT_TRUE(app.ready());
    }

    // The box that answers, read and closed with `button`. With `expected`
    // false, only a box already there once the click has ended counts (a
    // click that writes broadcasts the change and answers messages meanwhile,
    // so a box that is expected is waited for instead).
    std::optional<e2e::MessageBoxContent> answerBox(int button, bool expected = true)
    {
        HWND box = nullptr;
        if (expected) {
            box = app.waitForMessageBox();
        } else {
            settle(app.window());
            box = app.findMessageBox();
        }
        if (!box) return std::nullopt;
        e2e::MessageBoxContent content = e2e::readMessageBox(box);
        e2e::pressDialogButton(box, button);
        EXPECT_TRUE(e2e::waitUntil([&] { return !IsWindow(box); }));
        return content;
    }

    void click(const std::wstring& folder)
    {
        ASSERT_TRUE(app.setText(id::folderEdit, folder));
        app.click(id::configureButton);
        ASSERT_NE(app.waitForMessageBox(), nullptr) << "no box after the click";
    }

    e2e::AppDriver app;
};

// --- The folder check ------------------------------------------------------------

struct FolderCase {
    const char* label;
    const wchar_t* typed;           // "{jdk}", "{jre}", "{root}" placed
    const wchar_t* question;        // the first box's text
    int defaultButton;              // what Enter answers
    int answer;
    const wchar_t* javaHome;        // written afterwards; nullptr: nothing written
    const wchar_t* editBoxAfter;
};

std::ostream& operator<<(std::ostream& out, const FolderCase& c)
{
    return out << c.label;
}

const wchar_t homeAbove[] =
    L"“{typed}”是JDK的 bin 文件夹或其中的 java 程序，JDK的文件夹是它上一级的“{jdk}”。"
    L"\n\n确定：配置上一级的这个JDK文件夹；取消：返回，不写入任何环境变量。";
const wchar_t anyway[] = L"\n\n确定：仍然配置这个路径；取消：返回，不写入任何环境变量。";
const std::wstring missing = L"文件夹“{root}\\nothing”不存在。" + std::wstring(anyway);
const std::wstring jre =
    L"“{jre}”是 JRE，不是 JDK：其中没有 javac.exe，能运行 Java 程序，却不能编译。学习和开发 Java 需要 JDK。" +
    std::wstring(anyway);

// Writing a bin folder or a java.exe is never offered: it cannot work. For
// the other warnings, going back is the default, so a typo and Enter write
// nothing.
const FolderCase folderCases[] = {
    {"bin folder, OK writes the home", L"{jdk}\\bin", homeAbove, IDOK, IDOK, L"{jdk}", L"{jdk}"},
    {"java.exe, OK writes the home", L"{jdk}\\bin\\java.exe", homeAbove, IDOK, IDOK, L"{jdk}", L"{jdk}"},
    {"bin folder, Cancel goes back", L"{jdk}\\bin", homeAbove, IDOK, IDCANCEL, nullptr, L"{jdk}\\bin"},
    {"missing folder, OK writes it", L"{root}\\nothing", missing.c_str(), IDCANCEL, IDOK, L"{root}\\nothing",
     L"{root}\\nothing"},
    {"missing folder, Cancel writes nothing", L"{root}\\nothing", missing.c_str(), IDCANCEL, IDCANCEL, nullptr,
     L"{root}\\nothing"},
    // A folder that holds Java homes one level down gets the chooser instead
    // (chooser_test.cpp); this one holds none.
    {"folder without bin\\java.exe, Cancel", L"C:\\windows\\Fonts",
     L"文件夹“C:\\windows\\Fonts”中没有 bin\\java.exe，它不是JDK的文件夹。\n\n确定：仍然配置这个路径；取消：返回，不写入任何环境变量。",
     IDCANCEL, IDCANCEL, nullptr, L"C:\\windows\\Fonts"},
    {"JRE, OK writes it", L"{jre}", jre.c_str(), IDCANCEL, IDOK, L"{jre}", L"{jre}"},
    {"JRE, Cancel writes nothing", L"{jre}", jre.c_str(), IDCANCEL, IDCANCEL, nullptr, L"{jre}"},
    {"JRE's bin folder, then Cancel on the JRE", L"{jre}\\bin", nullptr, IDOK, IDOK, nullptr, L"{jre}"},
};

class FolderCheck : public ButtonConfigure, public testing::WithParamInterface<FolderCase> {
protected:
    void SetUp() override
    {
        ButtonConfigure::SetUp();
        ASSERT_TRUE(jreRoot.writeFile(L"jre-21\\bin\\java.exe"));
    }

    std::wstring placedHere(const std::wstring& text) const
    {
        return replaced(placed(text), L"{jre}", jreRoot.path() + L"\\jre-21");
    }

    const testsupport::TempFolder jreRoot{L"zovrel jre"};
};

TEST_P(FolderCheck, AsksOrWarnsBeforeWriting)
{
    const FolderCase& c = GetParam();
    const std::wstring typed = placedHere(c.typed);
    click(typed);

    HWND box = app.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    // Enter presses the focused button of a message box.
    ASSERT_TRUE(app.bringToFront());
    EXPECT_TRUE(e2e::waitUntil([&] {
        HWND focused = app.focusedWindow();
        return focused && GetParent(focused) == box && GetDlgCtrlID(focused) == c.defaultButton;
    })) << "the focused button is not the expected default";
    const std::optional<e2e::MessageBoxContent> first = answerBox(c.answer);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->caption, L"信息：");
    if (c.question) {
        EXPECT_EQ(first->text, replaced(placedHere(c.question), L"{typed}", typed));
    }
    EXPECT_EQ(first->buttonIds, (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_TRUE(first->hasIcon);
    if (!c.question) {
        // The home above a JRE's bin folder is a JRE: its own warning follows.
        const std::optional<e2e::MessageBoxContent> second = answerBox(IDCANCEL);
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(second->text, placedHere(jre));
    }

    // Written or not, the click ends with at most one more box.
    const std::optional<e2e::MessageBoxContent> result = answerBox(IDOK, c.javaHome != nullptr);
    EXPECT_EQ(result.has_value(), c.javaHome != nullptr);
    if (c.javaHome) {
        EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, placedHere(c.javaHome)}));
    } else {
        EXPECT_TRUE(machineUnchanged());
    }
    EXPECT_EQ(app.text(id::folderEdit), placedHere(c.editBoxAfter));
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderCheck, testing::ValuesIn(folderCases));

// Enter on the warning itself, as a student who answers quickly would press it.
TEST_F(ButtonConfigure, EnterOnAMissingFolderWarningWritesNothing)
{
    click(placed(L"{root}\\nothing"));
    HWND box = app.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(app.bringToFront());
    ASSERT_TRUE(app.press({VK_RETURN}));
    EXPECT_TRUE(e2e::waitUntil([&] { return !IsWindow(box); }));
    EXPECT_FALSE(answerBox(IDOK, false).has_value()) << "going back ends the click";
    EXPECT_TRUE(machineUnchanged());
}

// Pasted as Explorer copies it, or with a trailing backslash: the clean home
// is written, and the box shows it.
TEST_F(ButtonConfigure, PastedFolderIsWrittenClean)
{
    for (const std::wstring& typed : {L" \"" + jdk.home() + L"\" ", jdk.home() + L"\\"}) {
        click(typed);
        const std::optional<e2e::MessageBoxContent> box = answerBox(IDOK);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->text, successText);
        EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk.home()}));
        EXPECT_EQ(app.text(id::folderEdit), jdk.home());
    }
}

TEST_F(ButtonConfigure, JdkHomePassesWithNoQuestion)
{
    click(jdk.home());
    const std::optional<e2e::MessageBoxContent> box = answerBox(IDOK);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, successText);
    EXPECT_FALSE(answerBox(IDOK, false).has_value()) << "one click, one box";
}

// --- The console check -------------------------------------------------------------

// The result names the earlier entry and asks whether to put Java first.
class JavaFirstQuestion : public ButtonConfigure {
protected:
    void SetUp() override
    {
        ButtonConfigure::SetUp();
        ASSERT_TRUE(shim.writeFile(L"java.exe"));
        ASSERT_EQ(writeValue(systemEnvironment, L"PATH", StoredValue{REG_EXPAND_SZ, oldPath}), ERROR_SUCCESS);
    }

    const testsupport::TempFolder shim{L"zovrel javapath"};
    const std::wstring oldPath = shim.path() + L";" + windowsPath;
    // What was found, the question, and only then the manual way.
    const std::wstring question = L"环境变量已写入，但新打开的命令行窗口会运行 " + shim.path() +
                                  L"\\java.exe：系统变量 PATH 中的这个文件夹排在 %JAVA_HOME%\\bin 之前。"
                                  L"\n\n要把 %JAVA_HOME%\\bin 和 %JRE_HOME%\\bin 移到这个文件夹之前吗？PATH 中的其他条目保持原样，一个也不删除。"
                                  L"\n\n选择“否”则保持现状，也可以以后自己在系统变量 PATH 中删除这个文件夹或把它移到后面。";
};

TEST_F(JavaFirstQuestion, NoLeavesTheEntriesAtTheEnd)
{
    click(jdk.home());
    const std::optional<e2e::MessageBoxContent> box = answerBox(IDNO);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, question);
    EXPECT_EQ(box->buttonIds, (std::vector<int>{IDYES, IDNO}));
    EXPECT_FALSE(answerBox(IDOK, false).has_value()) << "No ends the click";
    EXPECT_EQ(machine(L"PATH"), (StoredValue{REG_EXPAND_SZ, oldPath + javaSuffix}));
}

// Just before the shim, not at the very front; every other entry stays as it was.
TEST_F(JavaFirstQuestion, YesMovesTheEntriesBeforeTheShim)
{
    click(jdk.home());
    ASSERT_TRUE(answerBox(IDYES).has_value());
    const std::optional<e2e::MessageBoxContent> result = answerBox(IDOK);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, L"配置Java环境成功！");
    EXPECT_EQ(machine(L"PATH"), (StoredValue{REG_EXPAND_SZ, L"%JAVA_HOME%\\bin;%JRE_HOME%\\bin;" + oldPath}));

    // One undo takes back both steps of the click.
    EXPECT_EQ(e2e::runRedirected(L"--undo").exitCode, 0u);
    EXPECT_EQ(machine(L"PATH"), (StoredValue{REG_EXPAND_SZ, oldPath}));
    EXPECT_FALSE(machine(L"JAVA_HOME").has_value());
    EXPECT_FALSE(machine(L"JRE_HOME").has_value());
}

// The machine JDK's java.exe runs; tools that read JAVA_HOME get the user's.
TEST_F(ButtonConfigure, NamesAUserJavaHomeApart)
{
    const testsupport::JdkFolder other(L"other jdk");
    ASSERT_EQ(writeValue(userEnvironment, L"JAVA_HOME", StoredValue{REG_SZ, other.home()}), ERROR_SUCCESS);

    click(jdk.home());
    const std::optional<e2e::MessageBoxContent> box = answerBox(IDOK);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, L"配置Java环境成功！另外，用户环境变量 JAVA_HOME 是 " + other.home() +
                             L"，它优先于系统变量：读取 JAVA_HOME 的工具（Maven、Gradle、IDE、Tomcat 等）会使用它。");
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk.home()}));
}

// --- Retrying as administrator -------------------------------------------------------

// The refusal dialog's command links.
constexpr int asAdministrator = 1001;
constexpr int forThisUser = 1002;
constexpr int writeNothing = 1003;

class Elevation : public e2e::MachineEnvironmentTest {
protected:
    void SetUp() override
    {
        MachineEnvironmentTest::SetUp();
        window = tool.waitForMainWindow();
        ASSERT_NE(window, nullptr);
    }

    HWND findBox() const
    {
        settle(window);
        return e2e::findMessageBoxOf(tool.processId());
    }

    // Types `folder`, clicks, and returns the dialog that offers the ways on.
    HWND refusalDialog(const std::wstring& folder)
    {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(GetDlgItem(window, id::folderEdit), WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(folder.c_str()), SMTO_NORMAL, e2e::defaultWaitMs, &ignored);
        PostMessageW(GetDlgItem(window, id::configureButton), BM_CLICK, 0, 0);
        HWND dialog = nullptr;
        e2e::waitUntil([&] {
            dialog = e2e::findTopLevel(tool.processId(), [](HWND w) { return GetDlgItem(w, asAdministrator) != nullptr; });
            return dialog != nullptr;
        });
        return dialog;
    }

    // The box that follows `button` on `dialog`, read and closed. While the
    // elevated instance runs, the window keeps answering messages, so the
    // administrator's way waits for the box itself; after the others the
    // click has ended once the window answers.
    std::optional<e2e::MessageBoxContent> after(HWND dialog, int button)
    {
        e2e::pressDialogButton(dialog, button);
        e2e::waitUntil([&] { return !IsWindow(dialog); });
        HWND next = nullptr;
        if (button != writeNothing) {
            e2e::waitUntil([&] { return (next = e2e::findMessageBoxOf(tool.processId())) != nullptr; }, 60000);
        } else {
            next = findBox();
        }
        if (!next) return std::nullopt;
        e2e::MessageBoxContent content = e2e::readMessageBox(next);
        e2e::pressDialogButton(next, IDOK);
        return content;
    }

    e2e::DebuggedTool tool;
    HWND window = nullptr;
};

// The command lines of the processes the tool started, for a failure message.
std::string startedList(const std::vector<std::wstring>& started)
{
    std::string list;
    for (const std::wstring& commandLine : started) list += testsupport::brief(commandLine) + "\n";
    return list;
}

// Every child's text, one per line: what the dialog shows besides its buttons.
BOOL CALLBACK appendText(HWND child, LPARAM texts)
{
    *reinterpret_cast<std::wstring*>(texts) += e2e::windowText(child) + L"\n";
    return TRUE;
}

TEST_F(Elevation, RefusalOffersThreeWays)
{
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
    HWND dialog = refusalDialog(jdk.home());
    ASSERT_NE(dialog, nullptr) << "no dialog with the ways on";
    const std::wstring administrator = e2e::windowText(GetDlgItem(dialog, asAdministrator));
    const std::wstring thisUser = e2e::windowText(GetDlgItem(dialog, forThisUser));
    const std::wstring nothing = e2e::windowText(GetDlgItem(dialog, writeNothing));
    EXPECT_EQ(administrator.rfind(L"以管理员身份重试", 0), 0u) << testsupport::brief(administrator);
    std::wstring shown;
    EnumChildWindows(dialog, appendText, reinterpret_cast<LPARAM>(&shown));
    EXPECT_NE(shown.find(L"修改系统环境变量需要管理员权限，请选择怎样继续"), std::wstring::npos)
        << "one instruction, matching the buttons: " << testsupport::brief(shown);
    EXPECT_EQ(shown.find(L"系统拒绝修改系统环境变量"), std::wstring::npos)
        << "the instruction says it once: " << testsupport::brief(shown);
    EXPECT_EQ(shown.find(L"请关闭本工具"), std::wstring::npos)
        << "the text repeats the advice its own administrator button carries: " << testsupport::brief(shown);
    EXPECT_EQ(thisUser.rfind(L"只为当前用户配置", 0), 0u) << testsupport::brief(thisUser);
    EXPECT_NE(thisUser.find(L"只对当前用户生效"), std::wstring::npos)
        << "no machine java would win, so none is named: " << testsupport::brief(thisUser);
    EXPECT_EQ(nothing.rfind(L"不配置", 0), 0u) << testsupport::brief(nothing);
    EXPECT_FALSE(IsWindowEnabled(window)) << "the dialog is modal like the other boxes";
    // The warning icon, not the error icon: yellow and no red.
    HWND icon = FindWindowExW(dialog, nullptr, L"Static", nullptr);
    while (icon && (GetWindowLongW(icon, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
        icon = FindWindowExW(dialog, icon, L"Static", nullptr);
    }
    ASSERT_NE(icon, nullptr) << "no icon";
    RECT area{};
    GetWindowRect(icon, &area);
    const e2e::ClientImage image = e2e::captureScreen(area);
    const auto count = [&](auto matches) {
        return std::count_if(image.pixels.begin(), image.pixels.end(), matches);
    };
    EXPECT_GT(count([](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 120 && GetBValue(c) < 80; }), 20);
    EXPECT_EQ(count([](COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 60 && GetBValue(c) < 60; }), 0);
    e2e::pressDialogButton(dialog, writeNothing);
}

// With a java on the machine PATH, the link says before anything is written
// that a new console would still run it.
TEST_F(Elevation, ThisUserNamesTheMachineJavaThatWouldStillRun)
{
    const testsupport::TempFolder shim{L"zovrel javapath"};
    ASSERT_TRUE(shim.writeFile(L"java.exe"));
    ASSERT_EQ(writeValue(systemEnvironment, L"PATH", StoredValue{REG_EXPAND_SZ, shim.path() + L";" + windowsPath}),
              ERROR_SUCCESS);
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
    HWND dialog = refusalDialog(jdk.home());
    ASSERT_NE(dialog, nullptr);

    const std::wstring thisUser = e2e::windowText(GetDlgItem(dialog, forThisUser));
    EXPECT_NE(thisUser.find(L"新打开的命令行窗口仍会运行 " + shim.path() + L"\\java.exe"), std::wstring::npos)
        << testsupport::brief(thisUser);
    EXPECT_FALSE(testsupport::readValue(userEnvironment, L"JAVA_HOME").has_value()) << "named before writing";
    e2e::pressDialogButton(dialog, writeNothing);
}

TEST_F(Elevation, NothingLeavesEverythingAsItWas)
{
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
    HWND dialog = refusalDialog(jdk.home());
    ASSERT_NE(dialog, nullptr);

    EXPECT_FALSE(after(dialog, writeNothing).has_value()) << "declining must end the click";
    EXPECT_TRUE(tool.childCommandLines().empty())
        << "declining started another instance: " << startedList(tool.childCommandLines());
    EXPECT_TRUE(machineUnchanged());
    EXPECT_FALSE(testsupport::readValue({HKEY_LOCAL_MACHINE, L"Software\\Zovrel\\JavaEnv"}, L"State").has_value())
        << "a refused run leaves no undo record";
    EXPECT_FALSE(testsupport::readValue(userEnvironment, L"JAVA_HOME").has_value());
}

TEST_F(Elevation, AdministratorRunsOurselvesWithTheFolderQuotedForcedAndQuiet)
{
    // Blanks and Chinese characters must survive the trip; the trailing
    // backslash is dropped before it.
    const std::wstring folder = jdk.home() + L"\\";
    std::optional<testsupport::StandInSwitch> refusal(standin::refuseSystemWrites);
    HWND dialog = refusalDialog(folder);
    ASSERT_NE(dialog, nullptr);
    // The administrator's instance may write.
    refusal.reset();

    const std::optional<e2e::MessageBoxContent> result = after(dialog, asAdministrator);

    const std::vector<std::wstring> started = tool.childCommandLines();
    ASSERT_EQ(started.size(), 1u) << startedList(started);
    const std::wstring expectedTail = L" --java-home \"" + jdk.home() + L"\" --force --quiet";
    ASSERT_GE(started[0].size(), expectedTail.size());
    EXPECT_EQ(started[0].substr(started[0].size() - expectedTail.size()), expectedTail) << started[0].c_str();
    EXPECT_EQ(testsupport::argumentsOf(started[0]),
              (std::vector<std::wstring>{L"--java-home", jdk.home(), L"--force", L"--quiet"}));
    EXPECT_EQ(tool.childExitCode(0), 0u);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, successText);
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk.home()}));
    EXPECT_EQ(machine(L"PATH"), (StoredValue{REG_EXPAND_SZ, windowsPath + javaSuffix}));
}

TEST_F(Elevation, AdministratorStillRefusedSaysSoFromTheExitCode)
{
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
    HWND dialog = refusalDialog(jdk.home());
    ASSERT_NE(dialog, nullptr);

    const std::optional<e2e::MessageBoxContent> result = after(dialog, asAdministrator);

    ASSERT_EQ(tool.childCommandLines().size(), 1u) << startedList(tool.childCommandLines());
    EXPECT_EQ(tool.childExitCode(0), 2u);
    ASSERT_TRUE(result.has_value());
    // The likely causes, what was written (nothing) and what to do next.
    EXPECT_EQ(result->text,
              L"以管理员身份运行后，系统仍然拒绝写入系统环境变量，没有写入任何环境变量。"
              L"常见的原因是安全软件拦截了修改，或组策略禁止修改系统环境变量。\n\n"
              L"请在安全软件中允许本工具后再试，或请电脑的管理员检查组策略；"
              L"也可以再点一次“一键配置java环境”，选择“只为当前用户配置”。");
    EXPECT_TRUE(result->hasIcon);
    EXPECT_TRUE(machineUnchanged());
}

// No rights needed: the user scope gets the variables, and a user PATH that
// did not exist is created holding just the Java entries.
TEST_F(Elevation, ThisUserWritesTheUserScopeAndLeavesTheMachineAlone)
{
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
    HWND dialog = refusalDialog(jdk.home());
    ASSERT_NE(dialog, nullptr);

    const std::optional<e2e::MessageBoxContent> result = after(dialog, forThisUser);

    EXPECT_TRUE(tool.childCommandLines().empty())
        << "the user scope needs no elevation: " << startedList(tool.childCommandLines());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text.rfind(L"已写入当前用户的环境变量。", 0), 0u) << testsupport::brief(result->text);
    EXPECT_EQ(testsupport::readValue(userEnvironment, L"JAVA_HOME"), (StoredValue{REG_SZ, jdk.home()}));
    EXPECT_EQ(testsupport::readValue(userEnvironment, L"JRE_HOME"), (StoredValue{REG_EXPAND_SZ, L"%JAVA_HOME%"}));
    EXPECT_EQ(testsupport::readValue(userEnvironment, L"PATH"),
              (StoredValue{REG_EXPAND_SZ, L"%JAVA_HOME%\\bin;%JRE_HOME%\\bin"}));
    EXPECT_TRUE(machineUnchanged());
}

}  // namespace
