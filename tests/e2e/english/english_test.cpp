// The tool on an English Windows: the window, the folder dialog, every box
// and dialog of a configuration, the chooser and the command line speak
// English, and not one Chinese character shows. This suite runs under
// LC_ALL=en_US.UTF-8, from which Wine takes the UI language; --lang zh-CN
// turns the tool back to Chinese. Its folders have ASCII names, so that no
// Chinese character can come from a path either.

#include "tests/e2e/AppDriver.h"
#include "tests/e2e/CliRun.h"
#include "tests/e2e/FolderDialog.h"
#include "tests/e2e/InstalledJdksFixture.h"
#include "tests/e2e/MachineEnvironmentFixture.h"
#include "tests/support/ParamPrint.h"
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

using testsupport::StoredValue;
using testsupport::systemEnvironment;
namespace id = e2e::id;

namespace {

// CJK radicals to unified ideographs, CJK punctuation, full-width forms.
bool isChinese(wchar_t c)
{
    // A wchar_t is one UTF-16 unit, so a character beyond the BMP arrives as two surrogates
    // (0xD800 to 0xDFFF), which none of these ranges match. The full-width range takes in the
    // colon and brackets of the Chinese texts: '：' is U+FF1A and '（' is U+FF08.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Returns an AssertionResult so that EXPECT_TRUE prints the reason on failure. Empty text fails
// too, so a missing box or a blank control cannot pass as English. For "a：b" the failure reads "a
// Chinese character at 1".
testing::AssertionResult english(const std::wstring& text)
{
    if (text.empty()) return testing::AssertionFailure() << "no text at all";
    const auto chinese = std::find_if(text.begin(), text.end(), isChinese);
    if (chinese == text.end()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "a Chinese character at " << (chinese - text.begin()) << ": "
                                       << testsupport::brief(text);
}

// If text is shorter than start, compare clamps to text's length, and the lengths then differ, so
// the result is false; an empty start always matches.
bool startsWith(const std::wstring& text, const std::wstring& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// Every child's text, one per line.
BOOL CALLBACK appendText(HWND child, LPARAM texts)
{
    *reinterpret_cast<std::wstring*>(texts) += e2e::windowText(child) + L"\n";
    // Returning TRUE lets the enumeration go on to every child.
    return TRUE;
}

// EnumChildWindows also visits the children of children, so the labels nested in a dialog are
// collected as well.
std::wstring childTexts(HWND dialog)
{
    std::wstring texts;
    EnumChildWindows(dialog, appendText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Only the title is set; the other options keep their defaults, and the driver's ready() then
// tells whether a window with this English title appeared.
e2e::StartOptions englishWindow()
{
    e2e::StartOptions options;
    options.title = e2e::englishWindowTitle;
    return options;
}

// The machine environment in a known state, a JDK with an ASCII name, and
// the tool's window in English.
class EnglishWindow : public e2e::MachineEnvironmentTest {
protected:
    // app is a member, so its window is started when the fixture is constructed, before this SetUp
    // runs; the assert only checks that the window appeared.
    void SetUp() override
    {
        MachineEnvironmentTest::SetUp();
        ASSERT_TRUE(app.ready()) << "no window titled in English";
    }

    // Types `folder`, clicks the configure button and returns the box that
    // answers, closed with `button`.
    std::optional<e2e::MessageBoxContent> configure(const std::wstring& folder, int button)
    {
        // The setText result is not checked here; a wrong folder still shows up in the box text
        // that the caller compares.
        app.setText(id::folderEdit, folder);
        app.click(id::configureButton);
        return answer(button);
    }

    // Reads the box before pressing, while it still exists, then waits until it is gone so that
    // the next step cannot find the old box. Returns nullopt when no box appears within the
    // driver's wait.
    std::optional<e2e::MessageBoxContent> answer(int button)
    {
        HWND box = app.waitForMessageBox();
        if (!box) return std::nullopt;
        e2e::MessageBoxContent content = e2e::readMessageBox(box);
        e2e::pressDialogButton(box, button);
        e2e::waitUntil([&] { return !IsWindow(box); });
        return content;
    }

    // Declared before app, so the JDK folder exists before the window starts; its ASCII name keeps
    // Chinese out of every path shown.
    const testsupport::JdkFolder ascii{L"jdk 17 english"};
    e2e::AppDriver app{englishWindow()};
};

TEST_F(EnglishWindow, ShowsItsTitleButtonsAndNoticeInEnglish)
{
    EXPECT_EQ(e2e::windowText(app.window()), e2e::englishWindowTitle);
    EXPECT_EQ(app.text(id::configureButton), L"Set up Java");
    EXPECT_EQ(app.text(id::browseButton), L"Open folder");
    EXPECT_EQ(app.text(id::noticeLabel), L"Antivirus may wrongly flag this tool; mark it as trusted.");
    EXPECT_TRUE(english(childTexts(app.window())));
}

// The prompt is gathered from the visible "Static" labels; cancel() closes the dialog so that the
// test leaves nothing open.
TEST_F(EnglishWindow, FolderDialogAsksInEnglish)
{
    app.click(id::browseButton);
    const e2e::FolderDialog dialog(app);
    ASSERT_TRUE(dialog.found());
    std::wstring prompts;
    for (HWND label : dialog.visibleChildren(L"Static")) prompts += e2e::windowText(label);
    EXPECT_NE(prompts.find(L"Choose the JDK folder:"), std::wstring::npos) << testsupport::brief(prompts);
    EXPECT_TRUE(english(prompts));
    EXPECT_TRUE(dialog.cancel());
}

// A box of the configuration: what is typed, how the box begins, its buttons.
struct BoxCase {
    // Names the case as googletest prints it.
    const char* label;
    std::wstring folder;  // "{jdk}" stands for the ASCII JDK
    // Only a prefix, because several boxes go on with more text after it.
    std::wstring start;
    // The last id is the button that closes the box: Cancel where there are two, OK where there is
    // one.
    std::vector<int> buttons;
};

std::ostream& operator<<(std::ostream& out, const BoxCase& c)
{
    return out << c.label;
}

// Only "a JDK" gets through to writing; the other rows stop with a warning or a question. Each
// "{jdk}" is replaced by the ASCII JDK's home in both the folder and the expected start.
const BoxCase boxCases[] = {
    {"a semicolon", L"C:\\a;b", L"The JDK folder path contains a semicolon (;) or a quotation mark", {IDOK}},
    {"a reference", L"C:\\%USERNAME%\\jdk", L"The JDK folder path contains a pair of percent signs", {IDOK}},
    {"a missing folder", L"C:\\zovrel no such jdk", L"The folder \"C:\\zovrel no such jdk\" does not exist.",
     {IDOK, IDCANCEL}},
    {"a file", L"C:\\windows\\win.ini", L"\"C:\\windows\\win.ini\" is a file, not a JDK folder.", {IDOK, IDCANCEL}},
    {"the JDK's bin folder", L"{jdk}\\bin", L"\"{jdk}\\bin\" is the bin folder of a JDK", {IDOK, IDCANCEL}},
    {"a JDK", L"{jdk}", L"Java is set up: JAVA_HOME, JRE_HOME and PATH are written.", {IDOK}},
};

class EnglishBoxes : public EnglishWindow, public testing::WithParamInterface<BoxCase> {};

TEST_P(EnglishBoxes, SayWhatHappensInEnglish)
{
    const BoxCase& c = GetParam();
    const std::optional<e2e::MessageBoxContent> box =
        configure(e2e::replaced(c.folder, L"{jdk}", ascii.home()), c.buttons.back());
    ASSERT_TRUE(box.has_value()) << "no box";
    // The expected start is substituted the same way as the folder, so "{jdk}\bin" becomes the
    // JDK's own bin path in both.
    EXPECT_TRUE(startsWith(box->text, e2e::replaced(c.start, L"{jdk}", ascii.home()))) << testsupport::brief(box->text);
    EXPECT_TRUE(english(box->text));
    EXPECT_TRUE(english(box->caption));
    EXPECT_EQ(box->buttonIds, c.buttons);
    for (const std::wstring& button : box->buttonTexts) EXPECT_TRUE(english(button));
}

INSTANTIATE_TEST_SUITE_P(Configure, EnglishBoxes, testing::ValuesIn(boxCases));

// A folder that holds only bin\java.exe is what the tool calls a JRE; Cancel goes back without
// setting it up.
TEST_F(EnglishWindow, JreWarnsThatItCannotCompile)
{
    const testsupport::TempFolder jre{L"zovrel english jre"};
    ASSERT_TRUE(jre.writeFile(L"bin\\java.exe"));
    const std::optional<e2e::MessageBoxContent> box = configure(jre.path(), IDCANCEL);
    ASSERT_TRUE(box.has_value());
    EXPECT_NE(box->text.find(L"is a JRE, not a JDK"), std::wstring::npos) << testsupport::brief(box->text);
    EXPECT_NE(box->text.find(L"OK: set up this path anyway; Cancel: go back"), std::wstring::npos);
    EXPECT_TRUE(english(box->text));
}

// A folder with java.exe placed ahead of the Windows folders in the machine PATH makes the tool
// ask whether to move the Java entries before it; No leaves PATH as it is.
TEST_F(EnglishWindow, JavaFirstQuestionNamesTheEarlierJava)
{
    const testsupport::TempFolder shim{L"zovrel english javapath"};
    ASSERT_TRUE(shim.writeFile(L"java.exe"));
    ASSERT_EQ(writeValue(systemEnvironment, L"PATH", StoredValue{REG_EXPAND_SZ, shim.path() + L";" + e2e::windowsPath}),
              ERROR_SUCCESS);
    const std::optional<e2e::MessageBoxContent> question = configure(ascii.home(), IDNO);
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(question->text,
              L"The environment variables are written. A new console will run " + shim.path() +
                  L"\\java.exe: this folder comes before %JAVA_HOME%\\bin in the system PATH."
                  L"\n\nMove %JAVA_HOME%\\bin and %JRE_HOME%\\bin before this folder? The other PATH entries stay as "
                  L"they are; none is removed.\n\nChoose No to leave PATH as it is; you can also remove this folder "
                  L"from the system PATH or move it further down yourself later.");
    EXPECT_EQ(question->buttonIds, (std::vector<int>{IDYES, IDNO}));
}

// The refusal dialog's command links.
constexpr int asAdministrator = 1001;
constexpr int forThisUser = 1002;
constexpr int writeNothing = 1003;

// With machine-scope writes refused, the dialog offers its three ways; choosing the current user
// leads to a result box, which is checked like any other box.
TEST_F(EnglishWindow, RefusalOffersItsThreeWaysInEnglishAndTheResultFollows)
{
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
    app.setText(id::folderEdit, ascii.home());
    app.click(id::configureButton);
    HWND dialog = nullptr;
    e2e::waitUntil([&] {
        // Searches every top-level window of the tool's process, because the dialog is found by
        // its control and not by its title.
        dialog = e2e::findTopLevel(app.processId(), [](HWND w) { return GetDlgItem(w, asAdministrator) != nullptr; });
        return dialog != nullptr;
    });
    ASSERT_NE(dialog, nullptr) << "no dialog with the ways on";
    EXPECT_TRUE(startsWith(e2e::windowText(GetDlgItem(dialog, asAdministrator)), L"Try again as administrator"));
    EXPECT_TRUE(startsWith(e2e::windowText(GetDlgItem(dialog, forThisUser)), L"Set up for the current user only"));
    EXPECT_TRUE(startsWith(e2e::windowText(GetDlgItem(dialog, writeNothing)), L"Do not set up"));
    const std::wstring shown = childTexts(dialog) + e2e::windowText(dialog);
    EXPECT_NE(shown.find(L"Changing the system environment variables needs administrator rights."), std::wstring::npos)
        << testsupport::brief(shown);
    EXPECT_TRUE(english(shown));

    e2e::pressDialogButton(dialog, forThisUser);
    const std::optional<e2e::MessageBoxContent> result = answer(IDOK);
    ASSERT_TRUE(result.has_value()) << "no result";
    EXPECT_TRUE(startsWith(result->text, L"Written to the current user's environment variables.\n\n"))
        << testsupport::brief(result->text);
    EXPECT_TRUE(english(result->text));
}

// Inherits the installed-JDK setup; the window starts when the fixture is constructed, and the
// JDKs are installed only when a test calls install().
class EnglishChooser : public e2e::InstalledJdks {
protected:
    e2e::AppDriver app{englishWindow()};
};

TEST_F(EnglishChooser, ListsTheHomesUnderEnglishWords)
{
    ASSERT_TRUE(app.ready());
    install();
    app.click(id::configureButton);
    // The chooser is recognised as the dialog that carries a control with id 1002.
    HWND chooser = app.waitForDialogWith(1002);
    ASSERT_NE(chooser, nullptr) << "no chooser";
    EXPECT_EQ(e2e::windowText(chooser), L"Choose a JDK");
    EXPECT_EQ(e2e::windowText(GetDlgItem(chooser, IDOK)), L"OK");
    EXPECT_EQ(e2e::windowText(GetDlgItem(chooser, IDCANCEL)), L"Cancel");
    const std::wstring shown = childTexts(chooser);
    EXPECT_NE(shown.find(L"These JDKs and JREs are installed on this computer, newest first."), std::wstring::npos)
        << testsupport::brief(shown);
    EXPECT_TRUE(english(shown));
    e2e::pressDialogButton(chooser, IDCANCEL);
}

// No install() is called here, so nothing is found and the tool shows its close-only box with the
// download offer.
TEST_F(EnglishChooser, NothingInstalledSaysHowToGetAJdk)
{
    ASSERT_TRUE(app.ready());
    app.click(id::configureButton);
    HWND box = app.waitForDialogWith(IDCLOSE);
    ASSERT_NE(box, nullptr);
    const std::wstring shown = childTexts(box);
    EXPECT_NE(shown.find(L"No installed JDK was found on this computer."), std::wstring::npos)
        << testsupport::brief(shown);
    EXPECT_NE(shown.find(L"Download and install a JDK"), std::wstring::npos) << testsupport::brief(shown);
    EXPECT_TRUE(english(shown + e2e::windowText(box)));
    e2e::pressDialogButton(box, IDCLOSE);
}

// The command line: its exit code stays, its words are English.
struct LineCase {
    const char* label;
    // Command-line arguments passed to the tool.
    const wchar_t* arguments;  // "{jdk}" stands for the ASCII JDK
    // The exit code must match the Chinese run's, so that scripts keep working whatever the UI
    // language.
    DWORD exitCode;
    const wchar_t* start;
};

std::ostream& operator<<(std::ostream& out, const LineCase& c)
{
    return out << c.label;
}

// Exit codes as this table fixes them: 0 for help, a configuration and show; 1 for an unknown
// option; 5 for a missing folder without --force; 13 for a dry run; 9 when there is nothing to
// undo.
const LineCase lineCases[] = {
    {"help", L"--help", 0, L"Usage:\n  zovrel-javaenv.exe --java-home <JDK folder>"},
    {"an unknown option", L"--bogus", 1, L"Unknown argument or missing value: --bogus\nUsage:"},
    {"a missing folder", L"--java-home C:\\zovrel-missing", 5, L"The folder \"C:\\zovrel-missing\" does not exist.\n"
                                                              L"No environment variable was written. To set up this "
                                                              L"path anyway, add --force."},
    {"a configuration", L"--java-home \"{jdk}\"", 0,
     L"System environment variables:\nJAVA_HOME: (not set) -> {jdk}\nJRE_HOME: (not set) -> %JAVA_HOME%\n"},
    {"a dry run", L"--java-home \"{jdk}\" --dry-run", 13, L"Dry run: nothing was changed.\n"},
    {"nothing to undo", L"--undo", 9, L"There is no setup to undo."},
    {"show", L"--show", 0, L"System environment variables:\nJAVA_HOME: (not set)\n"},
};

class EnglishLines : public e2e::MachineEnvironmentTest, public testing::WithParamInterface<LineCase> {
protected:
    const testsupport::JdkFolder ascii{L"jdk 17 english"};
};

// exitCode is optional: it is empty when the tool did not end, so it is checked before being
// dereferenced.
TEST_P(EnglishLines, AreEnglishWithTheSameExitCodes)
{
    const LineCase& c = GetParam();
    const e2e::CliResult result = e2e::runRedirected(e2e::replaced(c.arguments, L"{jdk}", ascii.home()));
    ASSERT_TRUE(result.exitCode.has_value());
    EXPECT_EQ(*result.exitCode, c.exitCode);
    const std::wstring& output = result.output;
    EXPECT_TRUE(startsWith(output, e2e::replaced(c.start, L"{jdk}", ascii.home()))) << testsupport::brief(output);
    EXPECT_TRUE(english(output));
}

INSTANTIATE_TEST_SUITE_P(CommandLine, EnglishLines, testing::ValuesIn(lineCases));

// A plain TEST with no machine fixture, since --help reads and writes nothing.
TEST(EnglishHelp, NamesTheLanguageOption)
{
    const e2e::CliResult result = e2e::runRedirected(L"--help");
    EXPECT_NE(result.output.find(L"--lang zh-CN|en"), std::wstring::npos);
}

// --lang zh-CN on an English Windows: the window and the command line in Chinese.
TEST(ChineseOnEnglishWindows, WindowTakesTheLanguageOption)
{
    // Only the arguments are set, so the driver looks for the default title, which the assert
    // message shows to be the Chinese one.
    e2e::StartOptions options;
    options.arguments = L"--lang zh-CN";
    const e2e::AppDriver app(options);
    ASSERT_TRUE(app.ready()) << "no window titled in Chinese";
    EXPECT_EQ(app.text(id::configureButton), L"一键配置java环境");
}

TEST(ChineseOnEnglishWindows, CommandLineTakesTheLanguageOption)
{
    const e2e::CliResult result = e2e::runRedirected(L"--lang zh-CN --bogus");
    // Compared as an optional, so a run that never ended fails instead of reading an empty value.
    EXPECT_EQ(result.exitCode, std::optional<DWORD>(1));
    EXPECT_TRUE(startsWith(result.output, L"无法识别的参数或缺少参数值：--bogus\n用法："))
        << testsupport::brief(result.output);
}

}  // namespace
