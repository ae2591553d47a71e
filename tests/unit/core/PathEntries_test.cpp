// Planning of the machine PATH: which Java entries a click appends.

#include "PathEntries.h"
#include "tests/support/ParamPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One table row: a PATH value before planning, the exact value withJavaEntries must return for it,
// and a label that names the row in test output.
struct PathCase {
    const char* label;
    const wchar_t* oldPath;
    const wchar_t* expected;
};

// GoogleTest prints a parameter through this operator, so a failing row is reported by its label
// and not by its raw wide strings.
std::ostream& operator<<(std::ostream& out, const PathCase& c)
{
    return out << c.label;
}

// When both entries are already present, in any spelling samePathEntry accepts, the expected value
// equals the old one byte for byte. Otherwise each missing entry is appended after one separator,
// the JDK entry before the JRE entry. A trailing separator is reused, not doubled:
// "%SystemRoot%\\system32;" becomes "%SystemRoot%\\system32;%JAVA_HOME%\\bin;%JRE_HOME%\\bin",
// with no empty entry between them.
const PathCase pathCases[] = {
    {"plain old value gets both entries",
     L"%SystemRoot%\\system32;%SystemRoot%",
     L"%SystemRoot%\\system32;%SystemRoot%;%JAVA_HOME%\\bin;%JRE_HOME%\\bin"},
    {"a trailing separator gives no empty entry",
     L"%SystemRoot%\\system32;",
     L"%SystemRoot%\\system32;%JAVA_HOME%\\bin;%JRE_HOME%\\bin"},
    {"both present already",
     L"C:\\x;%JAVA_HOME%\\bin;%JRE_HOME%\\bin",
     L"C:\\x;%JAVA_HOME%\\bin;%JRE_HOME%\\bin"},
    {"both present in another case and order",
     L"%jre_home%\\BIN;C:\\x;%Java_Home%\\Bin",
     L"%jre_home%\\BIN;C:\\x;%Java_Home%\\Bin"},
    {"present with trailing backslash and blanks",
     L"C:\\x; %JAVA_HOME%\\bin\\ ;\t%JRE_HOME%\\bin\\",
     L"C:\\x; %JAVA_HOME%\\bin\\ ;\t%JRE_HOME%\\bin\\"},
    {"only the JDK entry present",
     L"%JAVA_HOME%\\bin;C:\\x",
     L"%JAVA_HOME%\\bin;C:\\x;%JRE_HOME%\\bin"},
    {"only the JRE entry present",
     L"C:\\x;%JRE_HOME%\\bin",
     L"C:\\x;%JRE_HOME%\\bin;%JAVA_HOME%\\bin"},
    {"expanded form does not count",
     L"C:\\jdk\\bin;C:\\jdk\\jre\\bin",
     L"C:\\jdk\\bin;C:\\jdk\\jre\\bin;%JAVA_HOME%\\bin;%JRE_HOME%\\bin"},
    {"reference inside a longer entry does not count",
     L"%JAVA_HOME%\\bin\\server;X%JRE_HOME%\\bin",
     L"%JAVA_HOME%\\bin\\server;X%JRE_HOME%\\bin;%JAVA_HOME%\\bin;%JRE_HOME%\\bin"},
    {"two trailing backslashes are a different entry",
     L"%JAVA_HOME%\\bin\\\\;%JRE_HOME%\\bin",
     L"%JAVA_HOME%\\bin\\\\;%JRE_HOME%\\bin;%JAVA_HOME%\\bin"},
    {"entry as the whole value",
     L"%JAVA_HOME%\\bin",
     L"%JAVA_HOME%\\bin;%JRE_HOME%\\bin"},
    // Thai, Hangul, a character outside the BMP and a combining accent: none
    // of them is in code page 936.
    {"entries in any script stay untouched",
     L"C:\\\u0E44\u0E17\u0E22;C:\\\uD55C\\;D:\\\U0001F600\\e\u0301",
     L"C:\\\u0E44\u0E17\u0E22;C:\\\uD55C\\;D:\\\U0001F600\\e\u0301;%JAVA_HOME%\\bin;%JRE_HOME%\\bin"},
    {"quoted entries count as present",
     L"\"%JAVA_HOME%\\bin\";\"%JRE_HOME%\\bin\\\"",
     L"\"%JAVA_HOME%\\bin\";\"%JRE_HOME%\\bin\\\""},
};

