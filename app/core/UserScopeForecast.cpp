/*
 * Judges a new console's java from the base and machine sources alone, with the user part left
 * empty.
 */
#include "UserScopeForecast.h"

#include "ConsoleCheck.h"

std::optional<std::wstring> machineJavaAheadOfUser(const EnvironmentSources& sources)
{
    const ConsoleJavaVerdict machineOnly = judgeConsoleJava({sources.base, sources.machine, {}});
    if (machineOnly.winner == ConsoleJavaWinner::none) return std::nullopt;
    return machineOnly.file;
}
