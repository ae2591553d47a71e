// The process queries (slots 7 to 10) and their small routines. Command-line
// and executable-path cases run a child process, process_probe.exe, that
// prints what the helper answers inside it.

#include "ProcessQueries.h"
#include "SystemHelper.h"
#include "Unique.h"
#include "tests/support/TempFolder.h"

#include "CaseName.h"
#include "TextConversion.h"
#include "tests/support/ParamPrint.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {


// Returns the folder holding the running test executable, so helper programs placed beside it can
// be found; everything from the last backslash on is dropped.
std::wstring ownFolder()
{
    std::wstring path(MAX_PATH * 4, L'\0');
    // GetModuleFileNameW returns the number of characters it wrote, so the resize trims the spare
    // zeros of the oversized buffer before the folder is cut out.
    path.resize(GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size())));
    return path.substr(0, path.rfind(L'\\'));
}

// ---- routines ----------------------------------------------------------

struct PathCase {
    // Each case gives one path and the answer every path routine is expected to give for it.
    const char* name;
    Text path;
    Text fileName;
    Text fileNameWithoutExtension;
    Text extension;
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << testsupport::brief(c.path);
}

class PathPartsTest : public ::testing::TestWithParam<PathCase> {};

// Leaving out withExtension must behave like passing false, so the default drops the extension.
TEST_P(PathPartsTest, FileNameAndExtension)
{
    const PathCase& testCase = GetParam();
    EXPECT_EQ(fileNameOfPath(testCase.path, true), testCase.fileName);
    EXPECT_EQ(fileNameOfPath(testCase.path, false), testCase.fileNameWithoutExtension);
    EXPECT_EQ(fileNameOfPath(testCase.path), testCase.fileNameWithoutExtension) << "withExtension left out";
    EXPECT_EQ(extensionOfPath(testCase.path), testCase.extension);
}

// The extension is taken only from the last dot of the last component: "archive.tar.gz" gives
// ".gz", a dot in a folder name gives no extension, and a trailing dot yields "." as the extension
// and strips it from the name.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathPartsTest,
    ::testing::Values(
        PathCase{"SetupExe", "D:\\tools\\setup.exe", "setup.exe", "setup", ".exe"},
        PathCase{"DoubleExtension", "C:\\downloads\\archive.tar.gz", "archive.tar.gz", "archive.tar", ".gz"},
        PathCase{"NoDot", "C:\\tools\\README", "README", "README", ""},
        PathCase{"TrailingDot", "C:\\tools\\name.", "name.", "name", "."},
        PathCase{"FolderWithDot", "C:\\my.folder\\file", "file", "file", ""},
        PathCase{"BareName", "notes.txt", "notes.txt", "notes", ".txt"},
        // 工具\说明.txt in code page 936.
        PathCase{"Chinese", "C:\\\xB9\xA4\xBE\xDF\\\xCB\xB5\xC3\xF7.txt", "\xCB\xB5\xC3\xF7.txt", "\xCB\xB5\xC3\xF7",
                 ".txt"},
        // 乗 is 0x81 0x5C: its second byte is a backslash, which must not split it.
        PathCase{"TrailByteIsBackslash", "C:\\dir\\a\x81\x5C.txt", "a\x81\x5C.txt", "a\x81\x5C", ".txt"},
        PathCase{"Empty", "", "", "", ""}),
    unittest::caseName<PathCase>);

// A size-only conversion, with no output buffer and a length of 0, still reports through
// usedDefault whether any character had to be replaced by the default character.
bool isInCodePage936(const std::wstring& text)
{
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, &usedDefault);
    return !usedDefault;
}

// A character the cases below rely on being absent from code page 936.
const std::wstring outsideCodePage = L"\u0E01";  // THAI CHARACTER KO KAI

// Guards the premise of the later "?" cases; the second check shows the routine can also answer
// true, so the first result means something.
TEST(WideToText, TheOutsideCharacterReallyIsOutsideCodePage936)
{
    EXPECT_FALSE(isInCodePage936(outsideCodePage));
    EXPECT_TRUE(isInCodePage936(L"\u4E2D\u6587"));
}

