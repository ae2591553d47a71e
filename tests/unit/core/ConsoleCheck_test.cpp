// What a console opened after a configuration would run: the environment a
// new process gets from the registry, and the first java.exe on its PATH.

#include "ConsoleCheck.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

#include "tests/support/ParamPrint.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::SavedVariable;
using testsupport::StoredValue;
using testsupport::TempFolder;

// Builds a value taken as written: its % references are never expanded, as LITERAL in the test
// below shows.
EnvironmentValue plain(const wchar_t* name, const std::wstring& data)
{
    return {name, data, false};
}

// Builds a value whose %NAME% references are expanded, but only with names visible at its step, as
// the tests below pin down.
EnvironmentValue expandable(const wchar_t* name, const std::wstring& data)
{
    return {name, data, true};
}

// Keeps the folders of the joined PATH that carry the given scope, in PATH order, so the machine
// and user parts can be checked apart.
std::vector<std::wstring> folders(const NewProcessEnvironment& environment, PathScope scope)
{
    std::vector<std::wstring> result;
    for (const ConsolePathEntry& entry : environment.path()) {
        if (entry.scope == scope) result.push_back(entry.folder);
    }
    return result;
}

// One row of the expansion table: text is expanded against an environment that defines only
// SystemRoot and JAVA_HOME, and expected is the exact result.
struct ExpandCase {
    const char* label;
    const wchar_t* text;
    const wchar_t* expected;
};

// Gives gtest the row's label to print when a row fails.
std::ostream& operator<<(std::ostream& out, const ExpandCase& c)
{
    return out << c.label;
}

// The rows fix the scanning rules. Names match in any case, and an undefined %NAME% stays as
// written. Its closing % can open the next reference, so %NOT_SET%JAVA_HOME% keeps %NOT_SET and
// turns %JAVA_HOME% into C:\jdk. A %% pair, a lone % and a trailing % pass through unchanged.
const ExpandCase expandCases[] = {
    {"no reference", L"C:\\jdk\\bin", L"C:\\jdk\\bin"},
    {"one reference", L"%JAVA_HOME%\\bin", L"C:\\jdk\\bin"},
    {"name in another case", L"%java_home%\\bin", L"C:\\jdk\\bin"},
    {"two references", L"%SystemRoot%;%JAVA_HOME%", L"C:\\Windows;C:\\jdk"},
    {"undefined name stays", L"%NOT_SET%\\bin", L"%NOT_SET%\\bin"},
    {"undefined then defined", L"%NOT_SET%JAVA_HOME%", L"%NOT_SETC:\\jdk"},
    {"double percent", L"100%% sure", L"100%% sure"},
    {"lone percent", L"50% off", L"50% off"},
    {"percent at the end", L"C:\\jdk%", L"C:\\jdk%"},
    {"empty text", L"", L""},
};

class ReferenceExpansion : public testing::TestWithParam<ExpandCase> {};

