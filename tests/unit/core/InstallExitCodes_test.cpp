// The install library answers with the command line's exit codes; the
// numbers are kept in ExitCodes.h, where scripts' authors look them up, and
// must stay the ones the library returns.

#include "ExitCodes.h"
#include "InstallFlow.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct OutcomeCode {
    const char* label;
    InstallOutcome outcome;
    int exitCode;
};

void PrintTo(const OutcomeCode& row, std::ostream* out)
{
    *out << row.label;
}

const OutcomeCode outcomeCodes[] = {
    {"Installed", InstallOutcome::Installed, exitcode::allWritten},
    {"AlreadyInstalled", InstallOutcome::AlreadyInstalled, exitcode::allWritten},
    {"RefusedUrl", InstallOutcome::RefusedUrl, exitcode::usageOrInput},
    {"IndexUnavailable", InstallOutcome::IndexUnavailable, exitcode::nothingDelivered},
    {"NoBuild", InstallOutcome::NoBuild, exitcode::nothingDelivered},
    {"NothingDelivered", InstallOutcome::NothingDelivered, exitcode::nothingDelivered},
    {"Cancelled", InstallOutcome::Cancelled, exitcode::nothingDelivered},
    {"NoChecksum", InstallOutcome::NoChecksum, exitcode::nothingVerified},
    {"NothingVerified", InstallOutcome::NothingVerified, exitcode::nothingVerified},
    {"ArchiveRefused", InstallOutcome::ArchiveRefused, exitcode::archiveNotInstalled},
    {"NeedsAdministrator", InstallOutcome::NeedsAdministrator, exitcode::nothingWritten},
};

class InstallExitCode : public testing::TestWithParam<OutcomeCode> {};

TEST_P(InstallExitCode, IsTheCommandLinesOwn)
{
    InstallResult result;
    result.outcome = GetParam().outcome;
    EXPECT_EQ(result.exitCode(), GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, InstallExitCode, testing::ValuesIn(outcomeCodes));

}  // namespace
