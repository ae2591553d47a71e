// --undo with the real executable after runs that did not go as planned: a
// run killed between its writes, a variable the shell object refused, and a
// value stored other than it was written. In each case --undo brings back
// the machine as it was, byte for byte.

#include "tests/e2e/CliRun.h"
#include "tests/e2e/MachineEnvironmentFixture.h"
#include "tests/support/Registry.h"
#include "tests/support/StandInSwitch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using testsupport::StoredValue;

namespace {

using UndoAfterAnUnevenRun = e2e::MachineEnvironmentTest;

struct MachineState {
    std::optional<StoredValue> javaHome;
    std::optional<StoredValue> jreHome;
    std::optional<StoredValue> path;

    bool operator==(const MachineState& other) const
    {
        return javaHome == other.javaHome && jreHome == other.jreHome && path == other.path;
    }
};

// A run killed right after it stored JAVA_HOME, over an earlier configuration
// of a JDK 8 (whose JRE_HOME differs): JRE_HOME was never written, and still
// holds what the earlier run wrote. --undo takes JAVA_HOME back and leaves
// JRE_HOME, which needs nothing.
TEST_F(UndoAfterAnUnevenRun, AKilledRunIsTakenBackExactly)
{
    testsupport::TempFolder root;
    ASSERT_TRUE(root.writeFile(L"jdk8\\bin\\java.exe") && root.writeFile(L"jdk8\\jre\\bin\\java.exe"));
    ASSERT_TRUE(root.writeFile(L"jdk17\\bin\\java.exe"));
    const std::wstring jdk8 = root.path() + L"\\jdk8";
    ASSERT_EQ(e2e::runRedirected(L"--java-home \"" + jdk8 + L"\"").exitCode, 0u);
    const MachineState configured{machine(L"JAVA_HOME"), machine(L"JRE_HOME"), machine(L"PATH")};
    ASSERT_EQ(configured.jreHome, (StoredValue{REG_EXPAND_SZ, L"%JAVA_HOME%\\jre"}));

    {
        const testsupport::StandInSwitch kill(standin::killAfterVariable, std::wstring(L"JAVA_HOME"));
        const e2e::CliResult killed = e2e::runRedirected(L"--java-home \"" + root.path() + L"\\jdk17\"");
        ASSERT_EQ(killed.exitCode, standin::killedExitCode) << killed.rawBytes;
    }
    ASSERT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, root.path() + L"\\jdk17"}));
    ASSERT_EQ(machine(L"JRE_HOME"), configured.jreHome) << "the run was to be killed before JRE_HOME";

    const e2e::CliResult undone = e2e::runRedirected(L"--undo");

    EXPECT_EQ(undone.exitCode, 0u) << undone.rawBytes;
    EXPECT_EQ((MachineState{machine(L"JAVA_HOME"), machine(L"JRE_HOME"), machine(L"PATH")}), configured);
    EXPECT_EQ(e2e::runRedirected(L"--undo").exitCode, 9u) << "one record: the last configuration, which was the killed run";
}

struct UnevenCase {
    const char* label;
    const wchar_t* standInSwitch;
    const wchar_t* variable;
};

class UnevenWrite : public e2e::MachineEnvironmentTest, public testing::WithParamInterface<UnevenCase> {};

// A variable refused by the shell object, or stored with other data than
// written: exit 4 names it, and --undo takes back what was written.
TEST_P(UnevenWrite, IsReportedAndTakenBack)
{
    const MachineState before{machine(L"JAVA_HOME"), machine(L"JRE_HOME"), machine(L"PATH")};
    {
        const testsupport::StandInSwitch uneven(GetParam().standInSwitch, std::wstring(GetParam().variable));
        const e2e::CliResult result = e2e::runRedirected(placed(L"--java-home \"{jdk}\""));
        ASSERT_EQ(result.exitCode, 4u) << result.rawBytes;
        EXPECT_NE(result.output.find(std::wstring(GetParam().variable) + L"："), std::wstring::npos);
    }
    EXPECT_FALSE(machineUnchanged()) << "the other variables were written";

    const e2e::CliResult undone = e2e::runRedirected(L"--undo");

    EXPECT_EQ(undone.exitCode, 0u) << undone.rawBytes;
    EXPECT_EQ((MachineState{machine(L"JAVA_HOME"), machine(L"JRE_HOME"), machine(L"PATH")}), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnevenWrite,
                         testing::Values(UnevenCase{"refused", standin::refuseVariable, L"JRE_HOME"},
                                         UnevenCase{"altered", standin::alterVariable, L"JAVA_HOME"}),
                         [](const testing::TestParamInfo<UnevenCase>& param) { return std::string(param.param.label); });

}  // namespace

