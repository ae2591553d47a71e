/*
 * Runs --java-home and --jdk without asking anything. A CommandLineConversation answers each
 * question of the shared configure flow from the options and records what the flow reports into a
 * ConfiguredFolder. configureFolder starts either a real run or, with --dry-run, a preview;
 * configureFoundJdk first picks an installed JDK and then calls configureFolder. The result is
 * printed as lines by writeText or as one JSON document by the writeJson helpers, and its exit
 * code also sets the message-box icon in finished.
 */
#include "ConfigureCommand.h"

#include "CommandCommon.h"
#include "ConfigureFlow.h"
#include "ExitCodes.h"
#include "JsonOutput.h"
#include "ListCommand.h"
#include "Messages.h"
#include "Texts.h"

namespace {

// The command line asks nothing: --force answers the folder check, and it
// never elevates by itself (a deployment tool runs it elevated already).
// What the flow tells is kept for the report.
class CommandLineConversation final : public ConfigureConversation {
public:
    CommandLineConversation(ConfiguredFolder& result, bool force) : result_(result), force_(force) {}

    // The flow's reason for stopping early. writeText prints it, and writeJsonRefusal reports it
    // under the exit code's name.
    void refuse(const std::wstring& reason) override { result_.refusal = reason; }

    // Ignored; the command line prints no separate line for the folder in use.
    void useFolder(const std::wstring&) override {}

    // A bin folder or a java.exe can never work: the home above it is taken,
    // and the report says so.
    ProposalAnswer answerProposedHome(const std::wstring& folder, const JdkFolderCheck& check) override
    {
        // Two notices: what the given folder is, then which home above it is used instead. Both
        // are printed before the written lines.
        result_.notices.push_back(describeJdkFolder(folder, check));
        result_.notices.push_back(filledIn(text(IDS_LINE_USING_HOME_ABOVE), L"{home}", check.proposedHome));
        return ProposalAnswer::useProposedHome;
    }

    // A JRE runs programs: it is written, with a warning that it compiles none.
    bool acceptJre(const std::wstring& folder) override
    {
        // The folder is described from a check whose state is jreHome and whose other member is
        // value-initialized.
        result_.notices.push_back(describeJdkFolder(folder, {JdkFolderState::jreHome, {}}));
        result_.notices.push_back(text(IDS_LINE_JRE_WRITTEN));
        return true;
    }

    bool acceptFailedFolderCheck(const std::wstring& folder, const JdkFolderCheck& check) override
    {
        // Without --force, the refusal is stored for the report and the flow is told to stop.
        // writeText then prints the folder description and the --force hint.
        if (force_) return true;
        result_.folderRefusal = FolderRefusal{folder, check};
        return false;
    }

    ElevationAnswer offerElevation(const ConfigurationOutcome&, const RefusalOffer&) override
    {
        // Elevation is never offered, and runElevated answers with a default ElevatedRun.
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
        // The whole outcome is kept, so the text and JSON reports can later read its variables,
        // verdict and scope.
        result_.written = WrittenOutcome{outcome, verdict, scope};
    }