// bytes holds raw UTF-16 code units in memory order, as a caller would hand over a buffer with a
// byte count.
struct WideCase {
    const char* name;
    std::vector<uint8_t> bytes;
    Text expected;
};

void PrintTo(const WideCase& c, std::ostream* out)
{
    *out << c.bytes.size() << " bytes to " << testsupport::brief(c.expected);
}

// Two bytes per code unit and no terminating zero, so the byte count is exactly twice the string
// length.
std::vector<uint8_t> bytesOf(const std::wstring& wide)
{
    const auto* first = reinterpret_cast<const uint8_t*>(wide.data());
    return std::vector<uint8_t>(first, first + wide.size() * 2);
}

// Appends one byte so the count is odd and the last byte cannot form a whole code unit.
std::vector<uint8_t> withOddByte(std::vector<uint8_t> bytes)
{
    bytes.push_back('Z');
    return bytes;
}

class WideToTextTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideToTextTest, Converts)
{
    const WideCase& testCase = GetParam();
    EXPECT_EQ(wideToText(testCase.bytes.data(), testCase.bytes.size()), testCase.expected);
}

// A character outside the code page comes out as "?", a lone trailing byte is dropped, one byte
// converts to nothing, and conversion stops at the first zero unit even though the count covers
// "cd" as well.
INSTANTIATE_TEST_SUITE_P(
    Texts, WideToTextTest,
    ::testing::Values(WideCase{"Empty", {}, ""}, WideCase{"Ascii", bytesOf(L"java"), "java"},
                      WideCase{"Chinese", bytesOf(L"\u4E2D\u6587"), "\xD6\xD0\xCE\xC4"},
                      WideCase{"OutsideCodePage", bytesOf(L"a" + outsideCodePage + L"b"), "a?b"},
                      WideCase{"TrailingOddByteIgnored", withOddByte(bytesOf(L"ab")), "ab"},
                      WideCase{"SingleByteIsNothing", {'A'}, ""},
                      WideCase{"EndsAtZeroUnit", bytesOf(std::wstring(L"ab\0cd", 5)), "ab"}),
    unittest::caseName<WideCase>);

// ---- queries in this process --------------------------------------------

class ProcessQueryTest : public ::testing::Test {
protected:
    // Each test gets its own helper, created when the fixture is built.
    SystemHelperPtr helper = SystemHelper::create();
};

// Unlike fileNameOfPath, getModulePath with false or with no argument is expected to keep the
// ".exe".
TEST_F(ProcessQueryTest, ModulePathOfThisProcess)
{
    std::wstring ownPath(MAX_PATH, L'\0');
    ownPath.resize(GetModuleFileNameW(nullptr, &ownPath[0], MAX_PATH));
    EXPECT_EQ(helper->getModulePath(true), toText(ownPath));
    EXPECT_EQ(helper->getModulePath(false), "unit_tests.exe");
    EXPECT_EQ(helper->getModulePath(), "unit_tests.exe");
}

// Puts the current directory back as it was.
class CurrentDirectoryTest : public ProcessQueryTest {
protected:
    void SetUp() override
    {
        // Asked with no buffer, GetCurrentDirectoryW returns the size including the terminating
        // zero. The second call returns the length without it, so the resize removes that zero
        // before the string is used with c_str.
        saved_.resize(GetCurrentDirectoryW(0, nullptr));
        saved_.resize(GetCurrentDirectoryW(static_cast<DWORD>(saved_.size()), &saved_[0]));
    }
    // Restores the directory even when the test failed after changing it.
    void TearDown() override { SetCurrentDirectoryW(saved_.c_str()); }

private:
    std::wstring saved_;
};

TEST_F(CurrentDirectoryTest, ChineseFolder)
{
    const testsupport::TempFolder folder(L"zovrel \u5F53\u524D\u76EE\u5F55");
    ASSERT_TRUE(SetCurrentDirectoryW(folder.path().c_str()));
    EXPECT_EQ(helper->getCurrentDirectory(), toText(folder.path()));
}

