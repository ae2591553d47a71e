// Checks of the folder text made before a click writes anything.

#include "FolderInput.h"
#include "FolderPaths.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>

namespace {

// One row: the typed text and the problem checkFolderInput must report for it.
struct InputCase {
    const char* label;
    const wchar_t* text;
    FolderInputProblem expected;
};

std::ostream& operator<<(std::ostream& out, const InputCase& c)
{
    return out << c.label;
}

// Only blanks count as blank, including full-width and no-break spaces. A semicolon or a double
// quote gives separator, and a % pair around a name gives reference. A single %, or two side by
// side with no name between, is no problem. Blanks around a real folder are accepted.
const InputCase inputCases[] = {
    {"empty", L"", FolderInputProblem::blank},
    {"spaces", L"   ", FolderInputProblem::blank},
    {"tabs and line breaks", L"\t \r\n", FolderInputProblem::blank},
    {"full-width space", L"\u3000\u3000", FolderInputProblem::blank},
    {"no-break space", L"\u00A0", FolderInputProblem::blank},
    {"plain folder", L"C:\\Program Files\\Java\\jdk1.8.0_202", FolderInputProblem::none},
    {"folder with blanks around it", L"  C:\\jdk  ", FolderInputProblem::none},
    {"Chinese folder", L"D:\\软件\\Java 开发", FolderInputProblem::none},
    // Written in UTF-16, so characters outside code page 936 are fine.
    {"Hangul, Thai and an emoji", L"C:\\자바\\\u0E44\u0E17\u0E22\\jdk\U0001F600", FolderInputProblem::none},
    {"semicolon", L"C:\\a;b\\jdk", FolderInputProblem::separator},
    {"cmd's trailing-backslash trap", L"C:\\jdk\"", FolderInputProblem::separator},
    {"reference pair", L"C:\\%USERNAME%\\jdk", FolderInputProblem::reference},
    {"one percent sign", L"C:\\100%\\jdk", FolderInputProblem::none},
    {"two percent signs side by side", L"C:\\a%%b\\jdk", FolderInputProblem::none},
};

class FolderInputCheck : public testing::TestWithParam<InputCase> {};

TEST_P(FolderInputCheck, ClassifiesTheText)
{
    EXPECT_EQ(checkFolderInput(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FolderInputCheck, testing::ValuesIn(inputCases));

struct PastedCase {
    const char* label;
    const wchar_t* pasted;
    const wchar_t* cleaned;
};

std::ostream& operator<<(std::ostream& out, const PastedCase& c)
{
    return out << c.label;
}

// Blanks around the text go first, including a full-width space. Then one pair of quotes that
// encloses all of it goes, then the blanks inside. A quote with no partner stays, and quotes
// around only blanks leave an empty string.
const PastedCase pastedCases[] = {
    {"as typed", L"C:\\jdk", L"C:\\jdk"},
    {"blanks around it", L" \tC:\\jdk\u3000 ", L"C:\\jdk"},
    {"Explorer's copy as path", L"\"C:\\Program Files\\jdk\"", L"C:\\Program Files\\jdk"},
    {"quotes with blanks outside and inside", L"  \" C:\\jdk \"  ", L"C:\\jdk"},
    {"only one pair of quotes goes", L"\"\"C:\\jdk\"\"", L"\"C:\\jdk\""},
    {"an opening quote alone stays", L"\"C:\\jdk", L"\"C:\\jdk"},
    {"quotes around nothing", L"\"  \"", L""},
    {"one quote alone", L"\"", L"\""},
};

class PastedFolder : public testing::TestWithParam<PastedCase> {};

TEST_P(PastedFolder, DropsBlanksAndOnePairOfQuotes)
{
    EXPECT_EQ(pastedFolderInput(GetParam().pasted), GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(Table, PastedFolder, testing::ValuesIn(pastedCases));

TEST(TrailingBackslash, OneGoesExceptADriveRoots)
{
    EXPECT_EQ(withoutTrailingBackslash(L"C:\\jdk\\"), L"C:\\jdk");
    // Only one backslash goes per call.
    EXPECT_EQ(withoutTrailingBackslash(L"C:\\jdk\\\\"), L"C:\\jdk\\") << "only one";
    EXPECT_EQ(withoutTrailingBackslash(L"C:\\jdk"), L"C:\\jdk");
    // A drive root keeps its backslash, and empty text stays empty.
    EXPECT_EQ(withoutTrailingBackslash(L"C:\\"), L"C:\\");
    EXPECT_EQ(withoutTrailingBackslash(L""), L"");
}

// Relative folders are anchored at the current directory, set here to a
// known folder so the expectation does not repeat the code.
TEST(AbsoluteFolder, KeepsAbsoluteFoldersAndAnchorsRelativeOnes)
{
    const testsupport::TempFolder root;
    const std::wstring inner = root.makeFolder(L"inner");
    ASSERT_FALSE(inner.empty());
    // The current directory is saved here and set back at the end, so other tests run from where
    // they started.
    wchar_t saved[MAX_PATH] = {};
    ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, saved), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(inner.c_str()));

    EXPECT_EQ(absoluteFolderInput(L"C:\\Program Files\\jdk"), L"C:\\Program Files\\jdk");
    EXPECT_EQ(absoluteFolderInput(L"\\\\server\\share\\jdk"), L"\\\\server\\share\\jdk");
    // A bare name is joined to the current directory, here inner.
    EXPECT_EQ(absoluteFolderInput(L"jdk-17"), inner + L"\\jdk-17");
    // Dot-dot is resolved, so the result is root's own jdk, not inner\..\jdk.
    EXPECT_EQ(absoluteFolderInput(L"..\\jdk"), root.path() + L"\\jdk");

    SetCurrentDirectoryW(saved);
}

}  // namespace
