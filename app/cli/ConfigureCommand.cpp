#include "ConfigureCommand.h"

#include "CliTexts.h"
#include "CommandCommon.h"
#include "ConfigureFlow.h"
#include "ExitCodes.h"
#include "Messages.h"
#include "Texts.h"

namespace {

// The command line asks nothing: --force answers the folder check, and it
// never elevates by itself (a deployment tool runs it elevated already).
// What the flow tells is kept for the report.
class CommandLineConversation final : public ConfigureConversation {
public:
    CommandLineConversation(ConfiguredFolder& result, bool force) : result_(result), force_(force) {}

    void refuse(const std::wstring& reason) override { result_.refusal = reason; }

    void useFolder(const std::wstring&) override {}

    // A bin folder or a java.exe can never work: the home above it is taken,
    // and the report says so.
    ProposalAnswer answerProposedHome(const std::wstring& folder, const JdkFolderCheck& check) override
    {
        result_.notices.push_back(describeJdkFolder(folder, check));
        result_.notices.push_back(filledIn(strings::lineUsingHomeAbove, L"{home}", check.proposedHome));
        return ProposalAnswer::useProposedHome;
    }

    // A JRE runs programs: it is written, with a warning that it compiles none.
    bool acceptJre(const std::wstring& folder) override
    {
        result_.notices.push_back(describeJdkFolder(folder, {JdkFolderState::jreHome, {}}));
        result_.notices.push_back(strings::lineJreWritten);
        return true;
    }

    bool acceptFailedFolderCheck(const std::wstring& folder, const JdkFolderCheck& check) override
    {
        if (force_) return true;
        result_.folderRefusal = FolderRefusal{folder, check};
        return false;
    }

    ElevationAnswer offerElevation(const ConfigurationOutcome&, const RefusalOffer&) override
    {
        return ElevationAnswer::notOffered;
    }

    ElevatedRun runElevated(const std::wstring&) override { return ElevatedRun(); }

    // --java-first asks for it beforehand.
    JavaFirstAnswer offerJavaFirst(const ConfigurationOutcome&, const ConsoleJavaVerdict&) override
    {
        return JavaFirstAnswer::notOffered;
    }

    void reportOutcome(const ConfigurationOutcome& outcome, const std::optional<ConsoleJavaVerdict>& verdict,
                       EnvironmentScope scope) override
    {
        result_.written = WrittenOutcome{outcome, verdict, scope};
    }

    void reportElevated(const ElevatedRun&, const std::optional<ConsoleJavaVerdict>&) override {}

private:
    ConfiguredFolder& result_;
    bool force_;
};

std::wstring variableLine(const VariableOutcome& variable)
{
    const std::wstring name = variable.name;
    switch (variable.state) {
    case VariableState::written: {
        const std::wstring old = variable.before.present ? variable.before.data : strings::notSet;
        return filledIn(filledIn(filledIn(strings::lineWritten, L"{name}", name), L"{old}", old), L"{new}",
                        variable.planned);
    }
    case VariableState::upToDate:
        return filledIn(strings::lineUpToDate, L"{name}", name);
    case VariableState::notWritten:
    case VariableState::notAttempted:
        break;
    }
    return filledIn(strings::lineNotWritten, L"{name}", name) + describeFailureCause(variable);
}

void writeWritten(CommandOutput& output, const WrittenOutcome& written)
{
    output.writeLine(scopeLine(written.scope));
    for (const VariableOutcome* variable : written.outcome.variables()) output.writeLine(variableLine(*variable));
    if (written.verdict) output.writeLine(describeConsoleVerdict(*written.verdict));
    const bool javaFirstHelps = written.verdict && written.scope == EnvironmentScope::machine &&
                                written.verdict->winner == ConsoleJavaWinner::earlierPathEntry;
    if (javaFirstHelps) output.writeLine(strings::lineJavaFirstHint);
    const std::wstring replans = describeReplans(written.outcome);
    if (!replans.empty()) output.writeLine(replans);
    if (written.outcome.changedSincePlan) output.writeLine(strings::causeChangedMeanwhile);
    for (const std::wstring& entry : written.outcome.entriesLost) {
        output.writeLine(filledIn(strings::causeEntryLost, L"{entry}", entry));
    }
}

// One line per home found, indented under the line that says none suits.
void writeFound(CommandOutput& output, const std::vector<JavaHome>& homes)
{
    if (homes.empty()) output.writeLine(std::wstring(strings::lineFoundIndent) + strings::lineFoundNone);
    for (const JavaHome& home : homes) {
        std::wstring line = strings::lineFoundIndent + orDash(home.release.version) + L' ' + kindName(home.kind) +
                            L' ' + home.folder;
        if (home.perUser) line += strings::lineFoundPerUser;
        output.writeLine(line);
    }
}

}  // namespace

ConfiguredFolder configureFolder(const std::wstring& folder, const CommandLineOptions& options)
{
    ConfiguredFolder result;
    CommandLineConversation conversation(result, options.force);
    ConfigurationRequest request;
    request.folder = folder;
    request.scope = scopeOf(options);
    request.javaFirst = options.javaFirst;
    result.exitCode = runConfiguration(request, conversation);
    return result;
}

// A per-user home suits only the user scope: other users cannot read it.
ConfiguredFoundJdk configureFoundJdk(const CommandLineOptions& options)
{
    ConfiguredFoundJdk result;
    result.major = options.jdkMajor;
    result.found = discoverJavaHomes(machineSources());
    const JavaHome* chosen = firstEligibleJdk(result.found, options.jdkMajor, options.user);
    if (!chosen) return result;
    result.chosen = chosen->folder;
    result.configured = configureFolder(chosen->folder, options);
    return result;
}

void writeText(CommandOutput& output, const ConfiguredFolder& configured)
{
    for (const std::wstring& notice : configured.notices) output.writeLine(notice);
    if (configured.refusal) output.writeLine(*configured.refusal);
    if (const auto& refused = configured.folderRefusal) {
        output.writeLine(describeJdkFolder(refused->folder, refused->check));
        output.writeLine(strings::lineFolderRefused);
    }
    if (configured.written) writeWritten(output, *configured.written);
}

void writeText(CommandOutput& output, const ConfiguredFoundJdk& configured)
{
    if (!configured.chosen) {
        const std::wstring version = configured.major ? decimalText(configured.major) : strings::lineNewestJdk;
        output.writeLine(filledIn(strings::lineNoMatchingJdk, L"{version}", version));
        writeFound(output, configured.found);
        return;
    }
    output.writeLine(filledIn(strings::lineJdkChosen, L"{folder}", *configured.chosen));
    writeText(output, configured.configured);
}

int exitCodeOf(const ConfiguredFoundJdk& configured)
{
    return configured.chosen ? configured.configured.exitCode : exitcode::noMatchingJdk;
}

int runConfigure(const CommandLineOptions& options)
{
    CommandOutput output(options.quiet);
    const ConfiguredFolder configured = configureFolder(options.javaHome, options);
    writeText(output, configured);
    return finished(output, configured.exitCode);
}

int runConfigureFound(const CommandLineOptions& options)
{
    CommandOutput output(options.quiet);
    const ConfiguredFoundJdk configured = configureFoundJdk(options);
    writeText(output, configured);
    return finished(output, exitCodeOf(configured));
}