TEST_P(ReferenceExpansion, ReplacesDefinedNamesOnly)
{
    // The three groups are the base, machine and user steps. The two names sit in different steps,
    // and the text is expanded with what all the steps define.
    const NewProcessEnvironment environment(
        {{plain(L"SystemRoot", L"C:\\Windows")}, {plain(L"JAVA_HOME", L"C:\\jdk")}, {}});
    EXPECT_EQ(expandReferences(GetParam().text, environment), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReferenceExpansion, testing::ValuesIn(expandCases));

TEST(NewProcessEnvironment, ExpandsOnlyExpandableValuesAndOnlyFromEarlierPasses)
{
    // Steps run base, machine, user: USERPROFILE comes from the base step, JAVA_HOME and M_ONLY
    // from the machine step, and LATE from the user step.
    const NewProcessEnvironment environment({
        {plain(L"SystemRoot", L"C:\\Windows"), plain(L"USERPROFILE", L"C:\\Users\\li")},
        {plain(L"JAVA_HOME", L"C:\\jdk"), plain(L"LITERAL", L"%JAVA_HOME%\\x"),
         expandable(L"JRE_HOME", L"%JAVA_HOME%\\jre"), expandable(L"EARLY", L"%LATE%"), plain(L"M_ONLY", L"m")},
        {plain(L"LATE", L"user"), expandable(L"TOOLS", L"%USERPROFILE%\\tools;%M_ONLY%")},
    });
    // LITERAL is plain, so its reference survives even though JAVA_HOME exists in the same step.
    EXPECT_EQ(environment.variable(L"LITERAL"), L"%JAVA_HOME%\\x");
    // JRE_HOME is expandable and sees the plain JAVA_HOME of its own step: C:\jdk plus \jre.
    EXPECT_EQ(environment.variable(L"JRE_HOME"), L"C:\\jdk\\jre");
    // LATE appears only in the later user step, so the machine value EARLY keeps %LATE%.
    EXPECT_EQ(environment.variable(L"EARLY"), L"%LATE%");
    // The lower-case lookup still finds TOOLS, and both of its references resolve from the base
    // and machine steps.
    EXPECT_EQ(environment.variable(L"tools"), L"C:\\Users\\li\\tools;m");
    // A name that no step defines gives nullopt, not an empty string.
    EXPECT_EQ(environment.variable(L"NOT_SET"), std::nullopt);
}

TEST(NewProcessEnvironment, UserValuesReplaceMachineValuesExceptPath)
{
    const NewProcessEnvironment environment({
        {},
        {plain(L"JAVA_HOME", L"C:\\machine-jdk"), expandable(L"Path", L"C:\\Windows;%JAVA_HOME%\\bin")},
        {plain(L"JAVA_HOME", L"C:\\user-jdk"), expandable(L"PATH", L"%JAVA_HOME%\\bin;C:\\Users\\li\\bin")},
    });
    // A plain user value replaces the machine value of the same name.
    EXPECT_EQ(environment.variable(L"JAVA_HOME"), L"C:\\user-jdk");
    // The machine PATH was expanded before the user's JAVA_HOME existed.
    EXPECT_EQ(environment.variable(L"PATH"),
              L"C:\\Windows;C:\\machine-jdk\\bin;C:\\user-jdk\\bin;C:\\Users\\li\\bin");
    // PATH is the one name joined rather than replaced. Path and PATH match despite their case,
    // machine folders come first, and each folder keeps the scope of the value it came from.
    EXPECT_EQ(folders(environment, PathScope::machine),
              (std::vector<std::wstring>{L"C:\\Windows", L"C:\\machine-jdk\\bin"}));
    EXPECT_EQ(folders(environment, PathScope::user),
              (std::vector<std::wstring>{L"C:\\user-jdk\\bin", L"C:\\Users\\li\\bin"}));
}

TEST(NewProcessEnvironment, PathEntriesLoseQuotesBlanksAndEmptySlots)
{
    const NewProcessEnvironment environment(
        {{}, {plain(L"PATH", L" C:\\a ;;\"C:\\Program Files\\b\";;")}, {plain(L"PATH", L"C:\\u")}});
    // Of the five slots between semicolons, the blank-padded one is trimmed, the quoted one loses
    // its quotes, and the three empty ones are dropped.
    EXPECT_EQ(folders(environment, PathScope::machine),
              (std::vector<std::wstring>{L"C:\\a", L"C:\\Program Files\\b"}));
    EXPECT_EQ(folders(environment, PathScope::user), (std::vector<std::wstring>{L"C:\\u"}));
}

TEST(NewProcessEnvironment, UserPathStandsAloneWithoutAMachinePath)
{
    const NewProcessEnvironment environment({{}, {}, {plain(L"PATH", L"C:\\u")}});
    // With no machine PATH, the user PATH is the whole value, with no leading semicolon.
    EXPECT_EQ(environment.variable(L"PATH"), L"C:\\u");
}

TEST(SameFolder, IgnoresCaseTrailingBackslashAndDots)
{
    // Case and one trailing backslash do not matter.
    EXPECT_TRUE(isSameFolder(L"C:\\Java\\JDK\\bin", L"c:\\java\\jdk\\bin\\"));
    // Dot and dot-dot segments are resolved before comparing.
    EXPECT_TRUE(isSameFolder(L"C:\\Java\\jdk\\..\\jdk\\.\\bin", L"C:\\Java\\jdk\\bin"));
    // A folder and a folder below it are different.
    EXPECT_FALSE(isSameFolder(L"C:\\Java\\jdk\\bin", L"C:\\Java\\jdk\\jre\\bin"));
    // Two empty paths do not count as the same folder.
    EXPECT_FALSE(isSameFolder(L"", L""));
}

// Scenarios on a real tree: "{T}" in a value stands for the tree's folder.
struct ConsoleCase {
    const char* label;
    // Values for the machine step, with {T} still unreplaced. The base step stays empty, and the
    // user step gets user.
    std::vector<EnvironmentValue> machine;
    std::vector<EnvironmentValue> user;
    // The expected winner; it also decides whether javaHomeWins() must be true.
    ConsoleJavaWinner expected;
    const wchar_t* file;  // under the tree, "" for none
    // Whether the verdict must report a user JAVA_HOME. Rows set this only where the user's
    // JAVA_HOME names another folder than the machine one. A spelling that differs only in case
    // and a trailing backslash is not reported.
    bool userJavaHomeNoted = false;
};

std::ostream& operator<<(std::ostream& out, const ConsoleCase& c)
{
    return out << c.label;
}

// Ends most machine PATHs in the table. JAVA_HOME's bin comes before JRE_HOME's, so with JAVA_HOME
// at {T}\jdk the tree's jdk\bin\java.exe is met first.
const std::wstring javaPath = L"%JAVA_HOME%\\bin;%JRE_HOME%\\bin";

// The winner tells where the first match on the joined PATH lies: in JAVA_HOME's bin, in a folder
// before it, in a user PATH folder, or nowhere. So in the last row the java.exe under {T}\jdk
// still gives none, because no PATH folder names its bin.
const ConsoleCase consoleCases[] = {
    {"JAVA_HOME's bin is the only java",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), plain(L"JRE_HOME", L"%JAVA_HOME%\\jre"),
      expandable(L"PATH", L"{T}\\system;" + javaPath)},
     {},
     ConsoleJavaWinner::javaHomeBin,
     L"jdk\\bin\\java.exe"},
    {"an installer's folder earlier on the machine PATH",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), expandable(L"PATH", L"{T}\\javapath;{T}\\system;" + javaPath)},
     {},
     ConsoleJavaWinner::earlierPathEntry,
     L"javapath\\java.exe"},
    {"an earlier folder without java.exe does not count",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), expandable(L"PATH", L"{T}\\system;{T}\\missing;" + javaPath)},
     {},
     ConsoleJavaWinner::javaHomeBin,
     L"jdk\\bin\\java.exe"},
    // The machine PATH's %JAVA_HOME% is expanded with the machine value; the
    // user's JAVA_HOME is what tools reading JAVA_HOME get.
    {"a user JAVA_HOME elsewhere",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), expandable(L"PATH", javaPath)},
     {plain(L"JAVA_HOME", L"{T}\\other-jdk")},
     ConsoleJavaWinner::javaHomeBin,
     L"jdk\\bin\\java.exe",
     true},
    {"a user JAVA_HOME naming the same folder",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), expandable(L"PATH", javaPath)},
     {plain(L"JAVA_HOME", L"{T}\\JDK\\")},
     ConsoleJavaWinner::javaHomeBin,
     L"jdk\\bin\\java.exe"},
    {"a user PATH entry when JAVA_HOME's bin has no java.exe",
     {plain(L"JAVA_HOME", L"{T}\\missing"), expandable(L"PATH", L"{T}\\system;" + javaPath)},
     {plain(L"PATH", L"{T}\\other-jdk\\bin")},
     ConsoleJavaWinner::userPathEntry,
     L"other-jdk\\bin\\java.exe"},
    {"a user PATH entry cannot beat the machine one",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), expandable(L"PATH", javaPath)},
     {plain(L"PATH", L"{T}\\other-jdk\\bin")},
     ConsoleJavaWinner::javaHomeBin,
     L"jdk\\bin\\java.exe"},
    {"the earlier entry wins over a user JAVA_HOME",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), expandable(L"PATH", L"{T}\\javapath;" + javaPath)},
     {plain(L"JAVA_HOME", L"{T}\\other-jdk")},
     ConsoleJavaWinner::earlierPathEntry,
     L"javapath\\java.exe",
     true},
    {"an earlier java.cmd wins as cmd tries every extension of an entry",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), expandable(L"PATH", L"{T}\\scripts;" + javaPath)},
     {},
     ConsoleJavaWinner::earlierPathEntry,
     L"scripts\\java.cmd"},
    {"PATHEXT order within one folder",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), plain(L"PATHEXT", L".COM;.EXE;.BAT;.CMD"),
      expandable(L"PATH", L"{T}\\both;" + javaPath)},
     {},
     ConsoleJavaWinner::earlierPathEntry,
     L"both\\java.exe"},
    {"PATHEXT that puts .CMD first",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), plain(L"PATHEXT", L".CMD;.EXE"), expandable(L"PATH", L"{T}\\both;" + javaPath)},
     {},
     ConsoleJavaWinner::earlierPathEntry,
     L"both\\java.cmd"},
    {"a network entry is skipped, not probed",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), expandable(L"PATH", L"\\\\offline-server\\share\\bin;" + javaPath)},
     {},
     ConsoleJavaWinner::javaHomeBin,
     L"jdk\\bin\\java.exe"},
    {"no java.exe anywhere",
     {plain(L"JAVA_HOME", L"{T}\\missing"), expandable(L"PATH", L"{T}\\system;" + javaPath)},
     {},
     ConsoleJavaWinner::none,
     L""},
    {"no PATH written",
     {plain(L"JAVA_HOME", L"{T}\\jdk"), expandable(L"PATH", L"{T}\\system")},
     {},
     ConsoleJavaWinner::none,
     L""},
};

