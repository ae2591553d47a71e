/*
 * Parses release-file bytes into three printable fields and turns version strings into comparable
 * number lists. parseReleaseText bounds the input to whole lines, drops a leading byte-order mark
 * and hands each line to readLine. readLine maps a known key to its field and runs the value
 * through displayValue. displayValue decodes UTF-8 one sequence at a time with decodeUtf8,
 * replaces bad sequences and display breakers, trims and bounds the result. versionNumbersOf and
 * compareVersionNumbers work on version strings apart from the parser.
 */
#include "ReleaseText.h"

#include <algorithm>
#include <limits>

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;
constexpr std::string_view replacementUtf8 = "\xEF\xBF\xBD";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

struct Decoded {
    char32_t character;
    size_t length;
};

// The code point at the start of `text` (not empty). Anything but the
// shortest form of a scalar value (a stray continuation byte, C0 80 for
// NUL, a surrogate, past U+10FFFF, a sequence cut short) is U+FFFD for its
// first byte, and decoding goes on with the next.
Decoded decodeUtf8(std::string_view text)
{
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t least = 0;
    // C0 and C1 are left out because they only begin overlong two-byte forms; F5 and above would
    // pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
    }
    // A lead byte outside the ranges, or one whose sequence runs past the end, yields U+FFFD for
    // one byte.
    if (length == 0 || text.size() < length) return {replacementCharacter, 1};
    // The mask keeps the lead's payload bits: 0x7F >> 2 is 0x1F (five bits), >> 3 is 0x0F, >> 4 is
    // 0x07.
    char32_t character = lead & (0x7F >> length);
    for (size_t index = 1; index < length; ++index) {
        const unsigned char next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0) != 0x80) return {replacementCharacter, 1};
        character = (character << 6) | (next & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    // The least check catches overlong forms: E0 80 80 decodes to 0, below 0x800, and is replaced.
    if (character < least || character > 0x10FFFF || surrogate) return {replacementCharacter, 1};
    return {character, length};
}

bool isBlank(char c)
{
    // '\r' counts as blank, so CRLF lines lose their '\r' when trimmed.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// "value" up to its closing quote (what follows it, such as a comment, is
// no part of it), or the rest of the line as it is when unquoted.
std::string_view valueOf(std::string_view assigned)
{
    std::string_view value = trimmed(assigned);
    if (value.empty() || value.front() != '"') return value;
    value.remove_prefix(1);
    // With no closing quote, min of npos and size keeps the whole rest; `"17.0.1" # x` gives
    // 17.0.1.
    return value.substr(0, std::min(value.find('"'), value.size()));
}

std::string* fieldOf(std::string_view key, ReleaseFields& fields)
{
    if (key == "JAVA_VERSION") return &fields.version;
    if (key == "IMPLEMENTOR") return &fields.vendor;
    if (key == "OS_ARCH") return &fields.osArch;
    return nullptr;
}

void readLine(std::string_view line, ReleaseFields& fields)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    // The key is trimmed, so `JAVA_VERSION = "x"` matches; unknown keys are skipped, and a later
    // line of a known key overwrites an earlier one.
    std::string* field = fieldOf(trimmed(line.substr(0, equals)), fields);
    if (field) *field = displayValue(valueOf(line.substr(equals + 1)));
}

// Whole lines only: a line the bound cuts could say 17.0.1 where the file
// says 17.0.10.
std::string_view readPart(std::string_view bytes)
{
    if (bytes.size() <= largestReleaseText) return bytes;
    const std::string_view head = bytes.substr(0, largestReleaseText);
    const size_t lastLineEnd = head.rfind('\n');
    // If the first largestReleaseText bytes hold no newline at all, nothing is read.
    return lastLineEnd == std::string_view::npos ? std::string_view() : head.substr(0, lastLineEnd + 1);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

ReleaseFields parseReleaseText(std::string_view bytes)
{
    std::string_view text = readPart(bytes);
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark) text.remove_prefix(byteOrderMark.size());
    ReleaseFields fields;
    while (!text.empty()) {
        // A last line without '\n' runs to the end; the min below then empties text instead of
        // going past it.
        const size_t end = std::min(text.find('\n'), text.size());
        readLine(text.substr(0, end), fields);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return fields;
}

bool breaksDisplay(char32_t c)
{
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool lineSeparator = c == 0x2028 || c == 0x2029;
    const bool bidiControl = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                             (c >= 0x2066 && c <= 0x2069);
    return control || lineSeparator || bidiControl;
}

std::string displayValue(std::string_view value)
{
    // A NUL anywhere in the value discards the whole value.
    if (value.find('\0') != std::string_view::npos) return std::string();
    std::string shown;
    size_t characters = 0;
    size_t lengthToLastNonBlank = 0;
    // characters counts kept characters, inner and trailing blanks included, so the bound is
    // reached before trailing blanks are cut.
    for (size_t at = 0; at < value.size() && characters < longestDisplayValue;) {
        const Decoded next = decodeUtf8(value.substr(at));
        const std::string_view bytes = value.substr(at, next.length);
        at += next.length;
        const bool blank = next.character == ' ' || breaksDisplay(next.character);
        // Blanks before the first kept character are skipped and do not count.
        if (blank && shown.empty()) continue;
        if (blank) shown += ' ';
        else shown += next.character == replacementCharacter ? replacementUtf8 : bytes;
        ++characters;
        if (!blank) lengthToLastNonBlank = shown.size();
    }
    // Cutting back to the last non-blank drops trailing blanks: "  Oracle\t" becomes "Oracle".
    shown.resize(lengthToLastNonBlank);
    return shown;
}

std::vector<unsigned> versionNumbersOf(std::string_view version)
{
    // Everything from the first '+' or '-' goes: "17.0.10+7" keeps "17.0.10".
    std::string_view rest = version.substr(0, std::min(version.find_first_of("+-"), version.size()));
    if (rest.substr(0, 2) == "1.") rest.remove_prefix(2);
    std::vector<unsigned> numbers;
    while (!rest.empty() && isDigit(rest.front())) {
        unsigned number = 0;
        for (; !rest.empty() && isDigit(rest.front()); rest.remove_prefix(1)) {
            const unsigned digit = static_cast<unsigned>(rest.front() - '0');
            // Rejects number * 10 + digit above the maximum before computing it; one too-large
            // number empties the whole result.
            if (number > (std::numeric_limits<unsigned>::max() - digit) / 10) return {};
            number = number * 10 + digit;
        }
        numbers.push_back(number);
        // '.' and '_' lead to another number; any other character ends the list, keeping what was
        // read: "1.8.0_392" gives 8, 0, 392.
        if (rest.empty() || (rest.front() != '.' && rest.front() != '_')) break;
        rest.remove_prefix(1);
    }
    return numbers;
}

int compareVersionNumbers(const std::vector<unsigned>& a, const std::vector<unsigned>& b)
{
    // Two empty lists pass this test and the loop below, comparing equal.
    if (a.empty() != b.empty()) return a.empty() ? -1 : 1;
    for (size_t index = 0; index < std::max(a.size(), b.size()); ++index) {
        const unsigned left = index < a.size() ? a[index] : 0;
        const unsigned right = index < b.size() ? b[index] : 0;
        if (left != right) return left < right ? -1 : 1;
    }
    return 0;
}
