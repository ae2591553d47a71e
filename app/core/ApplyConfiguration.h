#pragma once
// Carries out a plan: the undo record first, then each write that differs,
// then the read-back of what the registry holds, the record made current,
// and running programs told.

#include "Configuration.h"
#include "SystemAccess.h"

// Stops before a variable that another program wrote since the plan
// (`changedSincePlan`).
ConfigurationOutcome applyPlan(const ConfigurationPlan& plan, SystemAccess& system = liveSystem());

// A configuration as it is run: planned and applied, and planned again from
// the new values when another program wrote a variable in between, at most
// `plansAllowed` times; every later plan extends the same undo record.
struct ConfigurationRun {
    ConfigurationOutcome outcome;
    // As in the plan: set when a first plan would pass the limit, and then
    // nothing was written.
    size_t pathTooLong = 0;
};

inline constexpr int plansAllowed = 3;

ConfigurationRun configureJavaEnvironment(ConfigurationRequest request, SystemAccess& system = liveSystem());