class ConsoleJava : public testing::TestWithParam<ConsoleCase> {
protected:
    // Every row shares this tree. The system folder holds cmd.exe but no java, and both holds a
    // java.cmd and a java.exe for the PATHEXT rows. The missing folder is never created.
    void SetUp() override
    {
        ASSERT_TRUE(tree.writeFile(L"jdk\\bin\\java.exe"));
        ASSERT_TRUE(tree.writeFile(L"jdk\\jre\\bin\\java.exe"));
        ASSERT_TRUE(tree.writeFile(L"other-jdk\\bin\\java.exe"));
        ASSERT_TRUE(tree.writeFile(L"javapath\\java.exe"));
        ASSERT_TRUE(tree.writeFile(L"system\\cmd.exe"));
        ASSERT_TRUE(tree.writeFile(L"scripts\\java.cmd"));
        ASSERT_TRUE(tree.writeFile(L"both\\java.cmd"));
        ASSERT_TRUE(tree.writeFile(L"both\\java.exe"));
    }

    // Swaps the tree's folder in for every {T}. Each search restarts at the front and stops once
    // none is left. The vector is taken by value, so the shared table stays unchanged for later
    // rows.
    std::vector<EnvironmentValue> placed(std::vector<EnvironmentValue> values) const
    {
        for (EnvironmentValue& value : values) {
            for (size_t at = value.data.find(L"{T}"); at != std::wstring::npos; at = value.data.find(L"{T}")) {
                value.data.replace(at, 3, tree.path());
            }
        }
        return values;
    }