// A folder of 255 bytes or more does not fit the 255-byte buffer and is
// returned whole. (Windows keeps a current directory under MAX_PATH, so the
// case is a folder of 257 bytes.)
TEST_F(CurrentDirectoryTest, FolderLongerThanTheBuffer)
{
    // The root and the folder name are ASCII, so characters and bytes count the same. With a root
    // of 40 characters, the new folder name is 257 - 40 - 1 = 216 letters, and the 1 is the
    // backslash between them.
    const testsupport::TempFolder root(L"zovrel long cwd");
    const size_t wanted = 257;
    ASSERT_LT(root.path().size() + 1, wanted);
    const std::wstring longFolder = root.makeFolder(std::wstring(wanted - root.path().size() - 1, L'd'));
    // Confirms the converted path really is 257 bytes, the length the test depends on.
    ASSERT_EQ(toText(longFolder).size(), wanted);
    ASSERT_TRUE(SetCurrentDirectoryW(longFolder.c_str())) << GetLastError();
    EXPECT_EQ(helper->getCurrentDirectory(), toText(longFolder));
}

// Puts COMSPEC back as it was (set, empty or absent).
class ComSpecTest : public ProcessQueryTest {
protected:
    void SetUp() override
    {
        // An absent variable and a failed call can both return 0. Clearing the last error first
        // makes ERROR_ENVVAR_NOT_FOUND mean "absent". An empty variable returns 1 for its
        // terminator and is saved as an empty string.
        SetLastError(ERROR_SUCCESS);
        const DWORD size = GetEnvironmentVariableW(L"COMSPEC", nullptr, 0);
        if (size == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return;
        std::wstring value(size, L'\0');
        // With a fitting buffer the call returns the length without the terminator, so the resize
        // drops it.
        value.resize(GetEnvironmentVariableW(L"COMSPEC", &value[0], size));
        saved_ = value;
    }
    // Passing nullptr deletes COMSPEC, which puts back the absent state, while a saved empty
    // string sets it to empty.
    void TearDown() override { SetEnvironmentVariableW(L"COMSPEC", saved_ ? saved_->c_str() : nullptr); }

private:
    std::optional<std::wstring> saved_;
};

struct ComSpecCase {
    const char* name;
    std::optional<std::wstring> value;  // nothing: not set
    Text expected;
};

void PrintTo(const ComSpecCase& c, std::ostream* out)
{
    *out << "COMSPEC " << testsupport::brief(c.value);
}

class ComSpecCasesTest : public ComSpecTest, public ::testing::WithParamInterface<ComSpecCase> {};

TEST_P(ComSpecCasesTest, ReadsTheProcessEnvironment)
{
    const ComSpecCase& testCase = GetParam();
    // nullptr removes the variable for the NotSet case, and an empty std::wstring sets it to an
    // empty value.
    ASSERT_TRUE(SetEnvironmentVariableW(L"COMSPEC", testCase.value ? testCase.value->c_str() : nullptr));
    EXPECT_EQ(helper->getComSpec(), testCase.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ComSpecCasesTest,
    ::testing::Values(ComSpecCase{"Set", std::wstring(L"C:\\windows\\system32\\cmd.exe"), "C:\\windows\\system32\\cmd.exe"},
                      ComSpecCase{"NotSet", std::nullopt, ""}, ComSpecCase{"Empty", std::wstring(), ""},
                      ComSpecCase{"Chinese", std::wstring(L"C:\\\u5DE5\u5177\\cmd.exe"), "C:\\\xB9\xA4\xBE\xDF\\cmd.exe"},
                      // Longer than the 256-byte buffer: returned whole.
                      ComSpecCase{"Long", std::wstring(300, L'c'), Text(300, 'c')}),
    unittest::caseName<ComSpecCase>);

// ---- queries in a child process -----------------------------------------

struct ProbeAnswer {
    // ran only says the probe was started; count and listSize stay at -1 unless an "args" line
    // arrives, so a missing line cannot pass for zero arguments.
    bool ran = false;
    Text module;
    Text name;
    int count = -1;
    int listSize = -1;
    TextList args;
};

// Every two hex digits make one byte, so "4142" gives "AB". An odd digit at the end, such as a
// carriage return left on a line, is skipped, and std::stoi throws on a pair that is not hex.
Text fromHex(const std::string& hex)
{
    Text bytes;
    for (size_t index = 0; index + 1 < hex.size(); index += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(index, 2), nullptr, 16));
    }
    return bytes;
}

