// Release files written by someone hostile: control characters, invalid
// UTF-8, NUL bytes, odd quoting, huge files, and versions whose numbers do
// not fit. What comes out must be fit to print and must not pass for
// another version.

#include "JavaRelease.h"
#include "ReleaseText.h"
#include "Unique.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/CaseName.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The byte sequence displayValue puts in place of each byte it cannot read. The rows count one per
// bad byte, so a three-byte surrogate gives three.
const std::string replacement = "\xEF\xBF\xBD";

std::string repeated(const std::string& piece, size_t times)
{
    std::string text;
    for (size_t index = 0; index < times; ++index) text += piece;
    return text;
}

// Every C0 control but NUL, then DEL: each must become a space.
std::string everyControlCharacter()
{
    // 31 characters from 1 to 0x1F, then DEL, make 32. That is why the expected row has 32 spaces
    // between 'a' and 'b'.
    std::string text;
    for (char c = 1; c < 0x20; ++c) text += c;
    return text + '\x7F';
}

struct DisplayCase {
    const char* name;
    std::string value;
    std::string shown;
};

// A NUL anywhere makes the whole value unknown, while an overlong encoded NUL is only invalid
// bytes. Blanks at both ends are trimmed, and the cut comes after 128 characters, not bytes, with
// the trim applied after the cut. For example, 127 'a', two tabs and 'b' become 127 'a' and two
// spaces, are cut to 127 'a' and one space, and the trim leaves 127 'a'.
const DisplayCase displayCases[] = {
    {"plain_text_unchanged", "Eclipse Adoptium", "Eclipse Adoptium"},
    {"chinese_unchanged", "\xE8\x85\xBE\xE8\xAE\xAF", "\xE8\x85\xBE\xE8\xAE\xAF"},
    {"tab_becomes_space", "Eclipse\tAdoptium\tC:\\Windows\\System32", "Eclipse Adoptium C:\\Windows\\System32"},
    {"cr_and_lf_become_spaces", "a\rb\nc", "a b c"},
    {"escape_sequence_loses_its_escape", "\x1B[2J\x1B[31mred", "[2J [31mred"},
    {"every_c0_control_and_del_become_spaces", "a" + everyControlCharacter() + "b", "a" + std::string(32, ' ') + "b"},
    {"c1_csi_becomes_space", "a\xC2\x9B" "2Jb", "a 2Jb"},
    {"c1_next_line_becomes_space", "a\xC2\x85" "b", "a b"},
    {"line_separator_becomes_space", "a\xE2\x80\xA8" "b", "a b"},
    {"right_to_left_override_becomes_space", "a\xE2\x80\xAE" "b", "a b"},
    {"bidi_isolate_becomes_space", "a\xE2\x81\xA6" "b", "a b"},
    {"nul_makes_it_unknown", "Oracle\0Corporation"s, ""},
    {"lone_nul_makes_it_unknown", "\0"s, ""},
    {"invalid_byte_is_replaced", "a\xFF" "b", "a" + replacement + "b"},
    {"stray_continuation_byte_is_replaced", "\x80", replacement},
    {"overlong_nul_is_no_nul", "a\xC0\x80" "b", "a" + replacement + replacement + "b"},
    {"surrogate_is_replaced", "\xED\xA0\x80", repeated(replacement, 3)},
    {"past_last_code_point_is_replaced", "\xF4\x90\x80\x80", repeated(replacement, 4)},
    {"sequence_cut_short_is_replaced", "a\xE8\x85", "a" + replacement + replacement},
    {"four_byte_character_kept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {"blanks_at_both_ends_go", " \t Oracle \r\x1B", "Oracle"},
    {"blanks_only_is_unknown", "\t \r\n", ""},
    {"cut_after_128_characters", std::string(300, 'a'), std::string(128, 'a')},
    {"cut_counts_characters_not_bytes", repeated("\xE8\x85\xBE", 300), repeated("\xE8\x85\xBE", 128)},
    {"blanks_before_the_cut_go", std::string(127, 'a') + "\t\tb", std::string(127, 'a')},
};

class DisplayValue : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayValue, IsOneLineWithoutControlCharacters)
{
    EXPECT_EQ(displayValue(GetParam().value), GetParam().shown);
}

// caseName is given as GoogleTest's name generator, so each row's snake-case name field is meant
// to name its test.
INSTANTIATE_TEST_SUITE_P(Values, DisplayValue, testing::ValuesIn(displayCases), unittest::caseName<DisplayCase>);

// A release file's text and the version, vendor and architecture that parseRelease must give for
// it.
struct ReleaseCase {
    const char* name;
    std::string text;
    std::wstring version;
    std::wstring vendor;
    JavaArch arch;
};

