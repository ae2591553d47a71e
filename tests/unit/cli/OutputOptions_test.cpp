// --dry-run and --json: which commands take them, and what they leave alone.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One parse to check: the arguments and the expected mode, flags and offending argument.
struct OutputOptionCase {
    const char* label;
    std::vector<std::wstring> arguments;
    CommandMode mode;
    // Expected dryRun; compared only when the mode is not usageError.
    bool dryRun;
    // Expected json; compared only when the mode is not usageError.
    bool json;
    const wchar_t* offending;
};

// Printing only the label makes gtest name a failing row by its label.
std::ostream& operator<<(std::ostream& out, const OutputOptionCase& c)
{
    return out << c.label;
}

// --dry-run is accepted with a folder, with --jdk and with --undo, and in any position. It is
// refused alone, with --show and with --list. --json is accepted with a folder, a dry run, --list,
// --show and --undo, and refused alone and with --help.
const OutputOptionCase outputOptionCases[] = {
    {"dry run of a folder", {L"--java-home", L"C:\\jdk", L"--dry-run"}, CommandMode::configure, true, false, L""},
    {"dry run of --jdk, quietly", {L"--dry-run", L"--jdk", L"17", L"--quiet"}, CommandMode::configureFound, true,
     false, L""},
    {"dry run of undo", {L"--undo", L"--user", L"--dry-run"}, CommandMode::undo, true, false, L""},
    {"dry run alone", {L"--dry-run"}, CommandMode::usageError, false, false, L"--dry-run"},
    {"dry run of show", {L"--show", L"--dry-run"}, CommandMode::usageError, false, false, L"--dry-run"},
    {"dry run of list", {L"--dry-run", L"--list"}, CommandMode::usageError, false, false, L"--dry-run"},
    {"json of a run", {L"--json", L"--java-home", L"C:\\jdk"}, CommandMode::configure, false, true, L""},
    {"json of a dry run", {L"--java-home", L"C:\\jdk", L"--dry-run", L"--json"}, CommandMode::configure, true, true,
     L""},
    {"json of list", {L"--list", L"--json"}, CommandMode::list, false, true, L""},
    {"json of show", {L"--json", L"--show"}, CommandMode::show, false, true, L""},
    {"json of undo", {L"--undo", L"--json"}, CommandMode::undo, false, true, L""},
    {"json alone", {L"--json"}, CommandMode::usageError, false, false, L"--json"},
    {"json of help", {L"--help", L"--json"}, CommandMode::usageError, false, false, L"--json"},
};

class OutputOptions : public testing::TestWithParam<OutputOptionCase> {};

TEST_P(OutputOptions, BelongToTheirCommands)
{
    const OutputOptionCase& c = GetParam();
    const CommandLineOptions options = parseCommandLine(c.arguments);
    EXPECT_EQ(options.mode, c.mode);
    EXPECT_EQ(options.offendingArgument, c.offending);
    // The flags on usage-error rows are false by convention in the table and are not compared.
    if (c.mode == CommandMode::usageError) return;
    EXPECT_EQ(options.dryRun, c.dryRun);
    EXPECT_EQ(options.json, c.json);
}

// One test instance per row of outputOptionCases.
INSTANTIATE_TEST_SUITE_P(Arguments, OutputOptions, testing::ValuesIn(outputOptionCases));

}  // namespace
