/*
 * Sums up the three variables: whether all succeeded, counting record, later writers and lost PATH
 * entries, and whether any write was made.
 */
#include "Configuration.h"

#include <algorithm>

bool ConfigurationOutcome::allSucceeded() const
{
    const auto all = variables();
    return SUCCEEDED(recordError) && !changedSincePlan && entriesLost.empty() &&
           std::all_of(all.begin(), all.end(), [](const VariableOutcome* v) { return v->succeeded(); });
}

bool ConfigurationOutcome::anyWritten() const
{
    const auto all = variables();
    return std::any_of(all.begin(), all.end(), [](const VariableOutcome* v) { return v->changed(); });
}
