// The configuration's writes against the "WScript.Shell" stand-in: what
// reaches the machine scope and what the outcome record says about it.

#include "ApplyConfiguration.h"
#include "PlanConfiguration.h"

#include "tests/support/Registry.h"
#include "tests/support/StandInSwitch.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using testsupport::readValue;
using testsupport::StoredValue;
using testsupport::systemEnvironment;

// The exact text a configuration is expected to append to PATH, after the entries already there.
const std::wstring javaSuffix = L";%JAVA_HOME%\\bin;%JRE_HOME%\\bin";
// A typical machine PATH; its %SystemRoot% references must stay unexpanded in what is written
// back.
const std::wstring windowsPath = L"%SystemRoot%\\system32;%SystemRoot%;%SystemRoot%\\System32\\Wbem";

// Keeps the three machine variables as they were found, whatever a test does.
class MachineConfiguration : public testing::Test {
protected:
    // Every test starts from a machine without Java variables.
    void SetUp() override
    {
        // PATH is not cleared here; every test stores its own PATH through setPath before
        // configuring.
        testsupport::deleteValue(systemEnvironment, L"JAVA_HOME");
        testsupport::deleteValue(systemEnvironment, L"JRE_HOME");
    }

    // Returns nullopt when the value is absent, so comparisons check presence, registry type and
    // data together.
    std::optional<StoredValue> stored(const wchar_t* name) const { return readValue(systemEnvironment, name); }

    // ASSERT_EQ inside a helper returns only from this helper, not from the test. The default type
    // is the expandable one a real PATH has.
    void setPath(const std::wstring& value, DWORD type = REG_EXPAND_SZ)
    {
        ASSERT_EQ(testsupport::writeValue(systemEnvironment, L"PATH", StoredValue{type, value}), ERROR_SUCCESS);
    }

    // Plans for a single folder and applies the plan at once, so the plan reads the PATH the test
    // has just stored.
    ConfigurationOutcome configure(const std::wstring& folder) { return applyPlan(planJavaEnvironment({folder})); }

    // Has non-ASCII letters, a space and a trailing blank. The tests expect it stored unchanged,
    // trailing blank included.
    const std::wstring chineseFolder = L"D:\\软件\\Java\\jdk 1.8.0_202 ";

private:
    // Members are built before SetUp runs and destroyed after the test, so these capture the
    // machine's values before the deletes above and put them back afterwards.
    testsupport::SavedVariable savedJavaHome{systemEnvironment, L"JAVA_HOME"};
    testsupport::SavedVariable savedJreHome{systemEnvironment, L"JRE_HOME"};
    testsupport::SavedVariable savedPath{systemEnvironment, L"PATH"};
};

// The folder has no jre\bin\java.exe, so JRE_HOME becomes plain %JAVA_HOME%. JAVA_HOME is literal
// text (REG_SZ), while JRE_HOME and PATH are REG_EXPAND_SZ.
TEST_F(MachineConfiguration, WritesAllThreeAndKeepsThePathReferences)
{
    setPath(windowsPath);

    const ConfigurationOutcome outcome = configure(chineseFolder);

    EXPECT_TRUE(outcome.allSucceeded());
    EXPECT_TRUE(outcome.anyWritten());
    // variables() yields the three outcomes, and each must be written with no failure cause; the
    // name is streamed to show which one failed.
    for (const VariableOutcome* variable : outcome.variables()) {
        EXPECT_EQ(variable->state, VariableState::written) << variable->name;
        EXPECT_EQ(variable->cause, FailureCause::none) << variable->name;
    }
    EXPECT_EQ(stored(L"JAVA_HOME"), (StoredValue{REG_SZ, chineseFolder}));
    EXPECT_EQ(stored(L"JRE_HOME"), (StoredValue{REG_EXPAND_SZ, L"%JAVA_HOME%"}));
    EXPECT_EQ(stored(L"PATH"), (StoredValue{REG_EXPAND_SZ, windowsPath + javaSuffix}));
}