    void reportElevated(const ElevatedRun&, const std::optional<ConsoleJavaVerdict>&) override {}

private:
    // A reference: the ConfiguredFolder must outlive the conversation, as in configureFolder,
    // where both are locals of the same call.
    ConfiguredFolder& result_;
    bool force_;
};

// The line texts of a run, or of a dry run, which tells the same in the
// conditional.
struct VariableTexts {
    TextId written;
    TextId upToDate;
    TextId notWritten;
};

// The same three states, in the past tense for a run and in the future tense for a dry run.
constexpr VariableTexts runTexts{IDS_LINE_WRITTEN, IDS_LINE_UP_TO_DATE, IDS_LINE_NOT_WRITTEN};
constexpr VariableTexts dryRunTexts{IDS_LINE_WOULD_WRITE, IDS_LINE_ALREADY_RIGHT, IDS_LINE_WOULD_NOT_WRITE};

std::wstring variableLine(const VariableOutcome& variable, const VariableTexts& texts)
{
    const std::wstring name = variable.name;
    switch (variable.state) {
    case VariableState::written: {
        // An absent old value shows as the IDS_NOT_SET text, so {old} is never left blank for a
        // variable that did not exist.
        const std::wstring old = variable.before.present ? variable.before.data : text(IDS_NOT_SET);
        return filledIn(filledIn(filledIn(text(texts.written), L"{name}", name), L"{old}", old), L"{new}",
                        variable.planned);
    }
    case VariableState::upToDate:
        return filledIn(text(texts.upToDate), L"{name}", name);
    // Both failing states share the not-written text, followed by the description of the cause.
    case VariableState::notWritten:
    case VariableState::notAttempted:
        break;
    }
    return filledIn(text(texts.notWritten), L"{name}", name) + describeFailureCause(variable);
}

void writeWritten(CommandOutput& output, const WrittenOutcome& written)
{
    output.writeLine(scopeLine(written.scope));
    for (const VariableOutcome* variable : written.outcome.variables()) {
        output.writeLine(variableLine(*variable, runTexts));
    }
    if (written.verdict) output.writeLine(describeConsoleVerdict(*written.verdict));
    // The --java-first hint is printed only for the machine scope, and only when an earlier PATH
    // entry is what wins.
    const bool javaFirstHelps = written.verdict && written.scope == EnvironmentScope::machine &&
                                written.verdict->winner == ConsoleJavaWinner::earlierPathEntry;
    if (javaFirstHelps) output.writeLine(text(IDS_LINE_JAVA_FIRST_HINT));
    // Empty when the outcome had no replans, and then no line is written.
    const std::wstring replans = describeReplans(written.outcome);
    if (!replans.empty()) output.writeLine(replans);
    if (written.outcome.changedSincePlan) output.writeLine(text(IDS_CAUSE_CHANGED_MEANWHILE));
    // One line for each entry listed in entriesLost.
    for (const std::wstring& entry : written.outcome.entriesLost) {
        output.writeLine(filledIn(text(IDS_CAUSE_ENTRY_LOST), L"{entry}", entry));
    }
}

void writePreview(CommandOutput& output, const ConfigurationPreview& preview)
{
    output.writeLine(text(IDS_LINE_DRY_RUN));
    output.writeLine(scopeLine(preview.scope));
    for (const VariableOutcome* variable : preview.outcome.variables()) {
        output.writeLine(variableLine(*variable, dryRunTexts));
    }
    // Without a verdict, the preview ends after the variable lines and prints no after-change
    // heading.
    if (!preview.verdict) return;
    output.writeLine(text(IDS_LINE_AFTER_CHANGE));
    output.writeLine(describeConsoleVerdict(*preview.verdict));
}

// One line per home found, indented under the line that says none suits.
void writeFound(CommandOutput& output, const std::vector<JavaHome>& homes)
{
    // An empty list still gets one indented line, so the heading is never followed by nothing.
    if (homes.empty()) output.writeLine(std::wstring(L"  ") + text(IDS_LINE_FOUND_NONE));
    for (const JavaHome& home : homes) {
        // The version (or -), the kind and the folder, separated by spaces; a per-user home also
        // gets a marker at the end.
        std::wstring line = L"  " + orDash(home.release.version) + L' ' + kindName(home.kind) +
                            L' ' + home.folder;
        if (home.perUser) line += text(IDS_LINE_FOUND_PER_USER);
        output.writeLine(line);
    }
}

// Fixed English names for the JSON. otherError and any value not listed share the fallback after
// the switch.
const char* causeName(FailureCause cause)
{
    switch (cause) {
    case FailureCause::none:
        return "none";
    case FailureCause::accessDenied:
        return "accessDenied";
    case FailureCause::shellUnavailable:
        return "shellUnavailable";
    case FailureCause::pathUnreadable:
        return "pathUnreadable";
    case FailureCause::pathEmpty:
        return "pathEmpty";
    case FailureCause::recordUnwritable:
        return "recordUnwritable";
    case FailureCause::notAsPlanned:
        return "notAsPlanned";
    case FailureCause::unsupportedType:
        return "unsupportedType";
    case FailureCause::otherError:
        break;
    }
    return "otherError";
}

// A refusal by the machine scope is "refused" whether it was met (a real
// run) or foreseen (a dry run without the rights); a dry run's writes are
// "wouldWrite".
const char* stateName(const VariableOutcome& variable, bool dryRun)
{
    // The cause is checked before the state, so an accessDenied variable is "refused" whatever its
    // state.
    if (variable.cause == FailureCause::accessDenied) return "refused";
    switch (variable.state) {
    case VariableState::written:
        return dryRun ? "wouldWrite" : "written";
    case VariableState::upToDate:
        return "upToDate";
    case VariableState::notWritten:
        return "notWritten";
    case VariableState::notAttempted:
        break;
    }
    return "notAttempted";
}

// noJavaExe is both a named case and the fallback after the switch.
const char* folderStateName(JdkFolderState state)
{
    switch (state) {
    case JdkFolderState::jdkHome:
        return "jdkHome";
    case JdkFolderState::jreHome:
        return "jreHome";
    case JdkFolderState::insideJdkHome:
        return "insideJdkHome";
    case JdkFolderState::missing:
        return "missing";
    case JdkFolderState::notAFolder:
        return "notAFolder";
    case JdkFolderState::noJavaExe:
        break;
    }
    return "noJavaExe";
}

// The value the run meant to write, with the type it would be stored with;
// null when nothing could be planned (no shell object).
void writePlanned(JsonWriter& json, const VariableOutcome& variable)
{
    if (variable.cause == FailureCause::shellUnavailable) {
        json.Null();
        return;
    }
    json.StartObject();
    writeKey(json, "value");
    writeString(json, variable.planned);
    writeKey(json, "type");
    // The type is the one storedTypeFor picks from the planned text, given as its name by
    // registryTypeName.
    writeString(json, registryTypeName(storedTypeFor(variable.planned)));
    json.EndObject();
}

// One object per variable, with keys in a fixed order: name, old, new, state, cause, error.
void writeJson(JsonWriter& json, const VariableOutcome& variable, bool dryRun)
{
    json.StartObject();
    writeKey(json, "name");
    writeString(json, variable.name);
    writeKey(json, "old");
    writeStored(json, variable.before);
    writeKey(json, "new");
    writePlanned(json, variable);
    writeKey(json, "state");
    json.String(stateName(variable, dryRun));
    writeKey(json, "cause");
    json.String(causeName(variable.cause));
    writeKey(json, "error");
    writeError(json, variable.error);
    json.EndObject();
}

void writeJsonVariables(JsonWriter& json, const ConfigurationOutcome& outcome, bool dryRun)
{
    writeKey(json, "variables");
    json.StartArray();
    for (const VariableOutcome* variable : outcome.variables()) writeJson(json, *variable, dryRun);
    json.EndArray();
}

void writeJsonVerdict(JsonWriter& json, const std::optional<ConsoleJavaVerdict>& verdict)
{
    writeKey(json, "verdict");
    if (verdict) {
        writeVerdict(json, *verdict);
    } else {
        json.Null();
    }
}

// "refusal": what stopped the run before anything was planned, by the exit
// code's name; for the folder check, the folder and what it found.
void writeJsonRefusal(JsonWriter& json, const ConfiguredFolder& configured)
{
    writeKey(json, "refusal");
    if (!configured.refusal && !configured.folderRefusal) {
        json.Null();
        return;
    }
    json.StartObject();
    writeKey(json, "reason");
    // The reason is the exit code's name, so configured.exitCode must already be set;
    // configureFolder sets it once the flow returns.
    json.String(exitCodeName(configured.exitCode));
    if (const auto& refused = configured.folderRefusal) {
        writeKey(json, "folder");
        writeString(json, refused->folder);
        writeKey(json, "folderCheck");
        json.String(folderStateName(refused->check.state));
    }
    json.EndObject();
}

void writeJsonConfigured(JsonWriter& json, const ConfiguredFolder& configured, const CommandLineOptions& options)
{
    writeKey(json, "dryRun");
    json.Bool(options.dryRun);
    writeKey(json, "scope");
    writeScope(json, scopeOf(options));
    writeJsonRefusal(json, configured);
    // A real run's outcome takes precedence over a preview. The dryRun flag passed for the
    // variables follows which one is used, not options.dryRun.
    if (configured.written) {
        writeJsonVariables(json, configured.written->outcome, false);
        writeJsonVerdict(json, configured.written->verdict);
    } else if (configured.preview) {
        writeJsonVariables(json, configured.preview->outcome, true);
        writeJsonVerdict(json, configured.preview->verdict);
    } else {
        // Refused before anything was planned.
        writeKey(json, "variables");
        json.StartArray();
        json.EndArray();
        writeJsonVerdict(json, std::nullopt);
    }
}

void writeJsonFoundJdk(JsonWriter& json, const ConfiguredFoundJdk& configured, const CommandLineOptions& options)
{
    writeKey(json, "asked");
    // 0 means newest and is written as a string instead of a number.
    if (configured.major) {
        writeNumber(json, configured.major);
    } else {
        json.String("newest");
    }
    writeKey(json, "found");
    json.StartArray();
    for (const JavaHome& home : configured.found) writeJson(json, home);
    json.EndArray();
    writeKey(json, "chosen");
    if (configured.chosen) {
        writeString(json, *configured.chosen);
    } else {
        json.Null();
    }
    // When nothing was chosen, configured is default-built: it gives no refusal, no variables and
    // a null verdict.
    writeJsonConfigured(json, configured.configured, options);
}

}  // namespace

