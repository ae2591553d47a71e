// The command-line options and the quoting of the elevated instance's arguments.

#include "CommandLine.h"
#include "CommandOutput.h"
#include "Elevation.h"
#include "tests/support/SplitCommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One row of the parse table: arguments already split, and the mode and field values
// parseCommandLine must give for them.
struct ParseCase {
    const char* label;
    std::vector<std::wstring> arguments;
    CommandMode mode;
    const wchar_t* javaHome;
    bool force;
    bool quiet;
    const wchar_t* offending;
};

// Prints only the label, so each instance and each failure report names its row.
std::ostream& operator<<(std::ostream& out, const ParseCase& c)
{
    return out << c.label;
}

// offending is the argument a usage error names: in {"--show", "--help"} it is "--help", the
// second mode option; a missing folder names "--java-home" itself, even when another option
// follows; a language that is not offered names the value ("de"), but a missing one names
// "--lang".
const ParseCase parseCases[] = {
    {"nothing: the window", {}, CommandMode::window, L"", false, false, L""},
    {"folder", {L"--java-home", L"C:\\jdk"}, CommandMode::configure, L"C:\\jdk", false, false, L""},
    {"folder forced and quiet",
     {L"--quiet", L"--java-home", L"D:\\Java 开发\\jdk\\", L"--force"},
     CommandMode::configure, L"D:\\Java 开发\\jdk\\", true, true, L""},
    {"empty folder is the input check's to refuse", {L"--java-home", L""}, CommandMode::configure, L"", false,
     false, L""},
    {"show", {L"--show"}, CommandMode::show, L"", false, false, L""},
    {"help", {L"--help"}, CommandMode::help, L"", false, false, L""},
    {"folder missing at the end", {L"--java-home"}, CommandMode::usageError, L"", false, false, L"--java-home"},
    {"folder missing before an option", {L"--java-home", L"--force"}, CommandMode::usageError, L"", false, false,
     L"--java-home"},
    {"folder given twice", {L"--java-home", L"C:\\a", L"--java-home", L"C:\\b"}, CommandMode::usageError, L"",
     false, false, L"--java-home"},
    {"unknown option", {L"--bogus"}, CommandMode::usageError, L"", false, false, L"--bogus"},
    {"unknown option after a good one", {L"--show", L"-x"}, CommandMode::usageError, L"", false, false, L"-x"},
    {"stray word", {L"C:\\jdk"}, CommandMode::usageError, L"", false, false, L"C:\\jdk"},
    {"options are case-sensitive", {L"--HELP"}, CommandMode::usageError, L"", false, false, L"--HELP"},
    {"force alone", {L"--force"}, CommandMode::usageError, L"", false, false, L"--force"},
    {"quiet with show", {L"--show", L"--quiet"}, CommandMode::usageError, L"", false, false, L"--quiet"},
    {"show and help together", {L"--show", L"--help"}, CommandMode::usageError, L"", false, false, L"--help"},
    {"show and a folder together", {L"--show", L"--java-home", L"C:\\jdk"}, CommandMode::usageError, L"", false,
     false, L"--java-home"},
    {"language alone: the window", {L"--lang", L"en"}, CommandMode::window, L"", false, false, L""},
    {"language with a folder", {L"--java-home", L"C:\\jdk", L"--lang", L"zh-CN"}, CommandMode::configure,
     L"C:\\jdk", false, false, L""},
    {"language not offered", {L"--lang", L"de"}, CommandMode::usageError, L"", false, false, L"de"},
    {"language names are exact", {L"--help", L"--lang", L"EN"}, CommandMode::usageError, L"", false, false, L"EN"},
    {"language missing", {L"--show", L"--lang"}, CommandMode::usageError, L"", false, false, L"--lang"},
    {"language given twice", {L"--lang", L"en", L"--lang", L"en"}, CommandMode::usageError, L"", false, false,
     L"--lang"},
};

// --lang wherever it stands, read before anything else can go wrong.
struct LanguageCase {
    const char* label;
    std::vector<std::wstring> arguments;
    // nullopt when --lang is absent, has no value, or names a language that is not offered.
    std::optional<TextLanguage> language;
};

std::ostream& operator<<(std::ostream& out, const LanguageCase& c)
{
    return out << c.label;
}

// The third row finds the language even though "--bogus" makes the whole line a usage error, so
// requestedLanguage does not stop at the first bad argument.
const LanguageCase languageCases[] = {
    {"none", {L"--show"}, std::nullopt},
    {"english", {L"--lang", L"en"}, TextLanguage::english},
    {"chinese after a wrong option", {L"--bogus", L"--lang", L"zh-CN"}, TextLanguage::chinese},
    {"not offered", {L"--lang", L"fr"}, std::nullopt},
    {"value missing", {L"--show", L"--lang"}, std::nullopt},
};

