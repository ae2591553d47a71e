#include "ApplyConfiguration.h"

#include "PathEntries.h"
#include "PlanConfiguration.h"
#include "UndoJournal.h"

#include <vector>

namespace {

RecordedChange changeOf(const VariableOutcome& variable)
{
    return {variable.name, variable.before, {variable.plannedValue()}};
}

// Saved before the first write: when it cannot be, nothing is written.
bool beginRecord(UndoJournal& journal, ConfigurationOutcome& outcome, bool extendsRecord)
{
    std::vector<RecordedChange> planned;
    for (const VariableOutcome* variable : outcome.variables()) {
        if (variable->needsWrite()) planned.push_back(changeOf(*variable));
    }
    const HRESULT status = journal.begin(planned, extendsRecord);
    if (SUCCEEDED(status)) return true;
    const FailureCause cause = status == E_ACCESSDENIED ? FailureCause::accessDenied : FailureCause::recordUnwritable;
    for (VariableOutcome* variable : outcome.variables()) {
        if (variable->needsWrite()) variable->fail(VariableState::notWritten, cause, status);
    }
    return false;
}

void write(SystemAccess& system, VariableOutcome& variable, EnvironmentScope scope)
{
    // Planned but not carried out: PATH could not be read or was empty.
    if (variable.cause != FailureCause::none) return;
    if (!variable.needsWrite()) {
        variable.state = VariableState::upToDate;
        return;
    }
    const HRESULT result = system.writeVariable(scope, variable.name, variable.planned);
    if (FAILED(result)) {
        const FailureCause cause = result == E_ACCESSDENIED     ? FailureCause::accessDenied
                                   : !system.shellAvailable() ? FailureCause::shellUnavailable
                                                                : FailureCause::otherError;
        return variable.fail(VariableState::notWritten, cause, result);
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
    const StoredVariable planned = variable.plannedValue();
    StoredVariable stored = readStoredVariable(system, scope, variable.name);
    if (stored.present && stored.data == planned.data && stored.type != planned.type) {
        system.writeValue(environmentKey(scope), variable.name, planned);
        stored = readStoredVariable(system, scope, variable.name);
    }
    if (stored != planned) variable.fail(VariableState::notWritten, FailureCause::notAsPlanned, S_OK);
    return stored;
}

// Read again right before the write: another program (an installer, a
// second deployment script) may have written the variable since the plan,
// and writing over it would lose its change. The registry offers no
// compare-and-swap, so this narrows the window to the moment between this
// read and the write; it cannot close it.
bool changedSincePlan(SystemAccess& system, const VariableOutcome& variable, EnvironmentScope scope)
{
    return readStoredVariable(system, scope, variable.name) != variable.before;
}

// Every entry PATH held when it was read before the write, ours aside, must
// be there afterwards; one that is not was taken out by another writer.
std::vector<std::wstring> entriesLostFrom(SystemAccess& system, const VariableOutcome& path, EnvironmentScope scope)
{
    std::vector<std::wstring> lost;
    if (path.state != VariableState::written && path.cause != FailureCause::notAsPlanned) return lost;
    const std::wstring stored = readStoredVariable(system, scope, path.name).data;
    for (const std::wstring& entry : splitPathEntries(path.before.data)) {
        if (!entry.empty() && !containsPathEntry(stored, entry)) lost.push_back(entry);
    }
    return lost;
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
    for (VariableOutcome* variable : outcome.variables()) {
        if (variable->needsWrite() && changedSincePlan(system, *variable, plan.scope)) {
            outcome.changedSincePlan = true;
            break;
        }
        write(system, *variable, plan.scope);
    }
    const std::vector<RecordedChange> made = readBackAll(system, outcome, plan.scope);
    outcome.recordError = journal.commit(made);
    outcome.entriesLost = entriesLostFrom(system, outcome.path, plan.scope);
    if (outcome.anyWritten()) system.broadcastEnvironmentChange();
    return outcome;
}

namespace {

// A later round sees what an earlier one wrote as already right: the
// variable stays written, from its state before the first round.
ConfigurationOutcome joined(const ConfigurationOutcome& earlier, ConfigurationOutcome later)
{
    const auto before = earlier.variables();
    const auto after = later.variables();
    for (size_t index = 0; index < after.size(); ++index) {
        if (!before[index]->changed()) continue;
        after[index]->before = before[index]->before;
        if (after[index]->state == VariableState::upToDate) after[index]->state = before[index]->state;
        if (after[index]->cause == FailureCause::none) after[index]->cause = before[index]->cause;
    }
    return later;
}

}  // namespace

ConfigurationRun configureJavaEnvironment(ConfigurationRequest request, SystemAccess& system)
{
    ConfigurationRun run;
    for (int round = 0; round < plansAllowed; ++round) {
        const ConfigurationPlan plan = planJavaEnvironment(request, system);
        // Past the first round something was written: the rounds end as
        // they stand rather than leave the record half extended.
        if (plan.pathTooLong != 0 && round == 0) {
            run.pathTooLong = plan.pathTooLong;
            return run;
        }
        if (plan.pathTooLong != 0) break;
        const ConfigurationOutcome outcome = applyPlan(plan, system);
        run.outcome = round == 0 ? outcome : joined(run.outcome, outcome);
        run.outcome.replans = round;
        if (!outcome.changedSincePlan) return run;
        request.extendsRecord = true;
    }
    run.outcome.changedSincePlan = true;
    return run;
}
