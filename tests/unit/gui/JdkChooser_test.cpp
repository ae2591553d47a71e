// The chooser's fallback where task dialogs are missing: which home it
// offers, in what words, and what OK and Cancel in its box give back.

#include "JdkChooser.h"
#include "tests/unit/CaseName.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// Tests the chooser's fallback through three calls. offeredHome picks one home and words the
// question for it, preselectedHome picks the home Enter keeps, and offerOneHome shows that
// question in a message box and returns the folder or nothing. Homes are built here with a fixed
// vendor and x64, and current() marks one as named by the machine's JAVA_HOME. Since offerOneHome
// blocks until its box closes, a BoxAnswerer created first finds the box from a worker thread,
// records its caption and text, and clicks the chosen button.
JavaHome homeOf(const wchar_t* folder, JavaKind kind, const wchar_t* version, bool perUser = false)
{
    JavaHome home;
    home.folder = folder;
    home.kind = kind;
    home.release.version = version;
    home.release.vendor = L"Eclipse Adoptium";
    home.release.arch = JavaArch::x64;
    home.perUser = perUser;
    return home;
}

const JavaHome userJdk22 = homeOf(L"C:\\Users\\me\\.jdks\\jdk-22", JavaKind::jdk, L"22", true);
const JavaHome jre21 = homeOf(L"C:\\Java\\jre-21", JavaKind::jre, L"21.0.2");
const JavaHome jdk17 = homeOf(L"C:\\Java\\jdk-17", JavaKind::jdk, L"17.0.10");
const JavaHome jdk8 = homeOf(L"C:\\Java\\jdk1.8.0_392", JavaKind::jdk, L"1.8.0_392");

// The line for the home shows version, vendor and arch in parentheses, then two spaces and the
// folder. The parameterised test relies on those two spaces to find the folder.
const std::wstring jdk17Question =
    L"要配置在本机找到的这个 JDK 文件夹吗？\n\nJDK 17.0.10（Eclipse Adoptium，x64）  C:\\Java\\jdk-17\n\n"
    L"确定：配置该文件夹；取消：不写入任何环境变量。";

struct OfferCase {
    const char* name;
    std::vector<JavaHome> homes;
    std::wstring folder;
};

// The same home the chooser preselects, and when it would preselect none, the first.
const OfferCase offerCases[] = {
    {"FirstMachineJdkPastAPerUserJdkAndAJre", {userJdk22, jre21, jdk17, jdk8}, jdk17.folder},
    {"OnlyJresGiveTheFirst", {jre21, homeOf(L"C:\\Java\\jre8", JavaKind::jre, L"1.8.0_392")}, jre21.folder},
    {"OnlyAPerUserJdkGivesIt", {userJdk22}, userJdk22.folder},
};

// CTest names a case after what googletest prints for it: the name alone.
std::ostream& operator<<(std::ostream& out, const OfferCase& c)
{
    return out << c.name;
}

class OfferedHomeTest : public testing::TestWithParam<OfferCase> {};

TEST_P(OfferedHomeTest, IsThePreselectedHomeAndNamesIt)
{
    const OfferedHome offered = offeredHome(GetParam().homes);
    EXPECT_EQ(offered.folder, GetParam().folder);
    // Searching for two spaces plus the folder makes sure the folder appears in the home's line
    // itself, and not only inside some other text.
    EXPECT_NE(offered.question.find(L"  " + GetParam().folder), std::wstring::npos) << offered.question;
}

INSTANTIATE_TEST_SUITE_P(Homes, OfferedHomeTest, testing::ValuesIn(offerCases), unittest::caseName<OfferCase>);

TEST(OfferedHome, QuestionDescribesTheHomeAndWhatEachButtonDoes)
{
    // jre21 comes first, yet the question is about jdk17, because a JRE is passed over when a JDK
    // is present.
    EXPECT_EQ(offeredHome({jre21, jdk17}).question, jdk17Question);
}

JavaHome current(JavaHome home)
{
    // The OR adds the machine JAVA_HOME mark and keeps any sources the home already had.
    home.sources |= javasource::machineJavaHome;
    return home;
}

struct PreselectCase {
    const char* name;
    std::vector<JavaHome> homes;
    const wchar_t* folder;  // nullptr: none preselected
};

std::ostream& operator<<(std::ostream& out, const PreselectCase& c)
{
    return out << c.name;
}