class JavaPathEntries : public testing::TestWithParam<PathCase> {};

// The comparison is exact, so every entry the planner leaves alone must come back unchanged,
// including its blanks, quotes and trailing backslashes.
TEST_P(JavaPathEntries, AppendsOnlyWhatIsMissing)
{
    EXPECT_EQ(withJavaEntries(GetParam().oldPath), GetParam().expected);
}

// Feeding a result back in must change nothing. This holds for every row, including those whose
// entries were already present in another case or with quotes.
TEST_P(JavaPathEntries, AppendingTwiceChangesNothingMore)
{
    const std::wstring once = withJavaEntries(GetParam().oldPath);
    EXPECT_EQ(withJavaEntries(once), once);
    // Ties the two functions together: after one append, missingJavaEntries must report nothing,
    // so both must agree on what counts as present.
    EXPECT_TRUE(missingJavaEntries(once).empty());
}

// Creates one test per row of pathCases for each of the two tests above.
INSTANTIATE_TEST_SUITE_P(Table, JavaPathEntries, testing::ValuesIn(pathCases));

TEST(JavaPathEntries, MissingEntriesComeInAppendOrder)
{
    // The extra parentheses keep the comma inside the braced vector from splitting the macro's
    // arguments. The order is the order in which withJavaEntries appends.
    EXPECT_EQ(missingJavaEntries(L"C:\\x"), (std::vector<std::wstring>{javaBinEntry, jreBinEntry}));
    EXPECT_EQ(missingJavaEntries(L"%JAVA_HOME%\\bin"), std::vector<std::wstring>{jreBinEntry});
    EXPECT_EQ(missingJavaEntries(L"%JRE_HOME%\\bin"), std::vector<std::wstring>{javaBinEntry});
}

// Two PATH entries and whether samePathEntry should treat them as the same folder.
struct EntryCase {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
};

// GoogleTest's printing hook for this parameter: it shows both entries and the expected verdict,
// so a failure reads as a sentence.
void PrintTo(const EntryCase& c, std::ostream* out)
{
    *out << testsupport::brief(c.a) << (c.same ? " is " : " is not ") << testsupport::brief(c.b);
}

class PathEntryComparison : public testing::TestWithParam<EntryCase> {};

TEST_P(PathEntryComparison, ComparesWholeNormalisedEntries)
{
    EXPECT_EQ(samePathEntry(GetParam().a, GetParam().b), GetParam().same) << testsupport::brief(GetParam().a) << " vs " << testsupport::brief(GetParam().b);
    // The same row with the arguments swapped must give the same answer.
    EXPECT_EQ(samePathEntry(GetParam().b, GetParam().a), GetParam().same) << "not symmetric";
}

