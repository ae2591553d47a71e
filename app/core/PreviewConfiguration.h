#pragma once
// A dry run: what a configuration would write and what a new console would
// run afterwards, decided from the same plan the real run carries out, with
// nothing written, recorded or broadcast. A lab runs its deployment line with
// --dry-run to learn whether the machine is configured already.

#include "Configuration.h"
#include "ConsoleCheck.h"
#include "PlanConfiguration.h"

#include <optional>

struct ConfigurationPreview {
    EnvironmentScope scope = EnvironmentScope::machine;
    // Per variable `before` and `planned`, and the state the real run would
    // reach: `written` for a variable it would write, `upToDate` for one that
    // holds its planned value already, `notAttempted` with its cause for one
    // it would not write (accessDenied: the process may not write the
    // machine scope).
    ConfigurationOutcome outcome;
    // What a new console would run after the change; there when JAVA_HOME
    // would hold its planned value.
    std::optional<ConsoleJavaVerdict> verdict;

    bool wouldWrite() const;
};

// The plan's writes, judged without making them; `sources` are the stored
// environment the plan's values would join. `mayWrite` says whether this
// process may write the plan's scope at all.
ConfigurationPreview previewPlan(ConfigurationPlan plan, EnvironmentSources sources, bool mayWrite);

// Rights show in whether the scope's environment key opens for setting
// values: the machine's needs administrator rights, the user's always
// opens. A refusal the shell object would add on its own is not foreseen.
bool mayWriteEnvironment(EnvironmentScope scope);