// Thai, Hangul, a character outside the BMP, a combining accent and a letter
// that code page 936 would turn into a look-alike: every entry survives.
TEST_F(MachineConfiguration, PathEntriesInAnyScriptSurviveAndTheFolderIsWrittenExactly)
{
    // Each entry has a distinct script or encoding trait; the whole string must come back
    // unchanged with javaSuffix appended.
    const std::wstring path = windowsPath + L";C:\\\u0E44\u0E17\u0E22;D:\\\uD55C\uAE00\\bin;E:\\\U0001F600;F:\\e\u0301;C:\\Zo\u00EB\\bin";
    setPath(path);
    const std::wstring folder = L"C:\\\uD55C\uAE00 \u0E44\u0E17\u0E22\\jdk-21";

    const ConfigurationOutcome outcome = configure(folder);

    EXPECT_TRUE(outcome.allSucceeded());
    EXPECT_EQ(stored(L"JAVA_HOME"), (StoredValue{REG_SZ, folder}));
    EXPECT_EQ(stored(L"PATH"), (StoredValue{REG_EXPAND_SZ, path + javaSuffix}));
}

// One folder layout under a temporary JDK and the JRE_HOME value it should produce.
struct JreHomeCase {
    const char* label;
    const wchar_t* javaInJre;  // a file to make under the home, or nullptr
    // Expected result of jreHomeValueFor for that layout.
    const wchar_t* expected;
};

std::ostream& operator<<(std::ostream& out, const JreHomeCase& c)
{
    return out << c.label;
}

class JreHomeValue : public testing::TestWithParam<JreHomeCase> {};

