#include "ApplyConfiguration.h"

#include "ConsoleCheck.h"
#include "PathEntries.h"
#include "PlanConfiguration.h"
#include "TextCompare.h"
#include "UndoJournal.h"

#include <optional>
#include <utility>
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

void noteWrite(SystemAccess& system, VariableOutcome& variable, HRESULT result)
{
    if (FAILED(result)) {
        const FailureCause cause = result == E_ACCESSDENIED     ? FailureCause::accessDenied
                                   : !system.shellAvailable() ? FailureCause::shellUnavailable
                                                                : FailureCause::otherError;
        return variable.fail(VariableState::notWritten, cause, result);
    }
    variable.state = VariableState::written;
}

// A PATH that another program wrote after ours, keeping every entry we
// wrote (an installer appending its folder): our write stands.
bool keptByALaterWriter(const VariableOutcome& variable, const StoredVariable& stored, const StoredVariable& planned)
{
    if (!equalIgnoringCase(variable.name, L"PATH") || stored.type != planned.type) return false;
    for (const std::wstring& entry : splitPathEntries(planned.data)) {
        if (!entry.empty() && !containsPathEntry(stored.data, entry)) return false;
    }
    return true;
}

// What the registry holds afterwards is what counts. One repair is made: a
// shell object that stored the right data with the other string type is
// corrected in the type alone. As REG_SZ, every reference in it (PATH's above
// all) would stay unexpanded; as REG_EXPAND_SZ, a value that merely holds a
// '%' (a folder named "a%%b") would be taken for one with references.
// Returns what the registry holds when that is not what was written (the
// shell object stored something else), which undo must then recognise too.
std::optional<StoredVariable> readBack(SystemAccess& system, VariableOutcome& variable, EnvironmentScope scope)
{
    const StoredVariable planned = variable.plannedValue();
    StoredVariable stored = readStoredVariable(system, scope, variable.name);
    if (stored.present && stored.data == planned.data && stored.type != planned.type) {
        system.writeValue(environmentKey(scope), variable.name, planned);
        stored = readStoredVariable(system, scope, variable.name);
    }
    if (stored == planned || keptByALaterWriter(variable, stored, planned)) return std::nullopt;
    variable.fail(VariableState::notWritten, FailureCause::notAsPlanned, S_OK);
    return stored;
}

// What the plan was made from, so that a variable another program wrote
// since can be planned again from its new value on the spot. Planning again
// reads nothing: the wider the gap between the last read and the write, the
// likelier a busy writer lands in it.
class Replanner {
public:
    Replanner(const ConfigurationRequest& request, EnvironmentSnapshot snapshot)
        : request_(request), snapshot_(std::move(snapshot))
    {
    }

    // False when the new value leaves no plan to carry out (PATH too long).
    bool replan(VariableOutcome& variable, const StoredVariable& current)
    {
        const size_t index = indexOf(variable);
        storedIn(index) = current;
        if (index == pathIndex) snapshot_.pathValue = current.data;
        const ConfigurationPlan again = planConfiguration(request_, snapshot_, holdsJavaProgram);
        if (again.pathTooLong != 0) return false;
        variable = *again.outcome.variables()[index];
        return true;
    }

private:
    static constexpr size_t pathIndex = 2;

    static size_t indexOf(const VariableOutcome& variable)
    {
        return equalIgnoringCase(variable.name, L"JAVA_HOME") ? 0 : equalIgnoringCase(variable.name, L"JRE_HOME") ? 1 : pathIndex;
    }

    StoredVariable& storedIn(size_t index)
    {
        return index == 0 ? snapshot_.javaHome : index == 1 ? snapshot_.jreHome : snapshot_.path;
    }

    ConfigurationRequest request_;
    EnvironmentSnapshot snapshot_;
};

// Reads the variable again right before writing it: another program (an
// installer, a second deployment script) may have written it since the plan,
// and writing over that would lose its change. Then the variable is planned
// again from the new value, a few times at most. The registry offers no
// compare-and-swap, so this narrows the window to the moment between the
// last read and the write; it cannot close it. PATH, the variable other
// programs append to, first waits briefly for another program's write: a
// program writing in a loop is then followed right after one of its writes,
// the moment furthest from its next. False when the variable kept changing:
// then it is not written.
bool writeUnlessChanged(SystemAccess& system, VariableWriter& writer, VariableOutcome& variable,
                        EnvironmentScope scope, Replanner* replanner, int& replans)
{
    for (int plan = 0; plan < plansAllowed; ++plan) {
        // Planned but not carried out: PATH could not be read or was empty.
        if (variable.cause != FailureCause::none) return true;
        if (!variable.needsWrite()) {
            variable.state = VariableState::upToDate;
            return true;
        }
        if (plan == 0 && equalIgnoringCase(variable.name, L"PATH")) system.waitForNextWrite(scope, pathWriterPause);
        const StoredVariable current = readStoredVariable(system, scope, variable.name);
        if (current == variable.before) {
            noteWrite(system, variable, writer.write(variable.name, variable.planned));
            return true;
        }
        if (replanner == nullptr || !replanner->replan(variable, current)) return false;
        ++replans;
    }
    return false;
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
        const std::optional<StoredVariable> storedOtherwise = readBack(system, *variable, scope);
        RecordedChange change = changeOf(*variable);
        if (storedOtherwise) change.written.push_back(*storedOtherwise);
        made.push_back(change);
    }
    return made;
}

}  // namespace

namespace {

ConfigurationOutcome apply(const ConfigurationPlan& plan, SystemAccess& system, Replanner* replanner)
{
    ConfigurationOutcome outcome = plan.outcome;
    if (plan.shellUnavailable) return outcome;
    UndoJournal journal(system, plan.scope);
    if (!beginRecord(journal, outcome, plan.extendsRecord)) return outcome;
    const std::unique_ptr<VariableWriter> writer = system.variableWriter(plan.scope);
    for (VariableOutcome* variable : outcome.variables()) {
        if (!writeUnlessChanged(system, *writer, *variable, plan.scope, replanner, outcome.replans)) {
            outcome.changedSincePlan = true;
            break;
        }
    }
    const std::vector<RecordedChange> made = readBackAll(system, outcome, plan.scope);
    outcome.recordError = journal.commit(made);
    outcome.entriesLost = entriesLostFrom(system, outcome.path, plan.scope);
    if (outcome.anyWritten()) system.broadcastEnvironmentChange();
    return outcome;
}

}  // namespace

ConfigurationOutcome applyPlan(const ConfigurationPlan& plan, SystemAccess& system)
{
    return apply(plan, system, nullptr);
}

ConfigurationRun configureJavaEnvironment(const ConfigurationRequest& request, SystemAccess& system)
{
    ConfigurationRun run;
    EnvironmentSnapshot snapshot = readEnvironmentSnapshot(request, system);
    const ConfigurationPlan plan = planConfiguration(request, snapshot, holdsJavaProgram);
    if (plan.pathTooLong != 0) {
        run.pathTooLong = plan.pathTooLong;
        return run;
    }
    Replanner replanner(request, std::move(snapshot));
    run.outcome = apply(plan, system, &replanner);
    return run;
}