// Each line is a key, one space and a hex or numeric payload. A line with no space is all key with
// an empty rest, and unknown keys are ignored. "arg" lines append in order, and "args" carries two
// numbers: the count and then the list size.
ProbeAnswer parseProbeOutput(const std::string& output)
{
    ProbeAnswer answer;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string key = line.substr(0, line.find(' '));
        const std::string rest = line.size() > key.size() ? line.substr(key.size() + 1) : std::string();
        if (key == "module") answer.module = fromHex(rest);
        if (key == "name") answer.name = fromHex(rest);
        if (key == "arg") answer.args.push_back(fromHex(rest));
        if (key == "args") std::istringstream(rest) >> answer.count >> answer.listSize;
    }
    return answer;
}

// Runs `program` with the command line `"program" arguments` and collects
// what it printed.
ProbeAnswer runProbe(const std::wstring& program, const std::wstring& arguments)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    UniqueHandleKernel readEnd;
    UniqueHandleKernel writeEnd;
    if (!CreatePipe(readEnd.put(), writeEnd.put(), &inheritable, 0)) return {};
    // Only the write end may pass to the child; if the child inherited the read end, the pipe
    // would keep a reader the test does not control.
    SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);

    // CreateProcessW may write into the command-line buffer, so it is passed as a mutable
    // std::wstring rather than a literal.
    std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = writeEnd.get();
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &started)) {
        ADD_FAILURE() << "could not start the probe: error " << GetLastError();
        return {};
    }
    // These take ownership so both handles close on every return path.
    const UniqueHandleKernel process(started.hProcess);
    const UniqueHandleKernel thread(started.hThread);
    // Closes this process's copy of the write end, so the child and what it starts are its only
    // holders.
    writeEnd.reset();

    // Read while the probe runs, and what is left once it ended. Reading until
    // the pipe closes would wait for every holder of its write end, and a
    // Wine service the probe happens to start (on a loaded machine, now and
    // then) inherits it and lives on.
    std::string output;
    // Gives up after 30 seconds. Each round waits up to 20 ms and then drains whatever bytes are
    // available; the round in which the process is seen ended still drains once more, so late
    // output is kept.
    const DWORD deadline = GetTickCount() + 30000;
    for (bool ended = false; !ended && GetTickCount() < deadline;) {
        ended = WaitForSingleObject(process.get(), 20) == WAIT_OBJECT_0;
        DWORD available = 0;
        while (PeekNamedPipe(readEnd.get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            char chunk[512];
            DWORD read = 0;
            // ReadFile is only called when PeekNamedPipe reported available bytes, so it never
            // blocks on an empty pipe.
            if (!ReadFile(readEnd.get(), chunk, sizeof chunk, &read, nullptr) || read == 0) break;
            output.append(chunk, read);
        }
    }
    ProbeAnswer answer = parseProbeOutput(output);
    // Set even if the deadline passed, because the count and listSize checks then catch a silent
    // probe.
    answer.ran = true;
    return answer;
}

std::wstring probePath()
{
    return ownFolder() + L"\\process_probe.exe";
}

struct CommandLineCase {
    const char* name;
    std::wstring arguments;
    TextList expected;
};

void PrintTo(const CommandLineCase& c, std::ostream* out)
{
    *out << testsupport::brief(c.arguments) << " gives " << c.expected.size() << " arguments";
}

class CommandLineArgsTest : public ::testing::TestWithParam<CommandLineCase> {};

