#include "ConfigureFlow.h"

#include "Elevation.h"
#include "Messages.h"

#include <algorithm>

namespace {

bool refusedByMachineScope(const ConfigurationOutcome& outcome)
{
    const auto variables = outcome.variables();
    return std::any_of(variables.begin(), variables.end(),
                       [](const VariableOutcome* v) { return v->cause == FailureCause::accessDenied; });
}

// The folder to write, or nothing when the conversation chose to write nothing.
std::optional<std::wstring> checkedFolder(const std::wstring& folder, ConfigureConversation& conversation)
{
    const JdkFolderCheck check = checkJdkFolder(folder);
    switch (check.state) {
    case JdkFolderState::jdkHome:
        return folder;
    case JdkFolderState::insideJdkHome:
        switch (conversation.answerProposedHome(folder, check)) {
        case ProposalAnswer::useProposedHome:
            return check.proposedHome;
        case ProposalAnswer::keepFolder:
            return folder;
        case ProposalAnswer::writeNothing:
            return std::nullopt;
        }
        return std::nullopt;
    case JdkFolderState::missing:
    case JdkFolderState::notAFolder:
    case JdkFolderState::noJavaExe:
        break;
    }
    if (conversation.acceptFailedFolderCheck(folder, check)) return folder;
    return std::nullopt;
}

bool elevatedRunWroteAll(const ElevatedRun& run)
{
    return run.started && run.exitCodeRead &&
           (run.exitCode == exitcode::allWritten || run.exitCode == exitcode::otherJavaRuns);
}

// The elevated instance repeats the configuration with no question (the
// folder check was answered here) and no output. What a new console runs is
// judged here, in the user's own process: with over-the-shoulder elevation
// the elevated instance runs as another user and would read the wrong user
// scope, so its own verdict (0 or 6) is not taken.
int runElevatedConfiguration(const std::wstring& folder, ConfigureConversation& conversation)
{
    const ElevatedRun run = conversation.runElevated(unattendedArguments(folder));
    std::optional<ConsoleJavaVerdict> verdict;
    if (elevatedRunWroteAll(run)) verdict = checkNewConsoleJava();
    conversation.reportElevated(run, verdict);
    if (verdict) return verdict->javaHomeWins() ? exitcode::allWritten : exitcode::otherJavaRuns;
    return run.started && run.exitCodeRead ? static_cast<int>(run.exitCode) : exitcode::partlyWritten;
}

}  // namespace

int runConfiguration(const std::wstring& typedFolder, ConfigureConversation& conversation)
{
    if (const FolderInputProblem problem = checkFolderInput(typedFolder); problem != FolderInputProblem::none) {
        conversation.refuse(describeInputProblem(problem));
        return exitcode::usageOrInput;
    }
    const std::wstring absolute = absoluteFolder(typedFolder);
    if (absolute != typedFolder) conversation.useFolder(absolute);
    const std::optional<std::wstring> folder = checkedFolder(absolute, conversation);
    if (!folder) return exitcode::folderCheckFailed;

    const ConfigurationPlan plan = planJavaEnvironment(*folder);
    if (plan.pathTooLong != 0) {
        conversation.refuse(describePathTooLong(plan.pathTooLong));
        return exitcode::pathTooLong;
    }
    const ConfigurationOutcome outcome = plan.shellUnavailable ? plan.outcome : applyPlan(plan);
    if (refusedByMachineScope(outcome)) {
        switch (conversation.offerElevation(outcome)) {
        case ElevationAnswer::accepted:
            return runElevatedConfiguration(*folder, conversation);
        case ElevationAnswer::declined:
            return exitCodeFor(outcome, std::nullopt);
        case ElevationAnswer::notOffered:
            break;
        }
    }
    // The verdict says something only when JAVA_HOME is what we meant it to be.
    std::optional<ConsoleJavaVerdict> verdict;
    if (outcome.javaHome.succeeded()) verdict = checkNewConsoleJava();
    conversation.reportOutcome(outcome, verdict);
    return exitCodeFor(outcome, verdict);
}

int exitCodeFor(const ConfigurationOutcome& outcome, const std::optional<ConsoleJavaVerdict>& verdict)
{
    const auto variables = outcome.variables();
    const auto shellMissing = [](const VariableOutcome* v) { return v->cause == FailureCause::shellUnavailable; };
    const auto failed = [](const VariableOutcome* v) { return !v->succeeded(); };
    const auto notAsPlanned = [](const VariableOutcome* v) { return v->cause == FailureCause::notAsPlanned; };
    if (std::any_of(variables.begin(), variables.end(), shellMissing)) return exitcode::shellUnavailable;
    if (std::any_of(variables.begin(), variables.end(), notAsPlanned)) return exitcode::partlyWritten;
    if (std::any_of(variables.begin(), variables.end(), failed)) {
        return outcome.anyWritten() ? exitcode::partlyWritten : exitcode::nothingWritten;
    }
    if (verdict && !verdict->javaHomeWins()) return exitcode::otherJavaRuns;
    return exitcode::allWritten;
}