// The conversation keeps a reference to result, so the caller must keep result alive for as long
// as the returned object.
std::unique_ptr<ConfigureConversation> commandLineConversation(ConfiguredFolder& result, bool force)
{
    return std::make_unique<CommandLineConversation>(result, force);
}

ConfiguredFolder configureFolder(const std::wstring& folder, const CommandLineOptions& options)
{
    ConfiguredFolder result;
    CommandLineConversation conversation(result, options.force);
    ConfigurationRequest request;
    request.folder = folder;
    request.scope = scopeOf(options);
    request.javaFirst = options.javaFirst;
    // A dry run fills result.preview through previewConfiguration; a real run reaches the report
    // through reportOutcome. Either way, the flow's exit code is stored last.
    result.exitCode = options.dryRun ? previewConfiguration(request, conversation, result.preview)
                                     : runConfiguration(request, conversation);
    return result;
}

// A per-user home suits only the user scope: other users cannot read it.
ConfiguredFoundJdk configureFoundJdk(const CommandLineOptions& options)
{
    ConfiguredFoundJdk result;
    result.major = options.jdkMajor;
    // Every home found is kept, eligible or not, so the report can list them all when none suits.
    result.found = discoverJavaHomes(machineSources());
    // jdkMajor 0 asks for the newest, and options.user is passed so that a per-user home can
    // qualify.
    const JavaHome* chosen = firstEligibleJdk(result.found, options.jdkMajor, options.user);
    // No match leaves chosen empty and configured default-built; exitCodeOf turns that into
    // noMatchingJdk.
    if (!chosen) return result;
    result.chosen = chosen->folder;
    result.configured = configureFolder(chosen->folder, options);
    return result;
}