// The equal pairs differ only in letter case, in blanks at either end, in one trailing backslash,
// or in surrounding quotes. The unequal pairs differ by a blank inside the entry, a forward slash,
// an expanded folder or an extra path part. "\\" equals "" because dropping the trailing backslash
// leaves an empty entry, while an empty entry never matches a non-empty one.
INSTANTIATE_TEST_SUITE_P(Table, PathEntryComparison,
                         testing::Values(EntryCase{L"%JAVA_HOME%\\bin", L"%java_home%\\BIN", true},
                                         EntryCase{L"  %JAVA_HOME%\\bin\t", L"%JAVA_HOME%\\bin", true},
                                         EntryCase{L"%JAVA_HOME%\\bin\\", L"%JAVA_HOME%\\bin", true},
                                         EntryCase{L"%JAVA_HOME%\\bin \\", L"%JAVA_HOME%\\bin", false},
                                         EntryCase{L"%JAVA_HOME% \\bin", L"%JAVA_HOME%\\bin", false},
                                         EntryCase{L"%JAVA_HOME%/bin", L"%JAVA_HOME%\\bin", false},
                                         EntryCase{L"C:\\jdk\\bin", L"%JAVA_HOME%\\bin", false},
                                         EntryCase{L"", L"%JAVA_HOME%\\bin", false},
                                         EntryCase{L"\\", L"", true},
                                         // cmd reads a quoted entry as the folder inside the quotes.
                                         EntryCase{L"\"%JAVA_HOME%\\bin\"", L"%JAVA_HOME%\\bin", true},
                                         EntryCase{L" \"%JAVA_HOME%\\bin\\\" ", L"%JAVA_HOME%\\bin", true},
                                         EntryCase{L"\"C:\\Program Files\\x\"", L"c:\\program files\\X\\", true},
                                         EntryCase{L"\"%JAVA_HOME%\\bin\\x\"", L"%JAVA_HOME%\\bin", false}));

// Java first: the entries go just before the first entry that holds another
// java (here: any entry starting with "java"), every other entry byte for byte.
struct JavaFirstCase {
    const char* label;
    const wchar_t* oldPath;
    // The whole PATH after the Java entries are placed before the first entry that holds another
    // java.
    const wchar_t* expected;
};

std::ostream& operator<<(std::ostream& out, const JavaFirstCase& c)
{
    return out << c.label;
}

// Copies of the Java entries already in PATH, quoted or in another case, are taken out and written
// once in their plain spelling just before the first other java. For example,
// "javapath;C:\\Windows;%JAVA_HOME%\\bin;%JRE_HOME%\\bin" becomes
// "%JAVA_HOME%\\bin;%JRE_HOME%\\bin;javapath;C:\\Windows". When no entry holds java, the result is
// the same as appending.
const JavaFirstCase javaFirstCases[] = {
    {"added before the shim", L"C:\\Windows;javapath;D:\\x", L"C:\\Windows;%JAVA_HOME%\\bin;%JRE_HOME%\\bin;javapath;D:\\x"},
    {"moved from the end", L"javapath;C:\\Windows;%JAVA_HOME%\\bin;%JRE_HOME%\\bin",
     L"%JAVA_HOME%\\bin;%JRE_HOME%\\bin;javapath;C:\\Windows"},
    {"quoted and cased copies are moved too", L"\"javapath\";C:\\a;\"%java_home%\\BIN\";%JRE_HOME%\\bin\\",
     L"%JAVA_HOME%\\bin;%JRE_HOME%\\bin;\"javapath\";C:\\a"},
    {"no other java: appended", L"C:\\a;C:\\b", L"C:\\a;C:\\b;%JAVA_HOME%\\bin;%JRE_HOME%\\bin"},
    {"a trailing separator is kept", L"C:\\a;javapath;", L"C:\\a;%JAVA_HOME%\\bin;%JRE_HOME%\\bin;javapath;"},
    {"entries in any script stay", L"C:\\\u0E44\u0E17\u0E22;javapath\\\U0001F600",
     L"C:\\\u0E44\u0E17\u0E22;%JAVA_HOME%\\bin;%JRE_HOME%\\bin;javapath\\\U0001F600"},
};

class JavaEntriesFirst : public testing::TestWithParam<JavaFirstCase> {};

TEST_P(JavaEntriesFirst, GoJustBeforeTheFirstOtherJava)
{
    // rfind at position 0 is a case-sensitive starts-with test on the folder that pathEntryFolder
    // returns. The quoted row relies on that folder being "javapath" without its quotes. The Java
    // entries themselves never match, because their folders begin with '%'.
    const auto holdsJava = [](const std::wstring& entry) { return pathEntryFolder(entry).rfind(L"java", 0) == 0; };
    EXPECT_EQ(withJavaEntriesBefore(GetParam().oldPath, holdsJava), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, JavaEntriesFirst, testing::ValuesIn(javaFirstCases));

}  // namespace
