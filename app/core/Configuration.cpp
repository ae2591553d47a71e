#include "Configuration.h"

#include "Automation.h"
#include "ConsoleCheck.h"
#include "FolderPaths.h"
#include "JdkCheck.h"
#include "PathEntries.h"
#include "ScopeConversation.h"
#include "SystemHelper.h"
#include "UndoRecord.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

bool isUser(EnvironmentScope scope)
{
    return scope == EnvironmentScope::user;
}

bool shellObjectCanBeCreated()
{
    const ThreadComInitialisation com(ThreadComInitialisation::Balance::onExit);
    AutomationObject shell;
    return SUCCEEDED(AutomationObject::create(L"WScript.Shell", shell));
}

// A refused write is told by its code; that the shell object is missing
// shows in many codes (unknown ProgID, class not registered, a server that
// will not load), so it is asked directly.
FailureCause causeOf(HRESULT error, FailureCause otherwise)
{
    if (error == E_ACCESSDENIED) return FailureCause::accessDenied;
    if (!shellObjectCanBeCreated()) return FailureCause::shellUnavailable;
    return otherwise;
}

void fail(VariableOutcome& outcome, VariableState state, FailureCause cause, HRESULT error)
{
    outcome.state = state;
    outcome.cause = cause;
    outcome.error = error;
}

StoredVariable plannedValue(const VariableOutcome& variable)
{
    return {true, storedTypeFor(variable.planned), variable.planned};
}

bool needsWrite(const VariableOutcome& variable)
{
    return variable.cause == FailureCause::none && variable.before != plannedValue(variable);
}

EnvironmentSources withPlannedValues(EnvironmentSources sources, const ConfigurationOutcome& outcome,
                                     EnvironmentScope scope)
{
    auto& values = isUser(scope) ? sources.user : sources.machine;
    for (const VariableOutcome* variable : outcome.variables()) {
        if (variable->cause != FailureCause::none) continue;
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [variable](const EnvironmentValue& value) {
                                        return CompareStringOrdinal(value.name.c_str(), -1, variable->name, -1,
                                                                    TRUE) == CSTR_EQUAL;
                                    }),
                     values.end());
        values.push_back({variable->name, variable->planned, storedTypeFor(variable->planned) == REG_EXPAND_SZ});
    }
    return sources;
}

// Java first: the two entries go just before the first entry that holds
// another java, not to the very front, since a JDK's bin holds klist.exe and
// kinit.exe, which must not shadow Windows' own.
std::wstring javaFirstPath(const std::wstring& oldPath, const ConfigurationOutcome& outcome, EnvironmentScope scope)
{
    ConfigurationOutcome withoutPath = outcome;
    withoutPath.path.cause = FailureCause::pathEmpty;  // only the homes, for expanding the entries
    const NewProcessEnvironment console(withPlannedValues(readEnvironmentSources(), withoutPath, scope));
    return withJavaEntriesBefore(oldPath, [&console](const std::wstring& entry) {
        return holdsJavaProgram(expandReferences(pathEntryFolder(entry), console), console);
    });
}

// Only the scope's own PATH, read through the shell object: the process's
// PATH is expanded and holds both scopes' entries, and writing it back would
// corrupt the scope's PATH. A user scope without a PATH is normal: it gets
// one holding just the Java entries.
void planPath(ConfigurationOutcome& outcome, const ConfigurationRequest& request)
{
    VariableOutcome& path = outcome.path;
    std::wstring oldPath;
    const HRESULT readResult = readScopeVariable(isUser(request.scope), path.name, oldPath);
    if (FAILED(readResult)) {
        return fail(path, VariableState::notAttempted, causeOf(readResult, FailureCause::pathUnreadable), readResult);
    }
    if (oldPath.empty() && !isUser(request.scope)) {
        return fail(path, VariableState::notAttempted, FailureCause::pathEmpty, S_OK);
    }
    path.planned = request.javaFirst ? javaFirstPath(oldPath, outcome, request.scope) : withJavaEntries(oldPath);
}

size_t pathLengthIn(const ConfigurationOutcome& outcome, EnvironmentScope scope)
{
    if (outcome.path.cause != FailureCause::none) return 0;
    const NewProcessEnvironment console(withPlannedValues(readEnvironmentSources(), outcome, scope));
    const size_t expanded = console.variable(L"PATH").value_or(std::wstring()).size();
    return std::max(outcome.path.planned.size(), expanded);
}

void write(VariableOutcome& variable, EnvironmentScope scope)
{
    // Planned but not carried out: PATH could not be read or was empty.
    if (variable.cause != FailureCause::none) return;
    if (!needsWrite(variable)) {
        variable.state = VariableState::upToDate;
        return;
    }
    const HRESULT result = writeScopeVariable(isUser(scope), variable.name, variable.planned);
    if (FAILED(result)) {
        return fail(variable, VariableState::notWritten, causeOf(result, FailureCause::otherError), result);
    }
    variable.state = VariableState::written;
}