void writeText(CommandOutput& output, const ConfiguredFolder& configured)
{
    // The text report's order: the flow's notices, then a refusal, then a folder-check refusal
    // with its --force hint, then the written lines or the preview.
    for (const std::wstring& notice : configured.notices) output.writeLine(notice);
    if (configured.refusal) output.writeLine(*configured.refusal);
    if (const auto& refused = configured.folderRefusal) {
        output.writeLine(describeJdkFolder(refused->folder, refused->check));
        output.writeLine(text(IDS_LINE_FOLDER_REFUSED));
    }
    if (configured.written) writeWritten(output, *configured.written);
    if (configured.preview) writePreview(output, *configured.preview);
}

void writeText(CommandOutput& output, const ConfiguredFoundJdk& configured)
{
    if (!configured.chosen) {
        // A major of 0 prints the any-version words instead of "0".
        const std::wstring version = configured.major ? decimalText(configured.major) : text(IDS_LINE_NEWEST_JDK);
        output.writeLine(filledIn(text(IDS_LINE_NO_MATCHING_JDK), L"{version}", version));
        writeFound(output, configured.found);
        return;
    }
    output.writeLine(filledIn(text(IDS_LINE_JDK_CHOSEN), L"{folder}", *configured.chosen));
    writeText(output, configured.configured);
}

int exitCodeOf(const ConfiguredFoundJdk& configured)
{
    // The configured exit code counts only once a JDK has been chosen.
    return configured.chosen ? configured.configured.exitCode : exitcode::noMatchingJdk;
}

int runConfigure(const CommandLineOptions& options)
{
    // Lines go to standard output, or nowhere with --quiet.
    CommandOutput output(options.quiet);
    const ConfiguredFolder configured = configureFolder(options.javaHome, options);
    if (options.json) {
        JsonDocument document("javaHome");
        writeJsonConfigured(document.json(), configured, options);
        document.finish(output, configured.exitCode);
    } else {
        writeText(output, configured);
    }
    // Both forms end through finished, so a message box, if there is one, gets the exit code's
    // icon.
    return finished(output, configured.exitCode);
}

int runConfigureFound(const CommandLineOptions& options)
{
    CommandOutput output(options.quiet);
    const ConfiguredFoundJdk configured = configureFoundJdk(options);
    if (options.json) {
        JsonDocument document("jdk");
        writeJsonFoundJdk(document.json(), configured, options);
        // The same exit code goes into the document and into finished, so both report the same
        // result.
        document.finish(output, exitCodeOf(configured));
    } else {
        writeText(output, configured);
    }
    return finished(output, exitCodeOf(configured));
}
