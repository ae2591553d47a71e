// --install's options: the version or "lts", the mirror and the index as
// given, the options it shares with a configuration, and the ones that
// belong to it alone.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One parse to check: the arguments given to parseCommandLine and what it should yield. Mode and
// offending argument are compared on every row; major, mirror and index only on install rows.
struct InstallOptionCase {
    const char* label;
    std::vector<std::wstring> arguments;
    CommandMode mode;
    // Expected jdkMajor. The "lts" row expects 0 and install mode, while a literal "0" is a usage
    // error.
    unsigned major;
    const wchar_t* mirror;
    const wchar_t* index;
    // Expected offendingArgument; L"" on every row that parses.
    const wchar_t* offending;
};

// Printing only the label makes gtest name a failing row by its label.
std::ostream& operator<<(std::ostream& out, const InstallOptionCase& c)
{
    return out << c.label;
}

// Rows whose offending argument is not the last one typed are the ones to read closely. "version
// missing" names --install because --user follows where the version should be. "install and a
// folder together" names --install although --java-home comes after it. "mirror and index" puts
// --mirror before --install and still parses.
const InstallOptionCase installOptionCases[] = {
    {"a feature version", {L"--install", L"21"}, CommandMode::install, 21, L"", L"", L""},
    {"lts", {L"--install", L"lts", L"--user", L"--quiet"}, CommandMode::install, 0, L"", L"", L""},
    {"mirror and index",
     {L"--mirror", L"https://m.example/Adoptium", L"--install", L"17", L"--index", L"http://127.0.0.1:8080"},
     CommandMode::install, 17, L"https://m.example/Adoptium", L"http://127.0.0.1:8080", L""},
    {"java first", {L"--install", L"21", L"--java-first"}, CommandMode::install, 21, L"", L"", L""},
    {"newest is --jdk's word", {L"--install", L"newest"}, CommandMode::usageError, 0, L"", L"", L"newest"},
    {"version missing", {L"--install", L"--user"}, CommandMode::usageError, 0, L"", L"", L"--install"},
    {"zero", {L"--install", L"0"}, CommandMode::usageError, 0, L"", L"", L"0"},
    {"mirror without a value", {L"--install", L"21", L"--mirror"}, CommandMode::usageError, 0, L"", L"",
     L"--mirror"},
    {"index given twice", {L"--install", L"21", L"--index", L"https://a", L"--index", L"https://b"},
     CommandMode::usageError, 0, L"", L"", L"--index"},
    {"index without --install", {L"--jdk", L"17", L"--index", L"https://a"}, CommandMode::usageError, 0, L"", L"",
     L"--index"},
    {"mirror without --install", {L"--mirror", L"https://a"}, CommandMode::usageError, 0, L"", L"", L"--mirror"},
    {"force is not an installer's", {L"--install", L"21", L"--force"}, CommandMode::usageError, 0, L"", L"",
     L"--force"},
    {"install and a folder together", {L"--install", L"21", L"--java-home", L"C:\\jdk"}, CommandMode::usageError, 0,
     L"", L"", L"--install"},
    {"user and java first", {L"--install", L"21", L"--user", L"--java-first"}, CommandMode::usageError, 0, L"", L"",
     L"--java-first"},
};

class InstallOptionParsing : public testing::TestWithParam<InstallOptionCase> {};

TEST_P(InstallOptionParsing, ReadsTheOptions)
{
    const InstallOptionCase& c = GetParam();
    const CommandLineOptions options = parseCommandLine(c.arguments);
    EXPECT_EQ(options.mode, c.mode);
    EXPECT_EQ(options.offendingArgument, c.offending);
    // On usage-error rows the table holds 0 and L"" for major, mirror and index; these are not
    // expectations, so the test stops here.
    if (c.mode != CommandMode::install) return;
    EXPECT_EQ(options.jdkMajor, c.major);
    EXPECT_EQ(options.mirror, c.mirror);
    EXPECT_EQ(options.index, c.index);
}

// ValuesIn runs the test once per table row, in table order.
INSTANTIATE_TEST_SUITE_P(Arguments, InstallOptionParsing, testing::ValuesIn(installOptionCases));

}  // namespace
