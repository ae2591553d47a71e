#include "CommandLineMode.h"

#include "CliTexts.h"
#include "CommandOutput.h"
#include "ConfigureFlow.h"
#include "ExitCodes.h"
#include "JdkDiscovery.h"
#include "Messages.h"
#include "Texts.h"
#include "UndoJournal.h"
#include "SystemHelper.h"
#include "TextConversion.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace {

constexpr bool machineScope = false;
constexpr bool userScope = true;

UINT iconFor(int exitCode)
{
    if (exitCode == exitcode::allWritten) return 0;
    if (exitCode == exitcode::usageOrInput || exitCode == exitcode::folderCheckFailed ||
        exitCode == exitcode::noMatchingJdk) {
        return MB_ICONWARNING;
    }
    return MB_ICONERROR;
}

int finished(CommandOutput& output, int exitCode)
{
    output.finish(iconFor(exitCode));
    return exitCode;
}

void writeLines(CommandOutput& output, const std::wstring& text)
{
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        output.writeLine(text.substr(start, end - start));
        start = end + 1;
    }
}

EnvironmentScope scopeOf(const CommandLineOptions& options)
{
    return options.user ? EnvironmentScope::user : EnvironmentScope::machine;
}

ConfigurationRequest requestFor(const CommandLineOptions& options, const std::wstring& folder)
{
    ConfigurationRequest request;
    request.folder = folder;
    request.scope = scopeOf(options);
    request.javaFirst = options.javaFirst;
    return request;
}

std::wstring scopeLine(EnvironmentScope scope)
{
    return scope == EnvironmentScope::user ? strings::lineScopeUser : strings::lineScopeMachine;
}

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

// The command line asks nothing: --force answers the folder check, and it
// never elevates by itself (a deployment tool runs it elevated already).
class CommandLineConversation final : public ConfigureConversation {
public:
    CommandLineConversation(CommandOutput& output, bool force) : output_(output), force_(force) {}

    void refuse(const std::wstring& reason) override { output_.writeLine(reason); }

    void useFolder(const std::wstring&) override {}

    ProposalAnswer answerProposedHome(const std::wstring& folder, const JdkFolderCheck& check) override
    {
        return acceptFailedFolderCheck(folder, check) ? ProposalAnswer::keepFolder : ProposalAnswer::writeNothing;
    }

    bool acceptFailedFolderCheck(const std::wstring& folder, const JdkFolderCheck& check) override
    {
        if (force_) return true;
        output_.writeLine(describeJdkFolder(folder, check));
        output_.writeLine(strings::lineFolderRefused);
        return false;
    }

    ElevationAnswer offerElevation(const ConfigurationOutcome&) override { return ElevationAnswer::notOffered; }

    ElevatedRun runElevated(const std::wstring&) override { return ElevatedRun(); }

    // --java-first asks for it beforehand.
    JavaFirstAnswer offerJavaFirst(const ConfigurationOutcome&, const ConsoleJavaVerdict&) override
    {
        return JavaFirstAnswer::notOffered;
    }

    void reportOutcome(const ConfigurationOutcome& outcome, const std::optional<ConsoleJavaVerdict>& verdict,
                       EnvironmentScope scope) override
    {
        output_.writeLine(scopeLine(scope));
        for (const VariableOutcome* variable : outcome.variables()) output_.writeLine(variableLine(*variable));
        if (verdict) output_.writeLine(describeConsoleVerdict(*verdict));
    }

    void reportElevated(const ElevatedRun&, const std::optional<ConsoleJavaVerdict>&) override {}

private:
    CommandOutput& output_;
    bool force_;
};

int configure(const CommandLineOptions& options)
{
    CommandOutput output(options.quiet);
    CommandLineConversation conversation(output, options.force);
    return finished(output, runConfiguration(requestFor(options, options.javaHome), conversation));
}

std::wstring undoLine(const UndoneVariable& variable)
{
    switch (variable.result) {
    case UndoResult::restored:
        return filledIn(filledIn(strings::lineRestored, L"{name}", variable.name), L"{value}",
                        variable.restored.present ? variable.restored.data : std::wstring(strings::notSet));
    case UndoResult::unchanged:
        return filledIn(strings::lineUnchanged, L"{name}", variable.name);
    case UndoResult::changedSince:
        return filledIn(strings::lineChangedSince, L"{name}", variable.name);
    case UndoResult::failed:
        break;
    }
    return filledIn(strings::lineNotRestored, L"{name}", variable.name) + describeUndoFailure(variable);
}

}  // namespace