// The rows cover several parsing rules: quotes are optional, an unclosed quote reads to the line
// end without its CR, text after a closing quote is ignored, blanks around key and value go, the
// later of two keys wins, a byte order mark is skipped, and a UTF-16 file yields nothing. A NUL
// empties only its own value. Only lines that end within largestReleaseText are read. In the cut
// row, the first line takes 18 bytes and the hashes and newline end at bound minus 21, so the
// 115-byte IMPLEMENTOR line crosses the bound and is dropped.
const ReleaseCase releaseCases[] = {
    {"tabs_in_vendor", "IMPLEMENTOR=\"Evil\t-\tx64\tJDK\t-\tC:\\Windows\\System32\"\nJAVA_VERSION=\"17.0.9\"\n",
     L"17.0.9", L"Evil - x64 JDK - C:\\Windows\\System32", JavaArch::unknown},
    {"carriage_return_in_vendor", "IMPLEMENTOR=\"Oracle\rC:\\Windows\"\n", L"", L"Oracle C:\\Windows",
     JavaArch::unknown},
    {"nul_in_vendor_keeps_the_rest", "IMPLEMENTOR=\"Ora\0cle\"\nJAVA_VERSION=\"21\"\nOS_ARCH=\"x86\"\n"s, L"21", L"",
     JavaArch::x86},
    {"unquoted_values", "JAVA_VERSION=17.0.10\nIMPLEMENTOR=Eclipse Adoptium\nOS_ARCH=amd64\n", L"17.0.10",
     L"Eclipse Adoptium", JavaArch::x64},
    {"unclosed_quote", "JAVA_VERSION=\"17.0.10\r\n", L"17.0.10", L"", JavaArch::unknown},
    {"comment_after_closing_quote", "JAVA_VERSION=\"17.0.10\" # Temurin\n", L"17.0.10", L"", JavaArch::unknown},
    {"blanks_around_key_and_value", "  JAVA_VERSION =  \"11.0.22\"  \n", L"11.0.22", L"", JavaArch::unknown},
    {"last_of_duplicate_keys_wins", "JAVA_VERSION=\"11\"\nJAVA_VERSION=\"17\"\n", L"17", L"", JavaArch::unknown},
    {"byte_order_mark_skipped", "\xEF\xBB\xBFJAVA_VERSION=\"17\"\n", L"17", L"", JavaArch::unknown},
    {"no_line_end_at_the_end", "JAVA_VERSION=\"17\"", L"17", L"", JavaArch::unknown},
    {"utf16_file_says_nothing", "\xFF\xFEJ\0A\0V\0A\0_\0V\0E\0R\0S\0I\0O\0N\0=\0\"\0" "1\0" "7\0\"\0\n\0"s, L"",
     L"", JavaArch::unknown},
    {"overlong_slash_in_vendor", "IMPLEMENTOR=\"\xC0\xAF\"\n", L"", L"\xFFFD\xFFFD", JavaArch::unknown},
    {"line_after_the_bound_ignored",
     "JAVA_VERSION=\"17\"\n" + std::string(largestReleaseText, '#') + "\nIMPLEMENTOR=\"late\"\n", L"17", L"",
     JavaArch::unknown},
    {"line_cut_by_the_bound_ignored",
     "JAVA_VERSION=\"17\"\n" + std::string(largestReleaseText - 40, '#') + "\nIMPLEMENTOR=\"" +
         std::string(100, 'x') + "\"\n",
     L"17", L"", JavaArch::unknown},
    // Found by the fuzzer: past the bound, and no line end before it.
    {"no_line_end_within_the_bound", "IMPLEMENTOR=" + std::string(largestReleaseText + 100, 'x'), L"", L"",
     JavaArch::unknown},
    {"whole_line_before_the_bound_read",
     std::string(largestReleaseText - 40, '#') + "\nJAVA_VERSION=\"21\"\n" + std::string(100, '#'), L"21", L"",
     JavaArch::unknown},
};

class HostileRelease : public testing::TestWithParam<ReleaseCase> {};

TEST_P(HostileRelease, GivesPrintableValues)
{
    // Parses text in memory, with no file.
    const JavaRelease release = parseRelease(GetParam().text);
    EXPECT_EQ(release.version, GetParam().version);
    EXPECT_EQ(release.vendor, GetParam().vendor);
    EXPECT_EQ(release.arch, GetParam().arch);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileRelease, testing::ValuesIn(releaseCases), unittest::caseName<ReleaseCase>);

