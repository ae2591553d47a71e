// The one road of a configuration, driven by a fake conversation: what is
// asked, in which order, and which exit code each ending gives.

#include "ConfigureFlow.h"
#include "ExitCodes.h"
#include "UndoJournal.h"

#include "tests/support/Registry.h"
#include "tests/support/StandInSwitch.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Builds a bare outcome for the exit-code table; cause defaults to none, and other fields stay
// default.
VariableOutcome outcomeOf(const wchar_t* name, VariableState state, FailureCause cause = FailureCause::none)
{
    VariableOutcome outcome;
    outcome.name = name;
    outcome.state = state;
    outcome.cause = cause;
    return outcome;
}

// Short aliases that keep the table rows readable.
constexpr VariableState written = VariableState::written;
constexpr VariableState upToDate = VariableState::upToDate;
constexpr VariableState notWritten = VariableState::notWritten;
constexpr VariableState notAttempted = VariableState::notAttempted;

// One ending: the three variable outcomes, the undo record's HRESULT and an optional console-java
// verdict, with the exit code exitCodeFor should give.
struct ExitCase {
    const char* label;
    VariableOutcome javaHome;
    VariableOutcome jreHome;
    VariableOutcome path;
    HRESULT recordError;
    // nullopt means no verdict is passed at all, as opposed to a verdict whose winner is none.
    std::optional<ConsoleJavaWinner> verdict;
    int expected;
};

std::ostream& operator<<(std::ostream& out, const ExitCase& c)
{
    return out << c.label;
}

// Ready-made outcomes shared by several rows; a refusal is notWritten with accessDenied.
const VariableOutcome javaHomeWritten = outcomeOf(L"JAVA_HOME", written);
const VariableOutcome jreHomeWritten = outcomeOf(L"JRE_HOME", written);
const VariableOutcome pathWritten = outcomeOf(L"PATH", written);
const VariableOutcome javaHomeRefused = outcomeOf(L"JAVA_HOME", notWritten, FailureCause::accessDenied);
const VariableOutcome jreHomeRefused = outcomeOf(L"JRE_HOME", notWritten, FailureCause::accessDenied);
const VariableOutcome pathRefused = outcomeOf(L"PATH", notWritten, FailureCause::accessDenied);

// The exit-code order as one table: earlier rows' conditions win over later ones.
const ExitCase exitCases[] = {
    {"all written, JAVA_HOME's java runs", javaHomeWritten, jreHomeWritten, pathWritten, S_OK,
     ConsoleJavaWinner::javaHomeBin, exitcode::allWritten},
    {"nothing needed writing", outcomeOf(L"JAVA_HOME", upToDate), outcomeOf(L"JRE_HOME", upToDate),
     outcomeOf(L"PATH", upToDate), S_OK, ConsoleJavaWinner::javaHomeBin, exitcode::allWritten},
    {"shell object missing beats a refusal", outcomeOf(L"JAVA_HOME", notAttempted, FailureCause::shellUnavailable),
     jreHomeRefused, pathRefused, S_OK, std::nullopt, exitcode::shellUnavailable},
    {"every write refused", javaHomeRefused, jreHomeRefused, pathRefused, S_OK, std::nullopt,
     exitcode::nothingWritten},
    {"refused where the rest needed nothing", javaHomeRefused, outcomeOf(L"JRE_HOME", upToDate),
     outcomeOf(L"PATH", upToDate), S_OK, std::nullopt, exitcode::nothingWritten},
    {"written in part", javaHomeWritten, jreHomeRefused, pathWritten, S_OK, std::nullopt, exitcode::partlyWritten},
    {"read back not as planned beats the verdict", outcomeOf(L"JAVA_HOME", notWritten, FailureCause::notAsPlanned),
     jreHomeWritten, pathWritten, S_OK, ConsoleJavaWinner::javaHomeBin, exitcode::partlyWritten},
    {"record not made current", javaHomeWritten, jreHomeWritten, pathWritten, E_ACCESSDENIED,
     ConsoleJavaWinner::javaHomeBin, exitcode::partlyWritten},
    {"PATH empty, homes written", javaHomeWritten, jreHomeWritten,
     outcomeOf(L"PATH", notAttempted, FailureCause::pathEmpty), S_OK, std::nullopt, exitcode::partlyWritten},
    {"PATH of another type left alone, homes written", javaHomeWritten, jreHomeWritten,
     outcomeOf(L"PATH", notAttempted, FailureCause::unsupportedType), S_OK, ConsoleJavaWinner::javaHomeBin,
     exitcode::partlyWritten},
    {"PATH of another type left alone, nothing else needed", outcomeOf(L"JAVA_HOME", upToDate),
     outcomeOf(L"JRE_HOME", upToDate), outcomeOf(L"PATH", notAttempted, FailureCause::unsupportedType), S_OK,
     ConsoleJavaWinner::javaHomeBin, exitcode::partlyWritten},
    {"all written, an earlier entry wins", javaHomeWritten, jreHomeWritten, pathWritten, S_OK,
     ConsoleJavaWinner::earlierPathEntry, exitcode::otherJavaRuns},
    {"all written, no java found", javaHomeWritten, jreHomeWritten, pathWritten, S_OK, ConsoleJavaWinner::none,
     exitcode::otherJavaRuns},
};