// 9 without a record; then as for a configuration: 2 nothing restored because
// it was refused, 4 in part (or a record that could not be read or
// removed), 0 every variable back as it was.
int undoExitCode(const UndoOutcome& outcome)
{
    if (!outcome.recordFound) {
        if (outcome.recordError == E_ACCESSDENIED) return exitcode::nothingWritten;
        return FAILED(outcome.recordError) ? exitcode::partlyWritten : exitcode::nothingToUndo;
    }
    if (outcome.recordCheck.problem != RecordProblem::none) return exitcode::undoRecordInvalid;
    const auto& variables = outcome.variables;
    const auto back = [](const UndoneVariable& v) {
        return v.result == UndoResult::restored || v.result == UndoResult::unchanged;
    };
    if (std::all_of(variables.begin(), variables.end(), back) && SUCCEEDED(outcome.recordError)) {
        return exitcode::allWritten;
    }
    if (std::none_of(variables.begin(), variables.end(),
                     [](const UndoneVariable& v) { return v.result == UndoResult::restored; })) {
        const bool refused = std::any_of(variables.begin(), variables.end(),
                                         [](const UndoneVariable& v) { return v.error == E_ACCESSDENIED; });
        if (refused) return exitcode::nothingWritten;
    }
    return exitcode::partlyWritten;
}

namespace {

int undo(const CommandLineOptions& options)
{
    CommandOutput output(options.quiet);
    const EnvironmentScope scope = scopeOf(options);
    const UndoOutcome outcome = undoLastConfiguration(liveSystem(), scope);
    if (!outcome.recordFound) {
        const bool unreadable = FAILED(outcome.recordError);
        output.writeLine(unreadable ? filledIn(strings::lineRecordUnreadable, L"{code}", describeError(outcome.recordError))
                                    : std::wstring(strings::lineNothingToUndo));
        return finished(output, undoExitCode(outcome));
    }
    if (outcome.recordCheck.problem != RecordProblem::none) {
        output.writeLine(describeRecordProblem(outcome.recordCheck));
        return finished(output, undoExitCode(outcome));
    }
    output.writeLine(scopeLine(scope));
    for (const UndoneVariable& variable : outcome.variables) output.writeLine(undoLine(variable));
    if (FAILED(outcome.recordError)) {
        output.writeLine(filledIn(strings::lineRecordNotRemoved, L"{code}", describeError(outcome.recordError)));
    }
    return finished(output, undoExitCode(outcome));
}

std::wstring orDash(const std::wstring& value)
{
    return value.empty() ? L"-" : value;
}

const wchar_t* kindName(JavaKind kind)
{
    return kind == JavaKind::jdk ? L"JDK" : L"JRE";
}

std::wstring javaHomeMark(unsigned sources)
{
    const bool machine = sources & javasource::machineJavaHome;
    const bool user = sources & javasource::userJavaHome;
    if (machine && user) return L"machine,user";
    return machine ? L"machine" : user ? L"user" : L"-";
}

// The columns are documented in the usage text and the README; scripts
// split on the tabs, so their order never changes.
std::wstring listLine(const JavaHome& home)
{
    const std::wstring arch = home.release.arch == JavaArch::unknown ? L"-" : archName(home.release.arch);
    return orDash(home.release.version) + L'\t' + orDash(home.release.vendor) + L'\t' + arch + L'\t' +
           kindName(home.kind) + L'\t' + (home.perUser ? L"user" : L"-") + L'\t' + home.folder + L'\t' +
           javaHomeMark(home.sources);
}

int list()
{
    CommandOutput output(false);
    const std::vector<JavaHome> homes = discoverJavaHomes(machineSources());
    if (homes.empty()) output.writeLine(strings::lineNothingFound);
    for (const JavaHome& home : homes) output.writeLine(listLine(home));
    return finished(output, exitcode::allWritten);
}

std::wstring foundSummary(const std::vector<JavaHome>& homes)
{
    std::wstring summary;
    for (const JavaHome& home : homes) {
        if (!summary.empty()) summary += strings::lineFoundSeparator;
        summary += orDash(home.release.version) + L' ' + kindName(home.kind) + L' ' + home.folder;
        if (home.perUser) summary += strings::lineFoundPerUser;
    }
    return summary.empty() ? strings::lineFoundNone : summary;
}

// A per-user home suits only the user scope: other users cannot read it.
int configureFound(const CommandLineOptions& options)
{
    CommandOutput output(options.quiet);
    const std::vector<JavaHome> homes = discoverJavaHomes(machineSources());
    const JavaHome* chosen = firstEligibleJdk(homes, options.jdkMajor, options.user);
    if (!chosen) {
        const std::wstring version = options.jdkMajor ? decimalText(options.jdkMajor) : strings::lineNewestJdk;
        output.writeLine(filledIn(filledIn(strings::lineNoMatchingJdk, L"{version}", version), L"{found}",
                                  foundSummary(homes)));
        return finished(output, exitcode::noMatchingJdk);
    }
    output.writeLine(filledIn(strings::lineJdkChosen, L"{folder}", chosen->folder));
    CommandLineConversation conversation(output, options.force);
    return finished(output, runConfiguration(requestFor(options, chosen->folder), conversation));
}

bool hasName(const Text& entry, const char* name)
{
    const size_t length = std::char_traits<char>::length(name);
    return entry.size() > length && entry[length] == '=' && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE,
                                                                           entry.c_str(), static_cast<int>(length),
                                                                           name, static_cast<int>(length)) == CSTR_EQUAL;
}