// The first line takes 22 bytes and the hash line ends at bound minus 7. The million-byte
// IMPLEMENTOR line therefore crosses the bound, which checks that readRelease applies the same
// bound as parseRelease.
TEST(HostileRelease, ReadsOnlyTheBoundOfAHugeFile)
{
    const testsupport::TempFolder home(L"zovrel huge release");
    const std::string text = "JAVA_VERSION=\"17.0.9\"\n" + std::string(largestReleaseText - 30, '#') +
                             "\nIMPLEMENTOR=\"" + std::string(1024 * 1024, 'x') + "\"\n";
    ASSERT_TRUE(home.writeFile(L"release", text));

    const JavaRelease release = readRelease(home.path());

    EXPECT_EQ(release.version, L"17.0.9");
    EXPECT_EQ(release.vendor, L"") << "the line the bound cuts is not read";
}

#ifdef ZOVREL_PIPE_FIXTURE
// A release file that is a pipe (tests/unit/CMakeLists.txt makes it).
std::wstring pipeFixture()
{
    // The macro is a narrow string literal, so L"" in front of it makes the concatenation a wide
    // literal. Forward slashes become backslashes so the path joins cleanly with "\\release".
    std::wstring path = L"" ZOVREL_PIPE_FIXTURE;
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

// Its writer holds the pipe open and writes nothing, as a user's own
// process serving a named pipe that a release link points to could: a read
// would wait until the writer lets go.
TEST(HostileRelease, APipeIsNotRead)
{
    const std::wstring home = pipeFixture();
    // Opens the existing pipe for writing, sharing read and write so the reader can still open it.
    UniqueFile writer(CreateFileW((home + L"\\release").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer) << GetLastError();

    // The read runs on its own thread, so a read that blocks on the pipe cannot hang the test past
    // the wait below.
    std::future<JavaRelease> reading = std::async(std::launch::async, [&] { return readRelease(home); });
    const bool finished = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Closing the writer before get() releases a read that is still waiting, so get() returns even
    // when the wait ran out.
    writer.reset();

    EXPECT_TRUE(finished) << "the read waited on the pipe";
    // A pipe gives no version.
    EXPECT_EQ(reading.get().version, L"");
}
#endif

// An empty numbers list means the version is unknown.
struct VersionCase {
    const char* name;
    const char* version;
    std::vector<unsigned> numbers;
};

// In the old scheme, a leading "1." is dropped, so "1.8.0_392" reads as 8, 0, 392. A build or
// pre-release suffix ends the numbers. Any part that does not fit in 32 bits makes the whole
// version unknown instead of wrapping, while leading zeros never count toward an overflow.
const VersionCase versionCases[] = {
    {"current_scheme", "17.0.10", {17, 0, 10}},
    {"old_scheme", "1.8.0_392", {8, 0, 392}},
    {"build_suffix", "17.0.10+7", {17, 0, 10}},
    {"pre_release_suffix", "22-ea", {22}},
    {"largest_number_that_fits", "4294967295.1", {4294967295u, 1}},
    {"leading_zeros_do_not_overflow", "000000000000000000017.0.9", {17, 0, 9}},
    {"feature_number_overflows", "4294967313.0.99", {}},
    {"update_number_overflows", "17.0.4294967296", {}},
    {"old_scheme_number_overflows", "1.4294967304.0_1", {}},
    {"far_too_long_number", "99999999999999999999999999999999", {}},
    {"no_leading_number", "v17", {}},
    {"empty", "", {}},
};

class VersionNumbers : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionNumbers, AreReadOrUnknown)
{
    EXPECT_EQ(versionNumbersOf(GetParam().version), GetParam().numbers);
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionNumbers, testing::ValuesIn(versionCases), unittest::caseName<VersionCase>);

TEST(VersionNumbers, AnOverflowingVersionIsUnknownNotSeventeen)
{
    // 4294967313 is 2^32 + 17: read into 32 bits it wraps to 17.
    EXPECT_EQ(majorVersion(L"4294967313.0.99"), 0u);
    EXPECT_LT(compareVersions(L"4294967313.0.99", L"17.0.9"), 0) << "unknown sorts after every known version";
    EXPECT_LT(compareVersions(L"4294967313.0.99", L"1.0"), 0);
    // Two unknown versions compare equal, whether one overflowed or is empty.
    EXPECT_EQ(compareVersions(L"4294967313.0.99", L""), 0);
}

TEST(VersionNumbers, NonAsciiCharactersAreNoDigits)
{
    // U+FF11 is FULLWIDTH DIGIT ONE, U+0661 ARABIC-INDIC DIGIT ONE.
    EXPECT_EQ(majorVersion(L"\xFF11\xFF17"), 0u);
    // Reading stops at the first character that is not an ASCII digit, so the digits before it
    // still count.
    EXPECT_EQ(majorVersion(L"17\x0661"), 17u);
    // A non-ASCII character before the digit gives 0, even though an ASCII digit follows it.
    EXPECT_EQ(majorVersion(L"\x0131" L"7"), 0u);
}

}  // namespace
