// Planning as a function of what the machine holds: a snapshot in, a plan
// out, with no registry and no file system.

#include "PlanConfiguration.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The PATH most cases start from. Appending the two entries to it gives the planned value in the
// first row.
const std::wstring windowsPath = L"%SystemRoot%\\system32;%SystemRoot%";
// The only folder that the Java-first test's predicate reports as holding a java.
const std::wstring shim = L"C:\\ProgramData\\Oracle\\Java\\javapath";

// Answers no for every folder, so no planning step finds another java to place the entries before.
bool noJavaAnywhere(const std::wstring&, const NewProcessEnvironment&)
{
    return false;
}

// Fills all three places a snapshot keeps PATH in: the stored value as present REG_EXPAND_SZ, the
// text that was read, and an expandable entry in the machine sources. pathRead keeps its default,
// which the rows expecting FailureCause::none rely on as a successful read.
EnvironmentSnapshot snapshotWithPath(const std::wstring& path)
{
    EnvironmentSnapshot snapshot;
    snapshot.path = {true, REG_EXPAND_SZ, path};
    snapshot.pathValue = path;
    snapshot.sources.machine.push_back({L"PATH", path, true});
    return snapshot;
}

struct PlanCase {
    const char* label;
    EnvironmentScope scope;
    EnvironmentSnapshot snapshot;
    FailureCause pathCause;
    std::wstring plannedPath;  // when the cause is none
};

std::ostream& operator<<(std::ostream& out, const PlanCase& c)
{
    return out << c.label;
}

// Leaves PATH stored and present but sets only the read status, so the planned cause comes from
// the status alone: E_FAIL gives pathUnreadable and E_ACCESSDENIED gives accessDenied.
EnvironmentSnapshot unreadablePath(HRESULT status)
{
    EnvironmentSnapshot snapshot = snapshotWithPath(windowsPath);
    snapshot.pathRead = status;
    snapshot.pathValue.clear();
    return snapshot;
}

// The data is empty as well. Since the REG_MULTI_SZ row expects unsupportedType rather than
// pathEmpty, the type must be judged before the value's emptiness.
EnvironmentSnapshot pathOfType(DWORD type)
{
    EnvironmentSnapshot snapshot = snapshotWithPath(L"");
    snapshot.path = {true, type, L""};
    return snapshot;
}

// An absent user PATH (a default snapshot) is planned as the two entries alone, with no leading
// separator. An empty machine PATH is refused as pathEmpty instead of being replaced.
const PlanCase planCases[] = {
    {"machine PATH extended", EnvironmentScope::machine, snapshotWithPath(windowsPath), FailureCause::none,
     windowsPath + L";%JAVA_HOME%\\bin;%JRE_HOME%\\bin"},
    {"entries already there in another spelling", EnvironmentScope::machine,
     snapshotWithPath(windowsPath + L";\"%java_home%\\bin\\\";%JRE_HOME%\\BIN"), FailureCause::none,
     windowsPath + L";\"%java_home%\\bin\\\";%JRE_HOME%\\BIN"},
    {"empty machine PATH is not replaced", EnvironmentScope::machine, snapshotWithPath(L""), FailureCause::pathEmpty,
     L""},
    {"absent user PATH gets the Java entries", EnvironmentScope::user, EnvironmentSnapshot(), FailureCause::none,
     L"%JAVA_HOME%\\bin;%JRE_HOME%\\bin"},
    {"unreadable PATH", EnvironmentScope::machine, unreadablePath(E_FAIL), FailureCause::pathUnreadable, L""},
    {"PATH read refused", EnvironmentScope::machine, unreadablePath(E_ACCESSDENIED), FailureCause::accessDenied, L""},
    {"PATH of another type", EnvironmentScope::machine, pathOfType(REG_MULTI_SZ), FailureCause::unsupportedType,
     L""},
};

class Planning : public testing::TestWithParam<PlanCase> {};

// The Java home variables are planned the same way in every row, folder and "%JAVA_HOME%",
// whatever becomes of PATH.
TEST_P(Planning, DecidesPathFromTheSnapshotAlone)
{
    ConfigurationRequest request;
    request.folder = L"C:\\jdk-17";
    request.scope = GetParam().scope;

    const ConfigurationPlan plan = planConfiguration(request, GetParam().snapshot, noJavaAnywhere);

    EXPECT_EQ(plan.outcome.javaHome.planned, L"C:\\jdk-17");
    EXPECT_EQ(plan.outcome.jreHome.planned, L"%JAVA_HOME%");
    EXPECT_EQ(plan.outcome.path.cause, GetParam().pathCause);
    // A planned PATH is only defined when PATH has no failure cause.
    if (GetParam().pathCause == FailureCause::none) {
        EXPECT_EQ(plan.outcome.path.planned, GetParam().plannedPath);
    }
    EXPECT_EQ(plan.pathTooLong, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, Planning, testing::ValuesIn(planCases));

// Each loop step adds 31 characters, so the loop stops with a size below longestVariable + 21. The
// two Java entries add another 31 characters, so the planned PATH is always past the limit.
TEST(PlanningLimits, APathThatWouldPassTheLimitIsRefusedBeforeAnyWrite)
{
    std::wstring longPath = windowsPath;
    while (longPath.size() < longestVariable - 10) longPath += L";C:\\Program Files\\Some Tool\\bin";
    ConfigurationRequest request;
    request.folder = L"C:\\jdk-17";

    const ConfigurationPlan plan = planConfiguration(request, snapshotWithPath(longPath), noJavaAnywhere);

    // pathTooLong is set during planning, so the limit is known before any write.
    EXPECT_GT(plan.pathTooLong, longestVariable);
}

// Java first: the entries go just before the first entry whose folder holds
// another java, as a new console would expand it.
TEST(PlanningJavaFirst, PutsTheEntriesBeforeTheFirstOtherJava)
{
    ConfigurationRequest request;
    request.folder = L"C:\\jdk-17";
    request.javaFirst = true;
    // An exact match on the folder, as a new console would expand it.
    const auto onlyTheShim = [](const std::wstring& folder, const NewProcessEnvironment&) {
        return folder == shim;
    };

    const ConfigurationPlan plan =
        planConfiguration(request, snapshotWithPath(windowsPath + L";" + shim + L";%JAVA_HOME%\\bin"), onlyTheShim);

    // The existing "%JAVA_HOME%\\bin" after the shim is taken out, and both entries are placed
    // ahead of the shim, which now ends PATH.
    EXPECT_EQ(plan.outcome.path.planned, windowsPath + L";%JAVA_HOME%\\bin;%JRE_HOME%\\bin;" + shim);
}

TEST(PlanningShell, WithoutTheShellObjectNothingIsPlanned)
{
    EnvironmentSnapshot snapshot;
    // Everything else is default. The shell check must still decide the cause of every variable.
    snapshot.shellAvailable = false;
    ConfigurationRequest request;
    request.folder = L"C:\\jdk-17";

    const ConfigurationPlan plan = planConfiguration(request, snapshot, noJavaAnywhere);

    EXPECT_TRUE(plan.shellUnavailable);
    // Each variable, not only PATH, carries the shell cause.
    for (const VariableOutcome* variable : plan.outcome.variables()) {
        EXPECT_EQ(variable->cause, FailureCause::shellUnavailable) << testing::PrintToString(variable->name);
    }
}

}  // namespace