class LanguageOption : public testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageOption, NamesTheTextsLanguage)
{
    // requestedLanguage reads the raw arguments on its own, apart from parseCommandLine's result.
    EXPECT_EQ(requestedLanguage(GetParam().arguments), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Arguments, LanguageOption, testing::ValuesIn(languageCases));

// The scope, Java-first and undo options and the forms they may take.
struct ScopeCase {
    const char* label;
    std::vector<std::wstring> arguments;
    CommandMode mode;
    bool user;
    bool javaFirst;
    const wchar_t* offending;
};

std::ostream& operator<<(std::ostream& out, const ScopeCase& c)
{
    return out << c.label;
}

// --user and --java-first apply to both --java-home and --jdk; --undo accepts --user and --quiet
// but refuses a folder, --force and --java-first, and each of --user and --java-first alone is
// refused.
const ScopeCase scopeCases[] = {
    {"user scope", {L"--java-home", L"C:\\jdk", L"--user"}, CommandMode::configure, true, false, L""},
    {"java first", {L"--java-first", L"--java-home", L"C:\\jdk"}, CommandMode::configure, false, true, L""},
    {"java first with --jdk", {L"--jdk", L"17", L"--java-first"}, CommandMode::configureFound, false, true, L""},
    {"user scope with --jdk", {L"--jdk", L"newest", L"--user"}, CommandMode::configureFound, true, false, L""},
    // A user PATH entry cannot come before a machine one.
    {"user and java first", {L"--java-home", L"C:\\jdk", L"--user", L"--java-first"}, CommandMode::usageError,
     false, false, L"--java-first"},
    {"undo", {L"--undo"}, CommandMode::undo, false, false, L""},
    {"undo for the user, quietly", {L"--quiet", L"--undo", L"--user"}, CommandMode::undo, true, false, L""},
    {"undo with a folder", {L"--undo", L"--java-home", L"C:\\jdk"}, CommandMode::usageError, false, false,
     L"--java-home"},
    {"undo forced", {L"--undo", L"--force"}, CommandMode::usageError, false, false, L"--force"},
    {"user alone", {L"--user"}, CommandMode::usageError, false, false, L"--user"},
    {"java first alone", {L"--java-first"}, CommandMode::usageError, false, false, L"--java-first"},
    {"java first with undo", {L"--undo", L"--java-first"}, CommandMode::usageError, false, false, L"--java-first"},
};

class ScopeOptions : public testing::TestWithParam<ScopeCase> {};

TEST_P(ScopeOptions, ReadTheirFormsOrRefuseThem)
{
    const ScopeCase& c = GetParam();
    const CommandLineOptions options = parseCommandLine(c.arguments);
    EXPECT_EQ(options.mode, c.mode);
    // On a refused line only the mode and the offending argument are compared; user and javaFirst
    // are not checked.
    if (c.mode == CommandMode::usageError) {
        EXPECT_EQ(options.offendingArgument, c.offending);
        return;
    }
    EXPECT_EQ(options.user, c.user);
    EXPECT_EQ(options.javaFirst, c.javaFirst);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ScopeOptions, testing::ValuesIn(scopeCases));

class CommandLineParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParsing, ReadsTheOptions)
{
    const ParseCase& c = GetParam();
    // All five fields are compared on every row, so on a usage error javaHome must still be empty
    // and force and quiet false.
    const CommandLineOptions options = parseCommandLine(c.arguments);
    EXPECT_EQ(options.mode, c.mode);
    EXPECT_EQ(options.javaHome, c.javaHome);
    EXPECT_EQ(options.force, c.force);
    EXPECT_EQ(options.quiet, c.quiet);
    EXPECT_EQ(options.offendingArgument, c.offending);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineParsing, testing::ValuesIn(parseCases));

struct JdkOptionCase {
    const char* label;
    std::vector<std::wstring> arguments;
    CommandMode mode;
    // The feature version asked for; 0 when none is given or "newest" is asked.
    unsigned jdkMajor;
    const wchar_t* offending;
};

std::ostream& operator<<(std::ostream& out, const JdkOptionCase& c)
{
    return out << c.label;
}

