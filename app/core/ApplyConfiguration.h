#pragma once
// Carries out a plan: the undo record first, then each write that differs,
// then the read-back of what the registry holds, the record made current,
// and running programs told.

#include "Configuration.h"
#include "SystemAccess.h"

ConfigurationOutcome applyPlan(const ConfigurationPlan& plan, SystemAccess& system = liveSystem());
