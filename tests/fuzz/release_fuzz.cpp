// The release file parser over any bytes: whatever a file holds, it must
// not crash, and every value it gives must be fit to print: well-formed
// UTF-8, no character that breaks a line or a column, no blank at either
// end, at most longestDisplayValue characters.

#include "FuzzChecks.h"
#include "ReleaseText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// The well-formed byte sequences of the Unicode standard's table 3-7,
// spelt out apart from the parser's own decoder.
struct WellFormed {
    unsigned char leadLow, leadHigh;
    size_t length;
    unsigned char secondLow, secondHigh;
};

constexpr WellFormed wellFormed[] = {
    {0x00, 0x7F, 1, 0x00, 0x00}, {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The length of the sequence at the start of `text` and its code point; 0
// for an ill-formed one.
size_t wellFormedLength(std::string_view text, char32_t& character)
{
    const auto byte = [&](size_t index) { return static_cast<unsigned char>(text[index]); };
    for (const WellFormed& form : wellFormed) {
        if (!inRange(byte(0), form.leadLow, form.leadHigh)) continue;
        if (text.size() < form.length) return 0;
        if (form.length > 1 && !inRange(byte(1), form.secondLow, form.secondHigh)) return 0;
        for (size_t index = 2; index < form.length; ++index) {
            if (!inRange(byte(index), 0x80, 0xBF)) return 0;
        }
        character = form.length == 1 ? byte(0) : byte(0) & (0x7F >> form.length);
        for (size_t index = 1; index < form.length; ++index) character = (character << 6) | (byte(index) & 0x3F);
        return form.length;
    }
    return 0;
}

void checkPrintable(const std::string& value)
{
    FUZZ_CHECK(value.empty() || (value.front() != ' ' && value.back() != ' '));
    size_t characters = 0;
    for (std::string_view rest = value; !rest.empty(); ++characters) {
        char32_t character = 0;
        const size_t length = wellFormedLength(rest, character);
        FUZZ_CHECK(length > 0);
        FUZZ_CHECK(!breaksDisplay(character));
        rest.remove_prefix(length);
    }
    FUZZ_CHECK(characters <= longestDisplayValue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ReleaseFields fields = parseReleaseText(bytes);
    for (const std::string* value : {&fields.version, &fields.vendor, &fields.osArch}) {
        checkPrintable(*value);
        // Shown once, a value shows the same again.
        FUZZ_CHECK(displayValue(*value) == *value);
    }
    checkPrintable(displayValue(bytes));
    return 0;
}
