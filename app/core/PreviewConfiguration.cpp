/*
 * Runs a plan dry. Each variable still free of a cause gets the state the real run would reach.
 * When JAVA_HOME would succeed, the stored sources with the planned values joined are judged for
 * what a new console would run.
 */
#include "PreviewConfiguration.h"

#include "SystemAccess.h"
#include "Unique.h"

#include <algorithm>
#include <utility>

namespace {

void foresee(VariableOutcome& variable, bool mayWrite)
{
    // A variable that already carries a cause keeps its state and cause.
    if (variable.cause != FailureCause::none) return;
    // The needsWrite check comes before the rights check, so an unchanged variable shows upToDate
    // even when the scope cannot be written.
    if (!variable.needsWrite()) {
        variable.state = VariableState::upToDate;
    } else if (mayWrite) {
        variable.state = VariableState::written;
    } else {
        variable.state = VariableState::notAttempted;
        variable.cause = FailureCause::accessDenied;
        variable.error = E_ACCESSDENIED;
    }
}

}  // namespace

bool ConfigurationPreview::wouldWrite() const
{
    const auto variables = outcome.variables();
    return std::any_of(variables.begin(), variables.end(),
                       [](const VariableOutcome* v) { return v->state == VariableState::written; });
}

ConfigurationPreview previewPlan(ConfigurationPlan plan, EnvironmentSources sources, bool mayWrite)
{
    ConfigurationPreview preview;
    preview.scope = plan.scope;
    preview.outcome = std::move(plan.outcome);
    for (VariableOutcome* variable : preview.outcome.variables()) foresee(*variable, mayWrite);
    // The verdict is only computed when JAVA_HOME would succeed; otherwise it stays empty.
    if (preview.outcome.javaHome.succeeded()) {
        preview.verdict =
            judgeConsoleJava(withPlannedValues(std::move(sources), preview.outcome, plan.scope), plan.scope);
    }
    return preview;
}

bool mayWriteEnvironment(EnvironmentScope scope)
{
    if (scope == EnvironmentScope::user) return true;
    const RegistryKey key = environmentKey(scope);
    UniqueRegKey opened;
    // True only when the open succeeds with KEY_SET_VALUE in the key's own registry view.
    return RegOpenKeyExW(key.root, key.path.c_str(), 0, KEY_SET_VALUE | key.view, opened.put()) == ERROR_SUCCESS;
}