// What the registry holds afterwards is what counts. One repair is made: a
// shell object that stored the right data as REG_SZ would leave every
// reference in it (PATH's above all) unexpanded, so the type alone is set right.
void readBack(VariableOutcome& variable, EnvironmentScope scope)
{
    if (!variable.succeeded()) return;
    const StoredVariable planned = plannedValue(variable);
    StoredVariable stored = readStoredVariable(scope, variable.name);
    if (stored.present && stored.data == planned.data && stored.type == REG_SZ && planned.type == REG_EXPAND_SZ) {
        writeStoredVariable(scope, variable.name, planned);
        stored = readStoredVariable(scope, variable.name);
    }
    if (stored == planned) return;
    fail(variable, VariableState::notWritten, FailureCause::notAsPlanned, S_OK);
}

RecordedChange changeOf(const VariableOutcome& variable)
{
    return {variable.name, variable.before, plannedValue(variable)};
}

// Written before the first change: when it cannot be, nothing is written.
bool recordPending(ConfigurationOutcome& outcome, EnvironmentScope scope)
{
    UndoRecord record;
    for (const VariableOutcome* variable : outcome.variables()) {
        if (needsWrite(*variable)) record.changes.push_back(changeOf(*variable));
    }
    if (record.changes.empty()) return true;
    const LONG status = saveUndoRecord(scope, record);
    if (status == ERROR_SUCCESS) return true;
    const FailureCause cause =
        status == ERROR_ACCESS_DENIED ? FailureCause::accessDenied : FailureCause::recordUnwritable;
    for (VariableOutcome* variable : outcome.variables()) {
        if (needsWrite(*variable)) fail(*variable, VariableState::notWritten, cause, HRESULT_FROM_WIN32(status));
    }
    return false;
}

// A variable changed by both steps keeps the state from before the first.
void extend(UndoRecord& record, const UndoRecord& earlier)
{
    for (const RecordedChange& change : earlier.changes) {
        const auto again = std::find_if(record.changes.begin(), record.changes.end(),
                                        [&change](const RecordedChange& later) { return later.name == change.name; });
        if (again != record.changes.end()) {
            again->before = change.before;
        } else {
            record.changes.push_back(change);
        }
    }
}

// The record keeps only what was written and read back; a run that wrote
// nothing leaves the record that was there before.
void recordCurrent(const ConfigurationOutcome& outcome, const ConfigurationPlan& plan,
                   const std::optional<UndoRecord>& earlier)
{
    const EnvironmentScope scope = plan.scope;
    UndoRecord record;
    record.pending = false;
    for (const VariableOutcome* variable : outcome.variables()) {
        if (!variable->changed()) continue;
        RecordedChange change = changeOf(*variable);
        // Undo restores only what still holds what was written: the value as stored.
        if (variable->cause == FailureCause::notAsPlanned) change.written = readStoredVariable(scope, variable->name);
        record.changes.push_back(change);
    }
    if (plan.extendsRecord && earlier && !record.changes.empty()) extend(record, *earlier);
    if (!record.changes.empty()) {
        saveUndoRecord(scope, record);
    } else if (earlier) {
        saveUndoRecord(scope, *earlier);
    } else {
        removeUndoRecord(scope);
    }
}

}  // namespace

bool ConfigurationOutcome::allSucceeded() const
{
    const auto all = variables();
    return std::all_of(all.begin(), all.end(), [](const VariableOutcome* v) { return v->succeeded(); });
}

bool ConfigurationOutcome::anyWritten() const
{
    const auto all = variables();
    return std::any_of(all.begin(), all.end(), [](const VariableOutcome* v) { return v->changed(); });
}

std::wstring jreHomeValueFor(const std::wstring& folder)
{
    return holdsJavaExe(joinPath(folder, L"jre\\bin")) ? L"%JAVA_HOME%\\jre" : L"%JAVA_HOME%";
}

ConfigurationPlan planJavaEnvironment(const ConfigurationRequest& request)
{
    ConfigurationPlan plan;
    plan.scope = request.scope;
    plan.extendsRecord = request.extendsRecord;
    if (!shellObjectCanBeCreated()) {
        plan.shellUnavailable = true;
        for (VariableOutcome* variable : plan.outcome.variables()) {
            fail(*variable, VariableState::notAttempted, FailureCause::shellUnavailable, REGDB_E_CLASSNOTREG);
        }
        return plan;
    }
    ConfigurationOutcome& outcome = plan.outcome;
    for (VariableOutcome* variable : outcome.variables()) {
        variable->before = readStoredVariable(request.scope, variable->name);
    }
    outcome.javaHome.planned = request.folder;
    outcome.jreHome.planned = jreHomeValueFor(request.folder);
    planPath(outcome, request);
    const size_t length = pathLengthIn(outcome, request.scope);
    if (length > longestVariable) plan.pathTooLong = length;
    return plan;
}

ConfigurationOutcome applyPlan(const ConfigurationPlan& plan)
{
    ConfigurationOutcome outcome = plan.outcome;
    const std::optional<UndoRecord> earlier = loadUndoRecord(plan.scope);
    if (!recordPending(outcome, plan.scope)) return outcome;
    for (VariableOutcome* variable : outcome.variables()) write(*variable, plan.scope);
    for (VariableOutcome* variable : outcome.variables()) readBack(*variable, plan.scope);
    recordCurrent(outcome, plan, earlier);
    if (outcome.anyWritten()) broadcastEnvironmentChange();
    return outcome;
}

void broadcastEnvironmentChange()
{
    // At most a second per window, so one hung program cannot stall the click.
    constexpr UINT perWindowTimeoutMs = 1000;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                        SMTO_ABORTIFHUNG, perWindowTimeoutMs, &ignored);
}
