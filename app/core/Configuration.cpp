#include "Configuration.h"

#include "Automation.h"
#include "ConsoleCheck.h"
#include "FolderPaths.h"
#include "JdkCheck.h"
#include "PathEntries.h"
#include "ScopeConversation.h"
#include "SystemHelper.h"
#include "Unique.h"

#include <algorithm>
#include <vector>

namespace {

constexpr bool machineScope = false;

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

bool isUpToDate(const VariableOutcome& variable)
{
    return variable.before == StoredVariable{true, storedTypeFor(variable.planned), variable.planned};
}

// Only the machine scope's own PATH, read through the shell object: the
// process's PATH is expanded and holds the user's entries, and writing it
// back would corrupt the machine PATH.
void planPath(VariableOutcome& path)
{
    std::wstring oldPath;
    const HRESULT readResult = readScopeVariable(machineScope, path.name, oldPath);
    if (FAILED(readResult)) return fail(path, VariableState::notAttempted, causeOf(readResult, FailureCause::pathUnreadable), readResult);
    if (oldPath.empty()) return fail(path, VariableState::notAttempted, FailureCause::pathEmpty, S_OK);
    path.planned = withJavaEntries(oldPath);
}

EnvironmentSources withPlannedMachineValues(EnvironmentSources sources, const ConfigurationOutcome& outcome)
{
    for (const VariableOutcome* variable : outcome.variables()) {
        if (variable->cause != FailureCause::none) continue;
        auto& machine = sources.machine;
        machine.erase(std::remove_if(machine.begin(), machine.end(),
                                     [variable](const EnvironmentValue& value) {
                                         return CompareStringOrdinal(value.name.c_str(), -1, variable->name, -1,
                                                                     TRUE) == CSTR_EQUAL;
                                     }),
                      machine.end());
        machine.push_back({variable->name, variable->planned, storedTypeFor(variable->planned) == REG_EXPAND_SZ});
    }
    return sources;
}

size_t pathLengthIn(const ConfigurationOutcome& outcome)
{
    if (outcome.path.cause != FailureCause::none) return 0;
    const NewProcessEnvironment console(withPlannedMachineValues(readEnvironmentSources(), outcome));
    const size_t expanded = console.variable(L"PATH").value_or(std::wstring()).size();
    return std::max(outcome.path.planned.size(), expanded);
}

void write(VariableOutcome& variable)
{
    // Planned but not carried out: PATH could not be read or was empty.
    if (variable.cause != FailureCause::none) return;
    if (isUpToDate(variable)) {
        variable.state = VariableState::upToDate;
        return;
    }
    const HRESULT result = writeScopeVariable(machineScope, variable.name, variable.planned);
    if (FAILED(result)) return fail(variable, VariableState::notWritten, causeOf(result, FailureCause::otherError), result);
    variable.state = VariableState::written;
}

LONG writeMachineValue(const wchar_t* name, DWORD type, const std::wstring& data)
{
    UniqueRegKey key;
    LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, machineEnvironmentKey, 0, KEY_SET_VALUE, key.put());
    if (status != ERROR_SUCCESS) return status;
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), name, 0, type, reinterpret_cast<const BYTE*>(data.c_str()), bytes);
}

// What the registry holds afterwards is what counts. One repair is made: a
// shell object that stored the right PATH as REG_SZ would leave every
// reference in it unexpanded, so the type alone is set right.
void readBack(VariableOutcome& variable)
{
    if (!variable.succeeded()) return;
    const DWORD type = storedTypeFor(variable.planned);
    StoredVariable stored = readMachineVariable(variable.name);
    if (stored.present && stored.data == variable.planned && stored.type == REG_SZ && type == REG_EXPAND_SZ) {
        writeMachineValue(variable.name, type, variable.planned);
        stored = readMachineVariable(variable.name);
    }
    if (stored == StoredVariable{true, type, variable.planned}) return;
    fail(variable, VariableState::notWritten, FailureCause::notAsPlanned, S_OK);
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

DWORD storedTypeFor(const std::wstring& value)
{
    const size_t open = value.find(L'%');
    const size_t close = open == std::wstring::npos ? open : value.find(L'%', open + 1);
    return close != std::wstring::npos && close > open + 1 ? REG_EXPAND_SZ : REG_SZ;
}

StoredVariable readMachineVariable(const wchar_t* name)
{
    StoredVariable stored;
    DWORD bytes = 0;
    constexpr DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, machineEnvironmentKey, name, flags, &stored.type, nullptr, &bytes) !=
        ERROR_SUCCESS) {
        return stored;
    }
    std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1);
    bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_LOCAL_MACHINE, machineEnvironmentKey, name, flags, &stored.type, data.data(), &bytes) !=
        ERROR_SUCCESS) {
        return StoredVariable();
    }
    stored.present = true;
    stored.data.assign(data.data(), wcsnlen(data.data(), data.size()));
    return stored;
}

ConfigurationPlan planJavaEnvironment(const std::wstring& folder)
{
    ConfigurationPlan plan;
    if (!shellObjectCanBeCreated()) {
        plan.shellUnavailable = true;
        for (VariableOutcome* variable : plan.outcome.variables()) {
            fail(*variable, VariableState::notAttempted, FailureCause::shellUnavailable, REGDB_E_CLASSNOTREG);
        }
        return plan;
    }
    ConfigurationOutcome& outcome = plan.outcome;
    for (VariableOutcome* variable : outcome.variables()) variable->before = readMachineVariable(variable->name);
    outcome.javaHome.planned = folder;
    outcome.jreHome.planned = jreHomeValueFor(folder);
    planPath(outcome.path);
    const size_t length = pathLengthIn(outcome);
    if (length > longestVariable) plan.pathTooLong = length;
    return plan;
}

ConfigurationOutcome applyPlan(const ConfigurationPlan& plan)
{
    ConfigurationOutcome outcome = plan.outcome;
    for (VariableOutcome* variable : outcome.variables()) write(*variable);
    for (VariableOutcome* variable : outcome.variables()) readBack(*variable);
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
