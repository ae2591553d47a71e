/*
 * Turns a request and a snapshot of the scope's variables into a plan, with no writes. JAVA_HOME
 * gets the requested folder, and JRE_HOME gets a reference chosen by whether the folder has
 * jre\bin. PATH gets the scope's own PATH with the Java entries appended or, for Java first, moved
 * ahead of the first entry that runs another java. A present variable of a non-string type, an
 * unreadable PATH or an empty non-user PATH is failed with a cause. withPlannedValues then models
 * the environment as it would stand, and that model sizes PATH against longestVariable.
 */
#include "PlanConfiguration.h"

#include "ConsoleCheck.h"
#include "FolderPaths.h"
#include "JdkCheck.h"
#include "PathEntries.h"
#include "TextCompare.h"

#include <algorithm>

namespace {

bool isUser(EnvironmentScope scope)
{
    return scope == EnvironmentScope::user;
}

// Java first: the two entries go just before the first entry that holds
// another java, not to the very front, since a JDK's bin holds klist.exe and
// kinit.exe, which must not shadow Windows' own.
std::wstring javaFirstPath(const EnvironmentSnapshot& snapshot, const ConfigurationOutcome& outcome,
                           EnvironmentScope scope, JavaProgramProbe holdsJava)
{
    // A copy with PATH marked failed makes withPlannedValues install only the planned homes, so
    // %JAVA_HOME% in an entry expands to the new folder, not the stored one.
    ConfigurationOutcome withoutPath = outcome;
    withoutPath.path.cause = FailureCause::pathEmpty;  // only the homes, for expanding the entries
    const NewProcessEnvironment console(withPlannedValues(snapshot.sources, withoutPath, scope));
    // The Java entries are removed before this predicate runs, so only other entries are probed:
    // each is stripped of quotes and blanks, expanded as the new console would, then checked.
    return withJavaEntriesBefore(snapshot.pathValue, [&console, &holdsJava](const std::wstring& entry) {
        return holdsJava(expandReferences(pathEntryFolder(entry), console), console);
    });
}

// Only the scope's own PATH, as the shell object reads it: the process's
// PATH is expanded and holds both scopes' entries, and writing it back would
// corrupt the scope's PATH. A user scope without a PATH is normal: it gets
// one holding just the Java entries.
void planPath(ConfigurationOutcome& outcome, const ConfigurationRequest& request, const EnvironmentSnapshot& snapshot,
              JavaProgramProbe holdsJava)
{
    VariableOutcome& path = outcome.path;
    // A failed read keeps its HRESULT: E_ACCESSDENIED maps to accessDenied and any other failure
    // to pathUnreadable.
    if (FAILED(snapshot.pathRead)) {
        const FailureCause cause =
            snapshot.pathRead == E_ACCESSDENIED ? FailureCause::accessDenied : FailureCause::pathUnreadable;
        return path.fail(VariableState::notAttempted, cause, snapshot.pathRead);
    }
    // An empty machine PATH is refused rather than replaced by one holding only the Java entries.
    if (snapshot.pathValue.empty() && !isUser(request.scope)) {
        return path.fail(VariableState::notAttempted, FailureCause::pathEmpty, S_OK);
    }
    path.planned = request.javaFirst ? javaFirstPath(snapshot, outcome, request.scope, holdsJava)
                                     : withJavaEntries(snapshot.pathValue);
}

size_t pathLengthIn(const ConfigurationOutcome& outcome, const EnvironmentSnapshot& snapshot, EnvironmentScope scope)
{
    // A PATH that will not be written adds no length.
    if (outcome.path.cause != FailureCause::none) return 0;
    const NewProcessEnvironment console(withPlannedValues(snapshot.sources, outcome, scope));
    // A console without PATH counts as length 0; the larger of the stored and expanded forms is
    // what gets checked.
    const size_t expanded = console.variable(L"PATH").value_or(std::wstring()).size();
    return std::max(outcome.path.planned.size(), expanded);
}

}  // namespace