    // As a member, the tree is built before SetUp writes into it, and each row gets its own tree.
    TempFolder tree{L"zovrel console java"};
};

TEST_P(ConsoleJava, NamesTheWinnerAndWhy)
{
    const ConsoleCase& c = GetParam();
    // The base step is empty, so only the row's machine and user values feed the verdict.
    const ConsoleJavaVerdict verdict = judgeConsoleJava({{}, placed(c.machine), placed(c.user)});
    EXPECT_EQ(verdict.winner, c.expected);
    // An empty file in the row means the verdict may name no file.
    if (*c.file) {
        // Compared without regard to case, since the verdict may spell the tree's path in another
        // case than the table does.
        EXPECT_EQ(CompareStringOrdinal(verdict.file.c_str(), -1, (tree.path() + L"\\" + c.file).c_str(), -1, TRUE),
                  CSTR_EQUAL)
            << testsupport::brief(verdict.file);
    } else {
        EXPECT_EQ(verdict.file, L"");
    }
    // javaHomeWins() must be true exactly when the winner is JAVA_HOME's bin, in every row.
    EXPECT_EQ(verdict.javaHomeWins(), c.expected == ConsoleJavaWinner::javaHomeBin);
    EXPECT_EQ(!verdict.userJavaHome.empty(), c.userJavaHomeNoted);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ConsoleJava, testing::ValuesIn(consoleCases));