class ExitCodeOrder : public testing::TestWithParam<ExitCase> {};

// Read against the table: shellUnavailable wins although two writes were refused. With nothing
// written, one refusal gives nothingWritten. A failed record or a notAsPlanned read-back gives
// partlyWritten even when JAVA_HOME's java wins. A PATH of an unsupported type gives partlyWritten
// even when nothing else needed writing. otherJavaRuns needs all writes to succeed and a winner
// other than javaHomeBin, and none counts as other.
TEST_P(ExitCodeOrder, FirstConditionThatAppliesWins)
{
    ConfigurationOutcome outcome;
    outcome.javaHome = GetParam().javaHome;
    outcome.jreHome = GetParam().jreHome;
    outcome.path = GetParam().path;
    outcome.recordError = GetParam().recordError;
    std::optional<ConsoleJavaVerdict> verdict;
    // A verdict is built only when the row has one, so exitCodeFor also sees the nullopt case.
    if (GetParam().verdict) {
        verdict = ConsoleJavaVerdict();
        verdict->winner = *GetParam().verdict;
    }
    EXPECT_EQ(exitCodeFor(outcome, verdict), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ExitCodeOrder, testing::ValuesIn(exitCases));

// Answers as told and notes what it was asked.
class FakeConversation final : public ConfigureConversation {
public:
    // Answers both the failed-folder-check question and the JRE question.
    bool acceptFailedCheck = false;
    // Declined by default, which ends a refused run without a report.
    ElevationAnswer elevation = ElevationAnswer::declined;

    // Each question in the order asked. Tests compare the whole list, so an extra or missing
    // question fails them.
    std::vector<std::string> asked;
    // Scope of the last reportOutcome call; empty if no report was made.
    std::optional<EnvironmentScope> reportedScope;
    // The most recent offer; a later run overwrites it.
    std::optional<RefusalOffer> offered;

    void refuse(const std::wstring&) override { asked.push_back("refuse"); }
    void useFolder(const std::wstring&) override { asked.push_back("useFolder"); }
    ProposalAnswer answerProposedHome(const std::wstring&, const JdkFolderCheck&) override
    {
        asked.push_back("proposedHome");
        // Always takes the proposed home, so a bin folder or java.exe leads on to its home.
        return ProposalAnswer::useProposedHome;
    }
    bool acceptFailedFolderCheck(const std::wstring&, const JdkFolderCheck&) override
    {
        asked.push_back("failedFolderCheck");
        return acceptFailedCheck;
    }
    bool acceptJre(const std::wstring&) override
    {
        asked.push_back("jre");
        return acceptFailedCheck;
    }
    ElevationAnswer offerElevation(const ConfigurationOutcome&, const RefusalOffer& offer) override
    {
        asked.push_back("elevation");
        offered = offer;
        return elevation;
    }
    ElevatedRun runElevated(const std::wstring&) override
    {
        asked.push_back("runElevated");
        // Default-constructed; no tests here answer elevation with a run.
        return ElevatedRun();
    }
    JavaFirstAnswer offerJavaFirst(const ConfigurationOutcome&, const ConsoleJavaVerdict&) override
    {
        asked.push_back("javaFirst");
        // Always declined.
        return JavaFirstAnswer::declined;
    }
    void reportOutcome(const ConfigurationOutcome&, const std::optional<ConsoleJavaVerdict>&,
                       EnvironmentScope scope) override
    {
        asked.push_back("report");
        reportedScope = scope;
    }
    void reportElevated(const ElevatedRun&, const std::optional<ConsoleJavaVerdict>&) override
    {
        asked.push_back("reportElevated");
    }
};

// Runs against the shell-object stand-in; the variables of both scopes and
// the undo records are put back afterwards.
class ConfigureRoad : public testing::Test {
protected:
    // Homes are cleared in both scopes, the user PATH is removed, and the machine PATH gets a
    // known expandable value. The SavedVariable members restore all six afterwards.
    void SetUp() override
    {
        for (const wchar_t* name : {L"JAVA_HOME", L"JRE_HOME"}) {
            testsupport::deleteValue(testsupport::systemEnvironment, name);
            testsupport::deleteValue(testsupport::userEnvironment, name);
        }
        testsupport::deleteValue(testsupport::userEnvironment, L"PATH");
        testsupport::writeValue(testsupport::systemEnvironment, L"PATH",
                                {REG_EXPAND_SZ, L"%SystemRoot%\\system32;%SystemRoot%"});
    }
    void TearDown() override
    {
        // A run may leave an undo record in either scope, depending on where it wrote, so both are
        // removed.
        removeUndoRecord(liveSystem(), EnvironmentScope::machine);
        removeUndoRecord(liveSystem(), EnvironmentScope::user);
    }

    // Only the folder is set; every other request field keeps its default.
    int run(const std::wstring& folder)
    {
        ConfigurationRequest request;
        request.folder = folder;
        return runConfiguration(request, conversation);
    }

    FakeConversation conversation;
    // home() is used as a valid JDK, and root() as a place for paths that do not exist.
    testsupport::JdkFolder jdk;

private:
    testsupport::SavedVariable savedJavaHome{testsupport::systemEnvironment, L"JAVA_HOME"};
    testsupport::SavedVariable savedJreHome{testsupport::systemEnvironment, L"JRE_HOME"};
    testsupport::SavedVariable savedPath{testsupport::systemEnvironment, L"PATH"};
    testsupport::SavedVariable savedUserJavaHome{testsupport::userEnvironment, L"JAVA_HOME"};
    testsupport::SavedVariable savedUserJreHome{testsupport::userEnvironment, L"JRE_HOME"};
    testsupport::SavedVariable savedUserPath{testsupport::userEnvironment, L"PATH"};
};

TEST_F(ConfigureRoad, ABlankFolderIsRefusedBeforeAnythingElse)
{
    // Blank input is refused with no folder check, no question and no write.
    EXPECT_EQ(run(L"   "), exitcode::usageOrInput);
    EXPECT_EQ(conversation.asked, std::vector<std::string>{"refuse"});
}

TEST_F(ConfigureRoad, AFailedFolderCheckDeclinedWritesNothing)
{
    // acceptFailedCheck is false, so the check is declined and JAVA_HOME stays absent.
    EXPECT_EQ(run(jdk.root() + L"\\missing"), exitcode::folderCheckFailed);
    EXPECT_EQ(conversation.asked, std::vector<std::string>{"failedFolderCheck"});
    EXPECT_FALSE(testsupport::readValue(testsupport::systemEnvironment, L"JAVA_HOME").has_value());
}

TEST_F(ConfigureRoad, ARefusalDeclinedEndsWithTwo)
{
    // Elevation is declined by default, so the run ends with no report and nothing written.
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
    EXPECT_EQ(run(jdk.home()), exitcode::nothingWritten);
    EXPECT_EQ(conversation.asked, std::vector<std::string>{"elevation"});
}

// "This user" configures the user scope in the same road, and reports it.
TEST_F(ConfigureRoad, ARefusalAnsweredThisUserWritesTheUserScope)
{
    // The machine refusal stays on; only user-scope writes can succeed, and the machine JAVA_HOME
    // must stay absent.
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
    conversation.elevation = ElevationAnswer::thisUser;

    EXPECT_EQ(run(jdk.home()), exitcode::allWritten);
    EXPECT_EQ(conversation.asked, (std::vector<std::string>{"elevation", "report"}));
    EXPECT_EQ(conversation.reportedScope, EnvironmentScope::user);
    EXPECT_EQ(testsupport::readValue(testsupport::userEnvironment, L"JAVA_HOME"),
              (testsupport::StoredValue{REG_SZ, jdk.home()}));
    EXPECT_FALSE(testsupport::readValue(testsupport::systemEnvironment, L"JAVA_HOME").has_value());
}

// Each way into a JDK's home as people give it ends with that home written,
// clean: pasted with quotes and blanks, with a trailing backslash, or as the
// bin folder or java.exe inside it (the home above is then the only offer).
struct PastedCase {
    const char* label;
    const wchar_t* typed;  // "{jdk}" stands for the home
    // A clean home is confirmed with useFolder. A bin folder goes through proposedHome. A quoted
    // java.exe gets useFolder and then proposedHome.
    std::vector<std::string> asked;
};

std::ostream& operator<<(std::ostream& out, const PastedCase& c)
{
    return out << c.label;
}

const PastedCase pastedCases[] = {
    {"as Explorer copies it", L" \"{jdk}\" ", {"useFolder", "report"}},
    {"with a trailing backslash", L"{jdk}\\", {"useFolder", "report"}},
    {"quoted with a trailing backslash", L"\"{jdk}\\\"", {"useFolder", "report"}},
    {"its bin folder", L"{jdk}\\bin", {"proposedHome", "report"}},
    {"its java.exe, quoted", L"\"{jdk}\\bin\\java.exe\"", {"useFolder", "proposedHome", "report"}},
};

class PastedFolderRoad : public ConfigureRoad, public testing::WithParamInterface<PastedCase> {};

TEST_P(PastedFolderRoad, WritesTheJdkHomeClean)
{
    std::wstring typed = GetParam().typed;
    // Every typed value holds exactly one "{jdk}", so a single replace is enough.
    typed.replace(typed.find(L"{jdk}"), 5, jdk.home());

    EXPECT_EQ(run(typed), exitcode::allWritten);
    EXPECT_EQ(conversation.asked, GetParam().asked);
    EXPECT_EQ(testsupport::readValue(testsupport::systemEnvironment, L"JAVA_HOME"),
              (testsupport::StoredValue{REG_SZ, jdk.home()}));
}

INSTANTIATE_TEST_SUITE_P(Table, PastedFolderRoad, testing::ValuesIn(pastedCases));

// A JRE is asked about; declining writes nothing, accepting writes it.
TEST_F(ConfigureRoad, AJreIsWrittenOnlyWhenAccepted)
{
    // A JRE home with only bin\java.exe; the temporary folder's name contains a space.
    const testsupport::TempFolder root{L"zovrel jre"};
    ASSERT_TRUE(root.writeFile(L"jre-21\\bin\\java.exe"));
    const std::wstring jre = root.path() + L"\\jre-21";

    // acceptFailedCheck is still false here, so acceptJre declines.
    EXPECT_EQ(run(jre), exitcode::folderCheckFailed);
    EXPECT_EQ(conversation.asked, std::vector<std::string>{"jre"});
    EXPECT_FALSE(testsupport::readValue(testsupport::systemEnvironment, L"JAVA_HOME").has_value());

    conversation.asked.clear();
    conversation.acceptFailedCheck = true;
    // Given as its bin folder, the home is proposed first, then asked about as a JRE; accepting
    // writes the JRE's home.
    EXPECT_EQ(run(jre + L"\\bin"), exitcode::allWritten);
    EXPECT_EQ(conversation.asked, (std::vector<std::string>{"proposedHome", "jre", "report"}));
    EXPECT_EQ(testsupport::readValue(testsupport::systemEnvironment, L"JAVA_HOME"),
              (testsupport::StoredValue{REG_SZ, jre}));
}

// "This user only" is offered with what it would leave running: a java on
// the machine PATH runs ahead of every user entry, and is named before any
// write. The step that puts Java first never offers it.
TEST_F(ConfigureRoad, ARefusalOffersThisUserWithTheMachineJavaThatWouldStillRun)
{
    // A folder holding java.exe placed first on the machine PATH, so it would still run ahead of
    // any user entry.
    const testsupport::TempFolder shim{L"zovrel javapath"};
    ASSERT_TRUE(shim.writeFile(L"java.exe"));
    testsupport::writeValue(testsupport::systemEnvironment, L"PATH",
                            {REG_EXPAND_SZ, shim.path() + L";%SystemRoot%\\system32"});
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);

    EXPECT_EQ(run(jdk.home()), exitcode::nothingWritten);
    ASSERT_TRUE(conversation.offered.has_value());
    EXPECT_TRUE(conversation.offered->thisUser);
    EXPECT_EQ(conversation.offered->machineJava, shim.path() + L"\\java.exe");

    // The same refusal with javaFirst set. asked is not cleared or checked; only the new offer,
    // which overwrites the old one, is examined.
    ConfigurationRequest javaFirst;
    javaFirst.folder = jdk.home();
    javaFirst.javaFirst = true;
    EXPECT_EQ(runConfiguration(javaFirst, conversation), exitcode::nothingWritten);
    EXPECT_FALSE(conversation.offered->thisUser);
}

TEST_F(ConfigureRoad, ARefusalWithNoMachineJavaNamesNone)
{
    // The machine PATH from SetUp holds no java.exe, so the offer names no machine java.
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
    EXPECT_EQ(run(jdk.home()), exitcode::nothingWritten);
    ASSERT_TRUE(conversation.offered.has_value());
    EXPECT_TRUE(conversation.offered->thisUser);
    EXPECT_FALSE(conversation.offered->machineJava.has_value());
}

}  // namespace