// Every case starts with jdk\bin\java.exe; the case may add one more file under jdk.
TEST_P(JreHomeValue, NamesAFolderThatHoldsBinJavaExe)
{
    const testsupport::TempFolder root;
    ASSERT_TRUE(root.writeFile(L"jdk\\bin\\java.exe"));
    if (GetParam().javaInJre) {
        ASSERT_TRUE(root.writeFile(std::wstring(L"jdk\\") + GetParam().javaInJre));
    }
    // The last row shows a jre folder alone is not enough: the folder needs jre\bin\java.exe to be
    // named.
    EXPECT_EQ(jreHomeValueFor(root.path() + L"\\jdk"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, JreHomeValue,
                         testing::Values(JreHomeCase{"JDK 9 and later: no jre folder", nullptr, L"%JAVA_HOME%"},
                                         JreHomeCase{"JDK 8: jre\\bin\\java.exe", L"jre\\bin\\java.exe",
                                                     L"%JAVA_HOME%\\jre"},
                                         JreHomeCase{"a jre folder without java.exe", L"jre\\lib\\rt.jar",
                                                     L"%JAVA_HOME%"}));

// PATH references %JAVA_HOME% rather than the folder, so moving to C:\jdk-17 changes only
// JAVA_HOME and reports PATH as upToDate.
TEST_F(MachineConfiguration, SecondRunLeavesPathAlone)
{
    setPath(windowsPath);
    configure(chineseFolder);
    const std::optional<StoredValue> afterFirst = stored(L"PATH");

    const ConfigurationOutcome second = configure(L"C:\\jdk-17");

    EXPECT_TRUE(second.allSucceeded());
    EXPECT_EQ(second.path.state, VariableState::upToDate);
    EXPECT_EQ(stored(L"PATH"), afterFirst);
    EXPECT_EQ(stored(L"JAVA_HOME"), (StoredValue{REG_SZ, L"C:\\jdk-17"}));
}

TEST_F(MachineConfiguration, PathHoldingBothEntriesKeepsItsData)
{
    // Quotes, lower case, a trailing backslash and blanks around the separator: both entries still
    // count as present, so the data is kept byte for byte.
    const std::wstring present = L"C:\\tools;\"%java_home%\\BIN\\\" ; %JRE_HOME%\\bin";
    setPath(present);

    const ConfigurationOutcome outcome = configure(L"C:\\jdk");

    EXPECT_EQ(outcome.path.state, VariableState::upToDate);
    EXPECT_EQ(stored(L"PATH"), (StoredValue{REG_EXPAND_SZ, present}));
}

// Stored as REG_SZ, %JAVA_HOME%\bin would never be expanded: only the type changes.
TEST_F(MachineConfiguration, PathOfTheWrongTypeBecomesExpandable)
{
    // The right entries, but stored as REG_SZ; the outcome counts this as written.
    const std::wstring present = windowsPath + javaSuffix;
    setPath(present, REG_SZ);

    const ConfigurationOutcome outcome = configure(L"C:\\jdk");

    EXPECT_EQ(outcome.path.state, VariableState::written);
    EXPECT_EQ(stored(L"PATH"), (StoredValue{REG_EXPAND_SZ, present}));
}

// A shell object that stores REG_SZ whatever it is given: the type is set
// right afterwards, on the same data.
TEST_F(MachineConfiguration, ReadBackRepairsAPathStoredAsText)
{
    setPath(windowsPath);
    ConfigurationOutcome outcome;
    {
        // The switch lasts until the closing brace, so only this configure sees a shell object
        // that stores text. Both expandable values must still read back as REG_EXPAND_SZ.
        const testsupport::StandInSwitch asText(standin::storeAsText);
        outcome = configure(L"C:\\jdk");
    }
    EXPECT_TRUE(outcome.allSucceeded());
    EXPECT_EQ(stored(L"PATH"), (StoredValue{REG_EXPAND_SZ, windowsPath + javaSuffix}));
    EXPECT_EQ(stored(L"JRE_HOME"), (StoredValue{REG_EXPAND_SZ, L"%JAVA_HOME%"}));
}

TEST_F(MachineConfiguration, TrailingSeparatorGivesNoEmptyEntry)
{
    setPath(windowsPath + L";");
    configure(L"C:\\jdk");
    // The expected value has no empty entry: the trailing ';' is not kept in front of javaSuffix.
    EXPECT_EQ(stored(L"PATH"), (StoredValue{REG_EXPAND_SZ, windowsPath + javaSuffix}));
}

// A second run on a configured machine writes nothing, so it needs no rights.
TEST_F(MachineConfiguration, ConfiguredMachineNeedsNoWrite)
{
    setPath(windowsPath);
    configure(L"C:\\jdk");
    ConfigurationOutcome again;
    {
        // Refusal applies only to the second run. Every variable is upToDate, so the run succeeds
        // without writing.
        const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
        again = configure(L"C:\\jdk");
    }
    EXPECT_TRUE(again.allSucceeded());
    EXPECT_FALSE(again.anyWritten());
    for (const VariableOutcome* variable : again.variables()) EXPECT_EQ(variable->state, VariableState::upToDate);
}

TEST_F(MachineConfiguration, PlanRefusesAPathThatWouldPassTheLimit)
{
    // The loop stops within 10 characters of the limit; javaSuffix is 31 characters, so the
    // planned PATH passes longestVariable.
    std::wstring longPath = windowsPath;
    while (longPath.size() < longestVariable - 10) longPath += L";C:\\Program Files\\Some Tool\\bin";
    setPath(longPath);
    const std::optional<StoredValue> before = stored(L"PATH");

    const ConfigurationPlan plan = planJavaEnvironment({L"C:\\jdk"});

    // Only a plan is made, nothing is applied, so PATH must be untouched.
    EXPECT_GT(plan.pathTooLong, longestVariable);
    EXPECT_EQ(stored(L"PATH"), before);
}

TEST_F(MachineConfiguration, LongPathIsExtendedWhole)
{
    std::wstring longPath = windowsPath;
    // Each entry carries its own number, so entries are distinct. The whole PATH, over 600
    // characters, must come back intact with the suffix.
    for (int i = 0; longPath.size() < 600; ++i) longPath += L";C:\\Program Files\\Tool " + std::to_wstring(i) + L"\\bin";
    setPath(longPath);

    const ConfigurationOutcome outcome = configure(L"C:\\jdk");

    EXPECT_EQ(outcome.path.state, VariableState::written);
    EXPECT_EQ(stored(L"PATH"), (StoredValue{REG_EXPAND_SZ, longPath + javaSuffix}));
}

// The PATH found before configuring: nullopt deletes the value, and a string is stored through
// setPath.
struct MissingPathCase {
    const char* label;
    std::optional<std::wstring> path;
};

std::ostream& operator<<(std::ostream& out, const MissingPathCase& c)
{
    return out << c.label;
}

class MachineConfigurationWithoutPath : public MachineConfiguration,
                                        public testing::WithParamInterface<MissingPathCase> {};

// An absent PATH and an empty PATH end the same way: both homes written, PATH notAttempted with
// pathEmpty, and PATH left as it was.
TEST_P(MachineConfigurationWithoutPath, WritesTheHomesButNotPath)
{
    if (GetParam().path) {
        setPath(*GetParam().path);
    } else {
        ASSERT_EQ(testsupport::deleteValue(systemEnvironment, L"PATH"), ERROR_SUCCESS);
    }
    const std::optional<StoredValue> before = stored(L"PATH");

    const ConfigurationOutcome outcome = configure(L"C:\\jdk");

    EXPECT_FALSE(outcome.allSucceeded());
    EXPECT_EQ(outcome.javaHome.state, VariableState::written);
    EXPECT_EQ(outcome.jreHome.state, VariableState::written);
    EXPECT_EQ(outcome.path.state, VariableState::notAttempted);
    EXPECT_EQ(outcome.path.cause, FailureCause::pathEmpty);
    EXPECT_EQ(stored(L"PATH"), before);
}

INSTANTIATE_TEST_SUITE_P(Table, MachineConfigurationWithoutPath,
                         testing::Values(MissingPathCase{"absent", std::nullopt}, MissingPathCase{"empty", L""}));

struct RefusalCase {
    const char* label;
    const wchar_t* standInSwitch;
    FailureCause cause;
    VariableState state;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c)
{
    return out << c.label;
}

class MachineConfigurationRefused : public MachineConfiguration, public testing::WithParamInterface<RefusalCase> {};

// Whatever the refusal, nothing is changed in the registry. The state differs by case: notWritten
// when writes are refused, notAttempted when the shell object is missing. Each variable also
// carries a failing HRESULT.
TEST_P(MachineConfigurationRefused, ChangesNothingAndSaysWhy)
{
    setPath(windowsPath);
    const std::optional<StoredValue> javaHomeBefore = stored(L"JAVA_HOME");
    const std::optional<StoredValue> jreHomeBefore = stored(L"JRE_HOME");

    ConfigurationOutcome outcome;
    {
        const testsupport::StandInSwitch refusal(GetParam().standInSwitch);
        outcome = configure(L"C:\\jdk");
    }

    EXPECT_FALSE(outcome.allSucceeded());
    EXPECT_FALSE(outcome.anyWritten());
    EXPECT_EQ(outcome.javaHome.state, GetParam().state);
    EXPECT_EQ(outcome.jreHome.state, GetParam().state);
    EXPECT_EQ(outcome.path.state, GetParam().state);
    for (const VariableOutcome* variable : outcome.variables()) {
        EXPECT_EQ(variable->cause, GetParam().cause) << variable->name;
        EXPECT_TRUE(FAILED(variable->error)) << variable->name;
    }
    EXPECT_EQ(stored(L"JAVA_HOME"), javaHomeBefore);
    EXPECT_EQ(stored(L"JRE_HOME"), jreHomeBefore);
    // Compared against the literal, since setPath fixed PATH's value and type above.
    EXPECT_EQ(stored(L"PATH"), (StoredValue{REG_EXPAND_SZ, windowsPath}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MachineConfigurationRefused,
    testing::Values(RefusalCase{"system writes refused", standin::refuseSystemWrites, FailureCause::accessDenied,
                                VariableState::notWritten},
                    RefusalCase{"shell object missing", standin::unavailable, FailureCause::shellUnavailable,
                                VariableState::notAttempted}));

}  // namespace
