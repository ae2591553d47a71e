#pragma once
// Carries out a plan: the undo record first, then each write that differs,
// then the read-back of what the registry holds, the record made current,
// and running programs told.

#include "Configuration.h"
#include "SystemAccess.h"

// Stops before a variable that another program wrote since the plan
// (`changedSincePlan`): this plan alone cannot say what to write instead.
ConfigurationOutcome applyPlan(const ConfigurationPlan& plan, SystemAccess& system = liveSystem());

// A configuration as it is run: planned and applied; a variable that another
// program wrote in between is planned again from its new value right before
// its write, at most `plansAllowed` times (`replans` counts them), and left
// unwritten when it keeps changing (`changedSincePlan`).
struct ConfigurationRun {
    ConfigurationOutcome outcome;
    // As in the plan: set when a first plan would pass the limit, and then
    // nothing was written.
    size_t pathTooLong = 0;
};

inline constexpr int plansAllowed = 4;
// How long PATH's write waits for another program's write to PATH's key, so
// that it follows right after one when another program writes in a loop:
// longer than such a program's pause, short enough to go unnoticed.
inline constexpr DWORD pathWriterPause = 25;

ConfigurationRun configureJavaEnvironment(const ConfigurationRequest& request, SystemAccess& system = liveSystem());