// The probe's list held two texts before the call: they must be gone.
TEST_P(CommandLineArgsTest, ListIsReplacedByTheArguments)
{
    const CommandLineCase& testCase = GetParam();
    const ProbeAnswer answer = runProbe(probePath(), testCase.arguments);
    ASSERT_TRUE(answer.ran);
    EXPECT_EQ(answer.count, static_cast<int>(testCase.expected.size()));
    EXPECT_EQ(answer.listSize, static_cast<int>(testCase.expected.size()));
    EXPECT_EQ(answer.args, testCase.expected);
}

// "" as the third argument yields an empty text rather than nothing, and a character outside the
// code page becomes "?" within its argument.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, CommandLineArgsTest,
    ::testing::Values(
        CommandLineCase{"None", L"", {}}, CommandLineCase{"Plain", L"one two", {"one", "two"}},
        CommandLineCase{"Quoted", L"\"with space\" x", {"with space", "x"}},
        CommandLineCase{"EmptyQuotesThird", L"a b \"\"", {"a", "b", ""}},
        CommandLineCase{"Chinese", L"\u4E2D\u6587 \"\u5DE5\u5177 x\"", {"\xD6\xD0\xCE\xC4", "\xB9\xA4\xBE\xDF x"}},
        CommandLineCase{"OutsideCodePage", L"a" + outsideCodePage + L"b", {"a?b"}}),
    unittest::caseName<CommandLineCase>);

// Copies the probe under `fileName` into `folder` and runs it there.
ProbeAnswer runProbeCopy(const std::wstring& folder, const std::wstring& fileName)
{
    const std::wstring copy = folder + L"\\" + fileName;
    // FALSE lets the copy overwrite a file already at that path.
    if (!CopyFileW(probePath().c_str(), copy.c_str(), FALSE)) {
        ADD_FAILURE() << "could not copy the probe: error " << GetLastError();
        return {};
    }
    return runProbe(copy, L"");
}

TEST(ModulePathInChild, ChineseFolderAndName)
{
    const testsupport::TempFolder root(L"zovrel \u5DE5\u5177");
    const std::wstring folder = root.makeFolder(L"\u4E2D\u6587 \u76EE\u5F55");
    ASSERT_FALSE(folder.empty());
    const ProbeAnswer answer = runProbeCopy(folder, L"\u63A2\u9488.exe");
    ASSERT_TRUE(answer.ran);
    EXPECT_EQ(answer.module, toText(folder + L"\\\u63A2\u9488.exe"));
    EXPECT_EQ(answer.name, "\xCC\xBD\xD5\xEB.exe");
}

// A path over 255 bytes comes back cut to fit the 256-byte buffer, and the
// file name is taken from the cut path. (Windows starts no program from a
// path of MAX_PATH or more, so the case is a path of 259 bytes.)
TEST(ModulePathInChild, PathLongerThanTheBufferIsCut)
{
    const testsupport::TempFolder root(L"zovrel long module");
    const std::wstring fileName = L"probe.exe";
    // The 2 covers the two backslashes, root to folder and folder to file. With a 40-character
    // root, the folder name is 259 - 40 - 9 - 2 = 208 letters, and the full path is 40 + 1 + 208 +
    // 1 + 9 = 259.
    const size_t wanted = 259;
    ASSERT_LT(root.path().size() + fileName.size() + 2, wanted);
    const std::wstring folder =
        root.makeFolder(std::wstring(wanted - root.path().size() - fileName.size() - 2, L'm'));
    ASSERT_FALSE(folder.empty());
    const Text fullPath = toText(folder + L"\\" + fileName);
    ASSERT_EQ(fullPath.size(), wanted);
    const ProbeAnswer answer = runProbeCopy(folder, fileName);
    ASSERT_TRUE(answer.ran);
    // Cutting at 255 bytes removes the last 4 characters ".exe"; the last backslash of the cut
    // path sits right before "probe", so the expected name is "probe".
    const Text cut = fullPath.substr(0, 255);
    EXPECT_EQ(answer.module, cut);
    EXPECT_EQ(answer.name, cut.substr(cut.rfind('\\') + 1));
}

}  // namespace