EnvironmentSources withPlannedValues(EnvironmentSources sources, const ConfigurationOutcome& outcome,
                                     EnvironmentScope scope)
{
    // Only the request's scope is changed; the other scope's values pass through as they are.
    auto& values = isUser(scope) ? sources.user : sources.machine;
    for (const VariableOutcome* variable : outcome.variables()) {
        if (variable->cause != FailureCause::none) continue;
        // Every value of that name, compared without case, is removed first, so the planned value
        // stands alone.
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [variable](const EnvironmentValue& value) {
                                        return equalIgnoringCase(value.name, variable->name);
                                    }),
                     values.end());
        // The expand flag follows storedTypeFor: true when the planned value holds a %NAME%
        // reference.
        values.push_back({variable->name, variable->planned, storedTypeFor(variable->planned) == REG_EXPAND_SZ});
    }
    return sources;
}

std::wstring jreHomeValueFor(bool folderHasJre)
{
    return folderHasJre ? L"%JAVA_HOME%\\jre" : L"%JAVA_HOME%";
}

std::wstring jreHomeValueFor(const std::wstring& folder)
{
    // A folder with jre\bin\java.exe gets "%JAVA_HOME%\jre".
    return jreHomeValueFor(holdsJavaExe(joinPath(folder, L"jre\\bin")));
}

EnvironmentSnapshot readEnvironmentSnapshot(const ConfigurationRequest& request, SystemAccess& system)
{
    EnvironmentSnapshot snapshot;
    snapshot.shellAvailable = system.shellAvailable();
    // Without the shell nothing else is read; planConfiguration then fails every variable from
    // this flag alone.
    if (!snapshot.shellAvailable) return snapshot;
    snapshot.javaHome = readStoredVariable(system, request.scope, L"JAVA_HOME");
    snapshot.jreHome = readStoredVariable(system, request.scope, L"JRE_HOME");
    snapshot.path = readStoredVariable(system, request.scope, L"PATH");
    // PATH is read twice: the registry form above supplies before and its type, and this
    // shell-object value is the base planPath edits.
    snapshot.pathRead = system.readVariable(request.scope, L"PATH", snapshot.pathValue);
    snapshot.sources = readEnvironmentSources();
    snapshot.folderHasJre = holdsJavaExe(joinPath(request.folder, L"jre\\bin"));
    return snapshot;
}

ConfigurationPlan planConfiguration(const ConfigurationRequest& request, const EnvironmentSnapshot& snapshot,
                                    JavaProgramProbe holdsJava)
{
    ConfigurationPlan plan;
    plan.scope = request.scope;
    plan.extendsRecord = request.extendsRecord;
    ConfigurationOutcome& outcome = plan.outcome;
    if (!snapshot.shellAvailable) {
        plan.shellUnavailable = true;
        // Each variable fails with shellUnavailable and REGDB_E_CLASSNOTREG, so nothing is
        // planned.
        for (VariableOutcome* variable : outcome.variables()) {
            variable->fail(VariableState::notAttempted, FailureCause::shellUnavailable, REGDB_E_CLASSNOTREG);
        }
        return plan;
    }
    outcome.javaHome.before = snapshot.javaHome;
    outcome.jreHome.before = snapshot.jreHome;
    outcome.path.before = snapshot.path;
    outcome.javaHome.planned = request.folder;
    outcome.jreHome.planned = jreHomeValueFor(snapshot.folderHasJre);
    for (VariableOutcome* variable : outcome.variables()) {
        // An absent variable passes; a present one of any non-string type is left untouched with
        // unsupportedType.
        if (variable->before.present && !isStringType(variable->before.type)) {
            variable->fail(VariableState::notAttempted, FailureCause::unsupportedType, S_OK);
        }
    }
    // A PATH already failed for its type is not planned, and pathLengthIn then counts it as 0.
    if (outcome.path.cause == FailureCause::none) planPath(outcome, request, snapshot, holdsJava);
    const size_t length = pathLengthIn(outcome, snapshot, request.scope);
    // pathTooLong is set only when the longer form exceeds longestVariable, and it records that
    // length.
    if (length > longestVariable) plan.pathTooLong = length;
    return plan;
}

ConfigurationPlan planJavaEnvironment(const ConfigurationRequest& request, SystemAccess& system)
{
    return planConfiguration(request, readEnvironmentSnapshot(request, system), holdsJavaProgram);
}