TEST(ConsoleJava, NamesTheNetworkEntriesItSkipped)
{
    // The UNC entry is not looked into; C:\nowhere is an ordinary local folder.
    const ConsoleJavaVerdict verdict =
        judgeConsoleJava({{}, {expandable(L"PATH", L"\\\\offline-server\\share\\bin;C:\\nowhere")}, {}});
    // skipped lists the network entry exactly as it is written on PATH, and nothing else.
    EXPECT_EQ(verdict.skipped, std::vector<std::wstring>{L"\\\\offline-server\\share\\bin"});
}

TEST(NetworkFolder, IsAUncPathOrANetworkDrive)
{
    EXPECT_TRUE(isNetworkFolder(L"\\\\server\\share\\jdk\\bin"));
    // Forward slashes count as UNC too.
    EXPECT_TRUE(isNetworkFolder(L"//server/share"));
    EXPECT_FALSE(isNetworkFolder(L"C:\\Windows"));
    // A relative folder is not a network one.
    EXPECT_FALSE(isNetworkFolder(L"relative\\bin"));
}

// Windows-only rules, shown on tables: a 64-bit console finds what a 32-bit
// process sees only through Sysnative.
struct ProbeCase {
    // folder is the PATH entry, wow64 tells whether the check runs under WoW64, and probed is the
    // folder actually looked into.
    const wchar_t* folder;
    bool wow64;
    const wchar_t* probed;
};

// Lets gtest name a row by its folder and mode.
void PrintTo(const ProbeCase& c, std::ostream* out)
{
    *out << testsupport::brief(c.folder) << (c.wow64 ? " under WoW64" : " natively");
}

class FolderToProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(FolderToProbe, LooksIntoTheRealSystem32)
{
    // C:\Windows is passed as the Windows folder, from which both the System32 match and the
    // Sysnative result are built.
    EXPECT_EQ(folderToProbe(GetParam().folder, L"C:\\Windows", GetParam().wow64), GetParam().probed);
}

// Under WoW64, System32 and its subfolders map to Sysnative, matched in any case and rebuilt on
// the given Windows folder. Without WoW64, for a name that only starts with System32, and for
// SysWOW64, the folder comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, FolderToProbe,
    testing::Values(ProbeCase{L"C:\\Windows\\System32", true, L"C:\\Windows\\Sysnative"},
                    ProbeCase{L"c:\\windows\\system32\\Wbem", true, L"C:\\Windows\\Sysnative\\Wbem"},
                    ProbeCase{L"C:\\Windows\\System32", false, L"C:\\Windows\\System32"},
                    ProbeCase{L"C:\\Windows\\System32x", true, L"C:\\Windows\\System32x"},
                    ProbeCase{L"C:\\Windows\\SysWOW64", true, L"C:\\Windows\\SysWOW64"}));

