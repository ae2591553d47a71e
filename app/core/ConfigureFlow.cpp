#include "ConfigureFlow.h"

#include "Elevation.h"
#include "TextConversion.h"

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

// The elevated instance repeats the configuration with no question (the
// folder check was answered here) and no output. What a new console runs is
// judged here, in the user's own process: with over-the-shoulder elevation
// the elevated instance runs as another user and would read the wrong user scope.
int runElevatedConfiguration(const std::wstring& folder, ConfigureConversation& conversation)
{
    const ElevatedRun run = conversation.runElevated(unattendedArguments(folder));
    std::optional<ConsoleJavaVerdict> verdict;
    if (run.started && run.exitCode == exitcode::allWritten) verdict = checkNewConsoleJava();
    conversation.reportElevated(run, verdict);
    return run.started ? static_cast<int>(run.exitCode) : exitcode::nothingWritten;
}

}  // namespace

int runConfiguration(const std::wstring& typedFolder, ConfigureConversation& conversation)
{
    // The checks come before any helper exists: its destroy balances one
    // CoInitialize, and with no operation run it would undo the thread's
    // OleInitialize instead.
    if (const FolderInputProblem problem = checkFolderInput(typedFolder); problem != FolderInputProblem::none) {
        conversation.refuseInput(problem);
        return exitcode::usageOrInput;
    }
    const std::optional<std::wstring> folder = checkedFolder(typedFolder, conversation);
    if (!folder) return exitcode::folderCheckFailed;

    const ConfigurationOutcome outcome = configureJavaEnvironment(toText(*folder));
    if (refusedByMachineScope(outcome)) {
        switch (conversation.offerElevation(outcome)) {
        case ElevationAnswer::accepted:
            return runElevatedConfiguration(*folder, conversation);
        case ElevationAnswer::declined:
            return exitCodeFor(outcome);
        case ElevationAnswer::notOffered:
            break;
        }
    }
    // The verdict says something only when JAVA_HOME is what we meant it to be.
    std::optional<ConsoleJavaVerdict> verdict;
    if (outcome.javaHome.succeeded()) verdict = checkNewConsoleJava();
    conversation.reportOutcome(outcome, verdict);
    return exitCodeFor(outcome);
}

int exitCodeFor(const ConfigurationOutcome& outcome)
{
    const auto variables = outcome.variables();
    const auto shellMissing = [](const VariableOutcome* v) { return v->cause == FailureCause::shellUnavailable; };
    const auto succeeded = [](const VariableOutcome* v) { return v->succeeded(); };
    if (std::any_of(variables.begin(), variables.end(), shellMissing)) return exitcode::shellUnavailable;
    if (std::none_of(variables.begin(), variables.end(), succeeded)) return exitcode::nothingWritten;
    if (!std::all_of(variables.begin(), variables.end(), succeeded)) return exitcode::partlyWritten;
    return exitcode::allWritten;
}