std::wstring valueOf(const TextList& entries, const char* name)
{
    for (const Text& entry : entries) {
        if (hasName(entry, name)) return toWide(entry.substr(std::char_traits<char>::length(name) + 1));
    }
    return std::wstring();
}

void showScope(CommandOutput& output, const TextList& entries, const wchar_t* scope)
{
    for (const char* name : {"JAVA_HOME", "JRE_HOME"}) {
        const std::wstring value = valueOf(entries, name);
        output.writeLine(filledIn(filledIn(filledIn(strings::lineShowVariable, L"{scope}", scope), L"{name}",
                                           toWide(name)),
                                  L"{value}", value.empty() ? strings::notSet : value));
    }
    output.writeLine(filledIn(strings::lineShowPath, L"{scope}", scope));
    const std::wstring path = valueOf(entries, "PATH");
    size_t start = 0;
    while (start < path.size()) {
        const size_t end = std::min(path.find(L';', start), path.size());
        if (end > start) output.writeLine(L"  " + path.substr(start, end - start));
        start = end + 1;
    }
}

int show()
{
    CommandOutput output(false);
    SystemHelperPtr helper = SystemHelper::create();
    TextList machine;
    TextList user;
    // -1: the shell object cannot be created.
    if (helper->listVariables(machineScope, machine) < 0) {
        output.writeLine(strings::causeShellUnavailable);
        return finished(output, exitcode::shellUnavailable);
    }
    // The listing leaves its failure in the thread's last-error value.
    bool complete = SUCCEEDED(static_cast<HRESULT>(GetLastError()));
    helper->listVariables(userScope, user);
    complete = complete && SUCCEEDED(static_cast<HRESULT>(GetLastError()));
    showScope(output, machine, strings::lineShowScopeMachine);
    showScope(output, user, strings::lineShowScopeUser);
    output.writeLine(describeConsoleVerdict(checkNewConsoleJava()));
    if (complete) return finished(output, exitcode::allWritten);
    output.writeLine(strings::lineShowIncomplete);
    return finished(output, exitcode::partlyWritten);
}

int usage(int exitCode, const std::wstring& offendingArgument)
{
    CommandOutput output(false);
    if (exitCode != exitcode::allWritten) {
        output.writeLine(filledIn(strings::lineUnknownArgument, L"{argument}", offendingArgument));
    }
    writeLines(output, strings::usage);
    return finished(output, exitCode);
}

}  // namespace

int runCommandLine(const CommandLineOptions& options)
{
    switch (options.mode) {
    case CommandMode::configure:
        return configure(options);
    case CommandMode::configureFound:
        return configureFound(options);
    case CommandMode::list:
        return list();
    case CommandMode::undo:
        return undo(options);
    case CommandMode::show:
        return show();
    case CommandMode::help:
        return usage(exitcode::allWritten, std::wstring());
    case CommandMode::usageError:
    case CommandMode::window:
        break;
    }
    return usage(exitcode::usageOrInput, options.offendingArgument);
}