// A value sees only what earlier steps defined.
TEST(NewProcessEnvironment, AReferenceToAValueOfTheSameStepStaysUnexpanded)
{
    const NewProcessEnvironment environment({{}, {expandable(L"A", L"a"), expandable(L"B", L"%A%\\b")}, {}});
    // A is expandable, and an expandable value of the same step is not visible here, unlike the
    // plain JAVA_HOME that JRE_HOME sees in the earlier test.
    EXPECT_EQ(environment.variable(L"B"), L"%A%\\b");
}

TEST(NewProcessEnvironment, MachineValuesCannotUseTheCoreUserVariables)
{
    const NewProcessEnvironment environment({{plain(L"USERPROFILE", L"C:\\Users\\li"), plain(L"SystemRoot", L"C:\\Windows")},
                                             {expandable(L"M", L"%USERPROFILE%\\m;%SystemRoot%")},
                                             {expandable(L"U", L"%USERPROFILE%\\u")}});
    // Both names come from the base step, yet the machine value expands only SystemRoot;
    // USERPROFILE becomes visible from the user step on.
    EXPECT_EQ(environment.variable(L"M"), L"%USERPROFILE%\\m;C:\\Windows");
    EXPECT_EQ(environment.variable(L"U"), L"C:\\Users\\li\\u");
}

// The sources as read from this prefix's registry, with two values of our own.
class RegistrySources : public testing::Test {
protected:
    // Two test-only names, one in the machine and one in the user environment key, which the test
    // writes with writeValue.
    SavedVariable machineValue{testsupport::systemEnvironment, L"ZOVREL_CHECK_M"};
    SavedVariable userValue{testsupport::userEnvironment, L"ZOVREL_CHECK_U"};
};

// Finds a value by name in any case. The pointer refers into values and stays valid only while
// that vector lives.
const EnvironmentValue* find(const std::vector<EnvironmentValue>& values, const wchar_t* name)
{
    for (const EnvironmentValue& value : values) {
        if (_wcsicmp(value.name.c_str(), name) == 0) return &value;
    }
    return nullptr;
}

TEST_F(RegistrySources, ReadsBothKeysWithTheirTypesAndKeepsBaseApart)
{
    // Written as REG_EXPAND_SZ and as REG_SZ, so the read must report expandable as true and as
    // false.
    ASSERT_EQ(writeValue(testsupport::systemEnvironment, L"ZOVREL_CHECK_M", StoredValue{REG_EXPAND_SZ, L"%SystemRoot%\\m"}),
              ERROR_SUCCESS);
    ASSERT_EQ(writeValue(testsupport::userEnvironment, L"ZOVREL_CHECK_U", StoredValue{REG_SZ, L"u value"}),
              ERROR_SUCCESS);

    const EnvironmentSources sources = readEnvironmentSources();
    const EnvironmentValue* machine = find(sources.machine, L"ZOVREL_CHECK_M");
    const EnvironmentValue* user = find(sources.user, L"ZOVREL_CHECK_U");
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(machine->data, L"%SystemRoot%\\m");
    EXPECT_TRUE(machine->expandable);
    EXPECT_EQ(user->data, L"u value");
    EXPECT_FALSE(user->expandable);

    // The base step holds neither test value nor PATH, but it does hold SystemRoot.
    EXPECT_EQ(find(sources.base, L"ZOVREL_CHECK_M"), nullptr);
    EXPECT_EQ(find(sources.base, L"ZOVREL_CHECK_U"), nullptr);
    EXPECT_EQ(find(sources.base, L"PATH"), nullptr);
    ASSERT_NE(find(sources.base, L"SystemRoot"), nullptr);

    wchar_t systemRoot[MAX_PATH] = {};
    // This process's own SystemRoot gives the expected expansion; a return of zero means the call
    // failed.
    ASSERT_NE(GetEnvironmentVariableW(L"SystemRoot", systemRoot, MAX_PATH), 0u);
    const NewProcessEnvironment environment(sources);
    // The machine value is stored as %SystemRoot%\m, so the built environment must show the real
    // folder followed by \m.
    EXPECT_EQ(environment.variable(L"ZOVREL_CHECK_M"), std::wstring(systemRoot) + L"\\m");
}

}  // namespace
