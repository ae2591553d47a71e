#pragma once
// What configuring the current user only would leave a new console running,
// known before anything is written: a new console appends the user PATH to
// the machine PATH, so a java program anywhere on the machine PATH runs
// ahead of every user entry.

#include "NewProcessEnvironment.h"

#include <optional>
#include <string>

// The java program on the machine PATH of `sources` that a new console would
// run whatever the user scope holds, or nothing when the machine PATH holds none.
std::optional<std::wstring> machineJavaAheadOfUser(const EnvironmentSources& sources);
