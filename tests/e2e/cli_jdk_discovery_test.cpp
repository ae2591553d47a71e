// --list and --jdk as a lab script meets them: JDKs installed where their
// installers put them (registry keys naming folders outside every user
// profile, one per-user JDK in this user's profile), the lines printed, the
// exit code and what was written.

#include "tests/e2e/CliRun.h"
#include "tests/e2e/InstalledJdksFixture.h"
#include "tests/support/ParamPrint.h"
#include "tests/support/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <string>
#include <vector>

using testsupport::StoredValue;
using e2e::InstalledJdks;

namespace {

TEST_F(InstalledJdks, ListPrintsOneTabSeparatedLinePerHomeNewestFirst)
{
    install();
    // JAVA_HOME is set to jdk17 in the machine scope before listing, and the expected lines are
    // built with "machine" to match.
    ASSERT_EQ(testsupport::writeValue(testsupport::systemEnvironment, L"JAVA_HOME", {REG_SZ, jdk17()}), ERROR_SUCCESS);

    const e2e::CliResult result = e2e::runRedirected(L"--list");

    ASSERT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::linesOf(result.output), expectedList(L"machine")) << result.rawBytes;
}

TEST_F(InstalledJdks, ListWithNothingInstalledSaysSoAndSucceeds)
{
    // Nothing is installed here, so the tool prints a single line and still exits 0.
    const e2e::CliResult result = e2e::runRedirected(L"--list");

    ASSERT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::linesOf(result.output), std::vector<std::wstring>{L"没有找到已安装的 JDK 或 JRE。"});
}

struct JdkCase {
    const char* label;
    const wchar_t* version;
    // Under the machine folder; nullptr: nothing may be written.
    const wchar_t* configured;
};

std::ostream& operator<<(std::ostream& out, const JdkCase& c)
{
    return out << c.label;
}

// The per-user 22 and the JRE 21 are never chosen for the machine scope.
const JdkCase jdkCases[] = {
    {"newest eligible", L"newest", L"jdk-17.0.10"},
    {"feature version 17", L"17", L"jdk-17.0.10"},
    {"feature version 8 of the old scheme", L"8", L"jdk1.8.0_392"},
    {"only a JRE of that version", L"21", nullptr},
    {"only a per-user JDK of that version", L"22", nullptr},
    {"no such version", L"11", nullptr},
};

class JdkOption : public InstalledJdks, public testing::WithParamInterface<JdkCase> {};

TEST_P(JdkOption, ConfiguresTheFirstEligibleJdkOrExitsWithSeven)
{
    // Every case starts from the same four installed homes that the not-found branch below expects
    // to see listed.
    install();
    const JdkCase& c = GetParam();

    const e2e::CliResult result = e2e::runRedirected(std::wstring(L"--jdk ") + c.version);

    ASSERT_TRUE(result.exitCode.has_value());
    if (c.configured) {
        // The configured name is relative to the machine folder, so the expected JAVA_HOME is the
        // folder's full path.
        const std::wstring folder = machineFolder.path() + L"\\" + c.configured;
        EXPECT_EQ(*result.exitCode, 0u) << result.rawBytes;
        // The first output line names the chosen folder before anything else is printed.
        EXPECT_EQ(e2e::linesOf(result.output).at(0), L"选用已安装的 JDK：" + folder);
        EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, folder}));
        // PATH goes from the fresh Windows entries to the same entries with the Java suffix
        // appended.
        EXPECT_EQ(machine(L"PATH"), (StoredValue{REG_EXPAND_SZ, e2e::windowsPath + e2e::javaSuffix}));
    } else {
        EXPECT_EQ(*result.exitCode, 7u) << result.rawBytes;
        // This is a substring search, since the message may continue past the version on the same
        // line.
        EXPECT_NE(result.output.find(L"没有找到可配置的 JDK " + std::wstring(c.version)), std::wstring::npos)
            << result.rawBytes;
        // What was found, one home a line.
        const std::vector<std::wstring> lines = e2e::linesOf(result.output);
        // All four homes are listed, including the ineligible per-user JDK and the JRE, and the
        // per-user one carries its own mark.
        for (const std::wstring& line : {L"  22 JDK " + jdk22() + L"（仅当前用户）", L"  21.0.2 JRE " + jre21(),
                                         L"  17.0.10 JDK " + jdk17(), L"  1.8.0_392 JDK " + jdk8()}) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << testsupport::brief(line);
        }
        // A failed choice must leave the machine variables as the fixture set them.
        EXPECT_TRUE(machineUnchanged());
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, JdkOption, testing::ValuesIn(jdkCases));

TEST_F(InstalledJdks, JdkWithNothingInstalledExitsWithSevenAndWritesNothing)
{
    const e2e::CliResult result = e2e::runRedirected(L"--jdk newest --quiet");

    ASSERT_EQ(result.exitCode, 7u);
    // --quiet suppresses even the not-found message, leaving the exit code as the only result.
    EXPECT_EQ(result.output, L"");
    EXPECT_TRUE(machineUnchanged());
}

TEST_F(InstalledJdks, JdkWithAnUnreadableVersionIsAUsageError)
{
    install();
    // The version "1.8" is rejected as a usage error with exit 1, while the case table accepts
    // "8"; the first output line names the rejected text.
    const e2e::CliResult result = e2e::runRedirected(L"--jdk 1.8");

    ASSERT_EQ(result.exitCode, 1u);
    EXPECT_EQ(e2e::linesOf(result.output).at(0), L"无法识别的参数或缺少参数值：1.8");
    // Nothing is written when the arguments are rejected.
    EXPECT_TRUE(machineUnchanged());
}

}  // namespace