// jdkMajor is 0 both for --list and for "newest", so only the mode tells them apart; only a plain
// positive number is a feature version, and "1.8", "latest" and "0" are refused naming the value
// itself.
const JdkOptionCase jdkOptionCases[] = {
    {"list", {L"--list"}, CommandMode::list, 0, L""},
    {"a feature version", {L"--jdk", L"17"}, CommandMode::configureFound, 17, L""},
    {"newest, forced and quiet", {L"--quiet", L"--jdk", L"newest", L"--force"}, CommandMode::configureFound, 0, L""},
    {"version 8", {L"--jdk", L"8"}, CommandMode::configureFound, 8, L""},
    {"old version spelling", {L"--jdk", L"1.8"}, CommandMode::usageError, 0, L"1.8"},
    {"not a number", {L"--jdk", L"latest"}, CommandMode::usageError, 0, L"latest"},
    {"zero", {L"--jdk", L"0"}, CommandMode::usageError, 0, L"0"},
    {"version missing", {L"--jdk"}, CommandMode::usageError, 0, L"--jdk"},
    {"version missing before an option", {L"--jdk", L"--quiet"}, CommandMode::usageError, 0, L"--jdk"},
    {"jdk and a folder together", {L"--jdk", L"17", L"--java-home", L"C:\\jdk"}, CommandMode::usageError, 0,
     L"--java-home"},
    {"list and jdk together", {L"--list", L"--jdk", L"17"}, CommandMode::usageError, 0, L"--jdk"},
    {"quiet with list", {L"--list", L"--quiet"}, CommandMode::usageError, 0, L"--quiet"},
};

class JdkOptionParsing : public testing::TestWithParam<JdkOptionCase> {};

TEST_P(JdkOptionParsing, ReadsTheOptions)
{
    const JdkOptionCase& c = GetParam();
    const CommandLineOptions options = parseCommandLine(c.arguments);
    EXPECT_EQ(options.mode, c.mode);
    EXPECT_EQ(options.jdkMajor, c.jdkMajor);
    EXPECT_EQ(options.offendingArgument, c.offending);
}

INSTANTIATE_TEST_SUITE_P(Arguments, JdkOptionParsing, testing::ValuesIn(jdkOptionCases));

// What CommandLineToArgvW makes of a command line, without the program name.
std::vector<std::wstring> splitArguments(const std::wstring& arguments)
{
    // A program name goes first because CommandLineToArgvW parses the first word by its own rules,
    // so the arguments under test never stand in that position.
    return testsupport::argumentsOf(L"zovrel-javaenv.exe " + arguments);
}

// Folders chosen for the quoting rules: spaces, trailing backslashes before the closing quote,
// embedded quotes, a tab, leading and trailing blanks, and the empty string, which must still come
// through as one empty argument.
const wchar_t* const trickyFolders[] = {
    L"C:\\jdk",
    L"C:\\Program Files\\Java\\jdk1.8.0_202",
    L"D:\\软件\\Java 开发\\jdk 17\\",
    L"C:\\jdk\\\\",
    L"C:\\",
    L"\\\\server\\share\\jdk",
    L"C:\\odd \"quoted\" name",
    L"C:\\ends with quote\\\"",
    L"C:\\tab\there",
    L" leading and trailing blanks ",
    L"",
};

class UnattendedArguments : public testing::TestWithParam<const wchar_t*> {};

TEST_P(UnattendedArguments, SurviveTheSplitExactly)
{
    const std::wstring folder = GetParam();
    const std::vector<std::wstring> expected{L"--java-home", folder, L"--force", L"--quiet"};
    // The round trip uses the same splitting the elevated instance sees: the split must give back
    // exactly four arguments, and parsing them must recover the folder unchanged.
    EXPECT_EQ(splitArguments(unattendedArguments(folder)), expected);
    EXPECT_EQ(parseCommandLine(splitArguments(unattendedArguments(folder))).javaHome, folder);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnattendedArguments, testing::ValuesIn(trickyFolders));

TEST(QuotedArgument, DoublesOnlyTheBackslashesBeforeAQuote)
{
    // A trailing backslash would escape the closing quote, so it is doubled; the leading pair of a
    // share path has no quote after it and stays as is; in a\"b the one backslash before a quote
    // becomes two, plus one to escape the quote, three in all.
    EXPECT_EQ(quotedArgument(L"C:\\a b\\"), L"\"C:\\a b\\\\\"");
    EXPECT_EQ(quotedArgument(L"\\\\server\\x"), L"\"\\\\server\\x\"");
    EXPECT_EQ(quotedArgument(L"a\\\"b"), L"\"a\\\\\\\"b\"");
    // The folder is always quoted, even with no blank in it, and --java-first is added at the end
    // only when the second argument is true.
    EXPECT_EQ(unattendedArguments(L"C:\\jdk"), L"--java-home \"C:\\jdk\" --force --quiet");
    EXPECT_EQ(unattendedArguments(L"C:\\jdk", true), L"--java-home \"C:\\jdk\" --force --quiet --java-first");
}

TEST(RedirectedOutput, IsUtf8WithoutByteOrderMark)
{
    // The literal is split after \x9A because a hex escape would otherwise take in the C that
    // follows; an empty input gives an empty string, with no byte order mark even then.
    EXPECT_EQ(toUtf8(L"JAVA_HOME：C:\\软件"), "JAVA_HOME\xEF\xBC\x9A" "C:\\\xE8\xBD\xAF\xE4\xBB\xB6");
    EXPECT_EQ(toUtf8(L""), "");
}

}  // namespace