// Enter must keep what works: the JDK JAVA_HOME names now, else the first JDK
// the machine can use; a JRE never.
const PreselectCase preselectCases[] = {
    {"TheCurrentJdkOverANewerOne", {userJdk22, jre21, jdk17, current(jdk8)}, jdk8.folder.c_str()},
    {"NotACurrentJre", {userJdk22, current(jre21), jdk17, jdk8}, jdk17.folder.c_str()},
    {"NotACurrentPerUserJdk", {current(userJdk22), jre21, jdk17, jdk8}, jdk17.folder.c_str()},
    {"WithoutACurrentTheFirstMachineJdk", {userJdk22, jre21, jdk17, jdk8}, jdk17.folder.c_str()},
    {"NoneAmongJresAlone", {current(jre21), homeOf(L"C:\\Java\\jre8", JavaKind::jre, L"1.8.0_392")}, nullptr},
};

class Preselection : public testing::TestWithParam<PreselectCase> {};

TEST_P(Preselection, KeepsTheCurrentJdkAndNeverAJre)
{
    const JavaHome* preselected = preselectedHome(GetParam().homes);
    // A case with a null folder expects no preselection and stops here, so nothing below
    // dereferences a null folder.
    if (!GetParam().folder) {
        EXPECT_EQ(preselected, nullptr);
        return;
    }
    // ASSERT rather than EXPECT ends the test before a null preselected would be dereferenced.
    ASSERT_NE(preselected, nullptr);
    EXPECT_EQ(preselected->folder, GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Homes, Preselection, testing::ValuesIn(preselectCases), unittest::caseName<PreselectCase>);

// Answers the first message box the calling thread shows, from a thread of
// its own, and remembers what the box said.
class BoxAnswerer {
public:
    // owner_ is declared before worker_, so it is set before the worker thread starts reading it.
    // It must be the test thread's id, because that thread is the one that shows the box.
    explicit BoxAnswerer(int button) : owner_(GetCurrentThreadId()), worker_([this, button] { answer(button); }) {}
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;
    // Joining here keeps a still-joinable std::thread from being destroyed, which would end the
    // program.
    ~BoxAnswerer() { finish(); }

    void finish()
    {
        // The test calls this before it reads the fields below. The join makes the worker's writes
        // to them visible.
        if (worker_.joinable()) worker_.join();
    }

    bool sawBox = false;
    std::wstring caption;
    std::wstring text;

private:
    static BOOL CALLBACK findBox(HWND window, LPARAM found)
    {
        // A window without a child of ID 0xFFFF is skipped. The first one that has such a child is
        // stored, and FALSE stops the enumeration.
        if (!GetDlgItem(window, 0xFFFF)) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }

    static std::wstring textOf(HWND window)
    {
        // The buffer is zeroed, so a failed read gives an empty text, and text longer than 1023
        // characters is cut off.
        wchar_t buffer[1024] = {};
        GetWindowTextW(window, buffer, static_cast<int>(std::size(buffer)));
        return buffer;
    }

    void answer(int button)
    {
        HWND box = nullptr;
        // Polls up to 200 times, 50 ms apart, which is about 10 seconds in all. If no box turns
        // up, sawBox stays false.
        for (int tries = 0; tries < 200 && !box; ++tries) {
            EnumThreadWindows(owner_, findBox, reinterpret_cast<LPARAM>(&box));
            if (!box) Sleep(50);
        }
        if (!box) return;
        sawBox = true;
        caption = textOf(box);
        text = textOf(GetDlgItem(box, 0xFFFF));
        // Posting the click, rather than sending it, leaves the message for the box's own thread
        // to handle in its modal loop.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    }

    DWORD owner_;
    std::thread worker_;
};

struct AnswerCase {
    const char* name;
    int button;
    std::optional<std::wstring> chosen;
};

const AnswerCase answerCases[] = {
    {"OkConfiguresTheOfferedHome", IDOK, jdk17.folder},
    {"CancelWritesNothing", IDCANCEL, std::nullopt},
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c)
{
    return out << c.name;
}

class OneHomeBox : public testing::TestWithParam<AnswerCase> {};

TEST_P(OneHomeBox, AsksWithTheQuestionAndGivesBackTheAnswer)
{
    // Created before the call because offerOneHome does not return until its box is answered.
    BoxAnswerer answerer(GetParam().button);

    const std::optional<std::wstring> chosen = offerOneHome({userJdk22, jre21, jdk17, jdk8});

    answerer.finish();
    ASSERT_TRUE(answerer.sawBox) << "no message box came";
    EXPECT_EQ(answerer.caption, L"选择JDK");
    EXPECT_EQ(answerer.text, jdk17Question);
    EXPECT_EQ(chosen, GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Answers, OneHomeBox, testing::ValuesIn(answerCases), unittest::caseName<AnswerCase>);

}  // namespace
