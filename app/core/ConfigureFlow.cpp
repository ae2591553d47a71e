#include "ConfigureFlow.h"

#include "ApplyConfiguration.h"
#include "PlanConfiguration.h"
#include "PreviewConfiguration.h"

#include "Elevation.h"
#include "ExitCodes.h"
#include "Messages.h"
#include "UserScopeForecast.h"

#include <algorithm>

namespace {

bool refusedByMachineScope(const ConfigurationOutcome& outcome)
{
    const auto variables = outcome.variables();
    return std::any_of(variables.begin(), variables.end(),
                       [](const VariableOutcome* v) { return v->cause == FailureCause::accessDenied; });
}

// The folder to write, or nothing when the conversation chose to write nothing.
// The home above a bin folder is checked in turn: it may be a JRE's.
std::optional<std::wstring> checkedFolder(const std::wstring& folder, ConfigureConversation& conversation)
{
    const JdkFolderCheck check = checkJdkFolder(folder);
    switch (check.state) {
    case JdkFolderState::jdkHome:
        return folder;
    case JdkFolderState::jreHome:
        if (conversation.acceptJre(folder)) return folder;
        return std::nullopt;
    case JdkFolderState::insideJdkHome:
        if (conversation.answerProposedHome(folder, check) == ProposalAnswer::useProposedHome) {
            return checkedFolder(check.proposedHome, conversation);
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
int runElevatedConfiguration(const ConfigurationRequest& request, ConfigureConversation& conversation)
{
    const ElevatedRun run = conversation.runElevated(unattendedArguments(request.folder, request.javaFirst));
    std::optional<ConsoleJavaVerdict> verdict;
    if (elevatedRunWroteAll(run)) verdict = checkNewConsoleJava();
    conversation.reportElevated(run, verdict);
    if (verdict) return verdict->javaHomeWins() ? exitcode::allWritten : exitcode::otherJavaRuns;
    return run.started && run.exitCodeRead ? static_cast<int>(run.exitCode) : exitcode::partlyWritten;
}

int configureCheckedFolder(const ConfigurationRequest& request, ConfigureConversation& conversation);

// The machine scope refused: as administrator, for this user only, or not at all.
std::optional<int> goOnAfterRefusal(const ConfigurationRequest& request, const ConfigurationOutcome& outcome,
                                    ConfigureConversation& conversation)
{
    RefusalOffer offer;
    offer.thisUser = !request.javaFirst;
    if (offer.thisUser) offer.machineJava = machineJavaAheadOfUser(readEnvironmentSources());
    switch (conversation.offerElevation(outcome, offer)) {
    case ElevationAnswer::administrator:
        return runElevatedConfiguration(request, conversation);
    case ElevationAnswer::thisUser: {
        ConfigurationRequest forThisUser = request;
        forThisUser.scope = EnvironmentScope::user;
        forThisUser.javaFirst = false;
        forThisUser.extendsRecord = false;
        return configureCheckedFolder(forThisUser, conversation);
    }
    case ElevationAnswer::declined:
        return exitCodeFor(outcome, std::nullopt);
    case ElevationAnswer::notOffered:
        break;
    }
    return std::nullopt;
}

// Every variable written, but an earlier machine PATH entry holds another java.
std::optional<int> goOnWithJavaFirst(const ConfigurationRequest& request, const ConfigurationOutcome& outcome,
                                     const ConsoleJavaVerdict& verdict, ConfigureConversation& conversation)
{
    switch (conversation.offerJavaFirst(outcome, verdict)) {
    case JavaFirstAnswer::accepted: {
        ConfigurationRequest javaFirst = request;
        javaFirst.javaFirst = true;
        javaFirst.extendsRecord = true;
        return configureCheckedFolder(javaFirst, conversation);
    }
    case JavaFirstAnswer::declined:
        return exitCodeFor(outcome, verdict);
    case JavaFirstAnswer::notOffered:
        break;
    }
    return std::nullopt;
}

// The writes, the verdict and what is offered after them, for a folder that
// passed its checks.
int configureCheckedFolder(const ConfigurationRequest& request, ConfigureConversation& conversation)
{
    const ConfigurationRun run = configureJavaEnvironment(request);
    if (run.pathTooLong != 0) {
        conversation.refuse(describePathTooLong(run.pathTooLong));
        return exitcode::pathTooLong;
    }
    const ConfigurationOutcome& outcome = run.outcome;
    const bool machine = request.scope == EnvironmentScope::machine;
    if (machine && refusedByMachineScope(outcome)) {
        if (const std::optional<int> code = goOnAfterRefusal(request, outcome, conversation)) return *code;
    }
    // The verdict says something only when JAVA_HOME is what we meant it to be.
    std::optional<ConsoleJavaVerdict> verdict;
    if (outcome.javaHome.succeeded()) verdict = checkNewConsoleJava(request.scope);
    const bool javaFirstHelps = machine && !request.javaFirst && outcome.allSucceeded() && verdict &&
                                verdict->winner == ConsoleJavaWinner::earlierPathEntry;
    if (javaFirstHelps) {
        if (const std::optional<int> code = goOnWithJavaFirst(request, outcome, *verdict, conversation)) return *code;
    }
    conversation.reportOutcome(outcome, verdict, request.scope);
    return exitCodeFor(outcome, verdict);
}

}  // namespace

namespace {

// The input checks and the folder check: the exit code of a refusal, or
// nothing with `checked` holding the folder to write.
std::optional<int> refusedRequest(const ConfigurationRequest& request, ConfigureConversation& conversation,
                                  ConfigurationRequest& checked)
{
    const std::wstring pasted = pastedFolderInput(request.folder);
    if (const FolderInputProblem problem = checkFolderInput(pasted); problem != FolderInputProblem::none) {
        conversation.refuse(describeInputProblem(problem));
        return exitcode::usageOrInput;
    }
    const std::wstring absolute = withoutTrailingBackslash(absoluteFolderInput(pasted));
    if (absolute != request.folder) conversation.useFolder(absolute);
    const std::optional<std::wstring> folder = checkedFolder(absolute, conversation);
    if (!folder) return exitcode::folderCheckFailed;
    checked = request;
    checked.folder = *folder;
    return std::nullopt;
}

}  // namespace

int runConfiguration(const ConfigurationRequest& request, ConfigureConversation& conversation)
{
    ConfigurationRequest checked;
    if (const std::optional<int> refusal = refusedRequest(request, conversation, checked)) return *refusal;
    return configureCheckedFolder(checked, conversation);
}

int previewConfiguration(const ConfigurationRequest& request, ConfigureConversation& conversation,
                         std::optional<ConfigurationPreview>& preview)
{
    ConfigurationRequest checked;
    if (const std::optional<int> refusal = refusedRequest(request, conversation, checked)) return *refusal;
    ConfigurationPlan plan = planJavaEnvironment(checked);
    if (plan.pathTooLong != 0) {
        conversation.refuse(describePathTooLong(plan.pathTooLong));
        return exitcode::pathTooLong;
    }
    preview = previewPlan(std::move(plan), readEnvironmentSources(), mayWriteEnvironment(checked.scope));
    return preview->wouldWrite() ? exitcode::wouldWrite : exitCodeFor(preview->outcome, preview->verdict);
}

int exitCodeFor(const ConfigurationOutcome& outcome, const std::optional<ConsoleJavaVerdict>& verdict)
{
    const auto variables = outcome.variables();
    const auto shellMissing = [](const VariableOutcome* v) { return v->cause == FailureCause::shellUnavailable; };
    const auto failed = [](const VariableOutcome* v) { return !v->succeeded(); };
    const auto notAsPlanned = [](const VariableOutcome* v) {
        return v->cause == FailureCause::notAsPlanned || v->cause == FailureCause::unsupportedType;
    };
    if (std::any_of(variables.begin(), variables.end(), shellMissing)) return exitcode::shellUnavailable;
    if (std::any_of(variables.begin(), variables.end(), notAsPlanned)) return exitcode::partlyWritten;
    if (FAILED(outcome.recordError) || outcome.changedSincePlan || !outcome.entriesLost.empty()) {
        return exitcode::partlyWritten;
    }
    if (std::any_of(variables.begin(), variables.end(), failed)) {
        return outcome.anyWritten() ? exitcode::partlyWritten : exitcode::nothingWritten;
    }
    if (verdict && !verdict->javaHomeWins()) return exitcode::otherJavaRuns;
    return exitcode::allWritten;
}
