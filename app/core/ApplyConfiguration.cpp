#include "ApplyConfiguration.h"

#include "UndoJournal.h"

#include <vector>

namespace {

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

RecordedChange changeOf(const VariableOutcome& variable)
{
    return {variable.name, variable.before, {plannedValue(variable)}};
}

// Saved before the first write: when it cannot be, nothing is written.
bool beginRecord(UndoJournal& journal, ConfigurationOutcome& outcome, bool extendsRecord)
{
    std::vector<RecordedChange> planned;
    for (const VariableOutcome* variable : outcome.variables()) {
        if (needsWrite(*variable)) planned.push_back(changeOf(*variable));
    }
    const HRESULT status = journal.begin(planned, extendsRecord);
    if (SUCCEEDED(status)) return true;
    const FailureCause cause = status == E_ACCESSDENIED ? FailureCause::accessDenied : FailureCause::recordUnwritable;
    for (VariableOutcome* variable : outcome.variables()) {
        if (needsWrite(*variable)) fail(*variable, VariableState::notWritten, cause, status);
    }
    return false;
}

void write(SystemAccess& system, VariableOutcome& variable, EnvironmentScope scope)
{
    // Planned but not carried out: PATH could not be read or was empty.
    if (variable.cause != FailureCause::none) return;
    if (!needsWrite(variable)) {
        variable.state = VariableState::upToDate;
        return;
    }
    const HRESULT result = system.writeVariable(scope, variable.name, variable.planned);
    if (FAILED(result)) {
        const FailureCause cause = result == E_ACCESSDENIED     ? FailureCause::accessDenied
                                   : !system.shellAvailable() ? FailureCause::shellUnavailable
                                                                : FailureCause::otherError;
        return fail(variable, VariableState::notWritten, cause, result);
    }
    variable.state = VariableState::written;
}

// What the registry holds afterwards is what counts. One repair is made: a
// shell object that stored the right data with the other string type is
// corrected in the type alone. As REG_SZ, every reference in it (PATH's above
// all) would stay unexpanded; as REG_EXPAND_SZ, a value that merely holds a
// '%' (a folder named "a%%b") would be taken for one with references.
// Returns what the registry holds.
StoredVariable readBack(SystemAccess& system, VariableOutcome& variable, EnvironmentScope scope)
{
    const StoredVariable planned = plannedValue(variable);
    StoredVariable stored = readStoredVariable(system, scope, variable.name);
    if (stored.present && stored.data == planned.data && stored.type != planned.type) {
        system.writeValue(environmentKey(scope), variable.name, planned);
        stored = readStoredVariable(system, scope, variable.name);
    }
    if (stored != planned) fail(variable, VariableState::notWritten, FailureCause::notAsPlanned, S_OK);
    return stored;
}

// A write the read-back found not as planned was still made: it stays in the
// record with the value as stored, which is what undo must recognise.
std::vector<RecordedChange> readBackAll(SystemAccess& system, ConfigurationOutcome& outcome, EnvironmentScope scope)
{
    std::vector<RecordedChange> made;
    for (VariableOutcome* variable : outcome.variables()) {
        if (variable->state != VariableState::written) continue;
        const StoredVariable stored = readBack(system, *variable, scope);
        RecordedChange change = changeOf(*variable);
        if (stored != change.written.front()) change.written.push_back(stored);
        made.push_back(change);
    }
    return made;
}

}  // namespace

ConfigurationOutcome applyPlan(const ConfigurationPlan& plan, SystemAccess& system)
{
    ConfigurationOutcome outcome = plan.outcome;
    if (plan.shellUnavailable) return outcome;
    UndoJournal journal(system, plan.scope);
    if (!beginRecord(journal, outcome, plan.extendsRecord)) return outcome;
    for (VariableOutcome* variable : outcome.variables()) write(system, *variable, plan.scope);
    const std::vector<RecordedChange> made = readBackAll(system, outcome, plan.scope);
    outcome.recordError = journal.commit(made);
    if (outcome.anyWritten()) system.broadcastEnvironmentChange();
    return outcome;
}
