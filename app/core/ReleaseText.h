#pragma once
// The text of a Java home's `release` file and the Java version strings it
// holds, read from bytes in memory. Any user can put such a file where
// discovery looks, while the tool may run with administrator rights, so
// every value that comes out is fit to print: one line, no control
// characters, valid UTF-8, of bounded length. No Windows types here: the
// same code is fuzzed natively on Linux (tests/fuzz/).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A release file is one or two KB; only this many bytes of one are read.
inline constexpr size_t largestReleaseText = 16 * 1024;

// The longest value kept, in characters (code points). Real values are far
// shorter (the longest IMPLEMENTOR, "International Business Machines
// Corporation", has 43), so every real one stays whole, while a hostile
// file can no longer stretch one line of --list or one row of the chooser
// over kilobytes.
inline constexpr size_t longestDisplayValue = 128;

// What discovery takes from a release file, as displayable UTF-8; empty
// when the file does not say or the value is unusable.
struct ReleaseFields {
    std::string version;  // JAVA_VERSION
    std::string vendor;   // IMPLEMENTOR
    std::string osArch;   // OS_ARCH
};

// KEY="value" lines (also KEY=value, CRLF or LF, after an optional UTF-8
// byte-order mark); the last line of a key wins, as when a shell sources
// the file. Bytes past largestReleaseText are not looked at, nor is the
// line they cut.
ReleaseFields parseReleaseText(std::string_view bytes);

// True for a character that must not reach a console, a log file or a
// list as it is: C0 and C1 controls, DEL, the Unicode line and paragraph
// separators, and the bidirectional controls that make a line show in
// another order than it is written.
bool breaksDisplay(char32_t c);

// `value` as one line to print: each invalid UTF-8 sequence becomes U+FFFD,
// each character breaksDisplay() names becomes a space, blanks at both ends
// go, and it is cut after longestDisplayValue characters. Empty when
// `value` holds a NUL: what follows one is not what a reader of the file
// would see.
std::string displayValue(std::string_view value);

// The numbers of a version in order of weight: "1.8.0_392" gives 8, 0, 392
// (the old "1." prefix carries nothing), "17.0.10" gives 17, 0, 10; a
// build or pre-release suffix ("+7", "-ea") is no part of it. Empty, that
// is unknown, for a version without a leading number or with a number too
// large for `unsigned`: "4294967313" must not pass for 17.
std::vector<unsigned> versionNumbersOf(std::string_view version);

// Negative when `a` is older than `b`, 0 when equal, positive when newer.
// Unknown (empty) is older than any known version; a missing number counts
// as 0, so 21 equals 21.0.0.
int compareVersionNumbers(const std::vector<unsigned>& a, const std::vector<unsigned>& b);