namespace {

struct OddPathCase {
    const char* label;
    bool user;
    DWORD type;
};

class OddPath : public e2e::MachineEnvironmentTest, public testing::WithParamInterface<OddPathCase> {};

// A PATH of another type, as a broken installer leaves it: the run names it
// and leaves it to the byte, and so does --undo afterwards.
TEST_P(OddPath, IsNamedAndLeftToTheByte)
{
    const testsupport::RegistryLocation scope =
        GetParam().user ? testsupport::userEnvironment : testsupport::systemEnvironment;
    const StoredValue odd{GetParam().type, std::wstring(L"C:\\one\0C:\\two\0\0", 15)};
    ASSERT_EQ(testsupport::writeValue(scope, L"PATH", odd), ERROR_SUCCESS);
    const std::wstring userOption = GetParam().user ? L" --user" : L"";

    const e2e::CliResult result = e2e::runRedirected(placed(L"--java-home \"{jdk}\"") + userOption);

    EXPECT_EQ(result.exitCode, 4u) << result.rawBytes;
    EXPECT_NE(result.output.find(GetParam().type == REG_BINARY ? L"REG_BINARY" : L"REG_MULTI_SZ"), std::wstring::npos)
        << result.rawBytes;
    EXPECT_EQ(testsupport::readValue(scope, L"PATH"), odd);
    EXPECT_EQ(e2e::runRedirected(L"--undo" + userOption).exitCode, 0u);
    EXPECT_EQ(testsupport::readValue(scope, L"PATH"), odd);
    EXPECT_FALSE(testsupport::readValue(scope, L"JAVA_HOME").has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, OddPath,
                         testing::Values(OddPathCase{"machine_multi_string", false, REG_MULTI_SZ},
                                         OddPathCase{"machine_binary", false, REG_BINARY},
                                         OddPathCase{"user_multi_string", true, REG_MULTI_SZ},
                                         OddPathCase{"user_binary", true, REG_BINARY}),
                         [](const testing::TestParamInfo<OddPathCase>& param) { return std::string(param.param.label); });

}  // namespace

namespace {

using UndoOfATamperedRecord = e2e::MachineEnvironmentTest;

// The user's own record is writable by any program running as the user: one
// that names another variable makes --undo write nothing, name it, and exit 14.
TEST_F(UndoOfATamperedRecord, WritesNothingAndNamesWhatIsWrong)
{
    ASSERT_EQ(e2e::runRedirected(placed(L"--java-home \"{jdk}\" --user")).exitCode, 0u);
    const testsupport::RegistryLocation record{HKEY_CURRENT_USER, L"Software\\Zovrel\\JavaEnv"};
    const std::optional<StoredValue> slot = testsupport::readValue(record, L"Record");
    ASSERT_TRUE(slot.has_value());
    const std::wstring plantedKey = std::wstring(record.subKey) + L"\\" + slot->data + L"\\PATHEXT";
    const testsupport::RegistryLocation planted{HKEY_CURRENT_USER, plantedKey.c_str()};
    ASSERT_EQ(testsupport::writeValue(planted, L"Written", StoredValue{REG_SZ, L".COM;.EXE"}), ERROR_SUCCESS);
    const std::optional<StoredValue> javaHome = testsupport::readValue(testsupport::userEnvironment, L"JAVA_HOME");

    const e2e::CliResult undone = e2e::runRedirected(L"--undo --user");

    EXPECT_EQ(undone.exitCode, 14u) << undone.rawBytes;
    EXPECT_NE(undone.output.find(L"PATHEXT"), std::wstring::npos) << undone.rawBytes;
    EXPECT_EQ(testsupport::readValue(testsupport::userEnvironment, L"JAVA_HOME"), javaHome);
}

}  // namespace
