// The version parser and the order of versions over any two strings (the
// input split at its first line end): no crash, no number that wrapped
// around, and an order that is one.

#include "FuzzChecks.h"
#include "ReleaseText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The numbers as decimal text, read without any arithmetic, so that a
// number too large for `unsigned` cannot wrap here: the parser's result,
// printed, must be exactly this, or empty when any number is too large.
std::vector<std::string> digitGroups(std::string_view version)
{
    std::string_view rest = version.substr(0, version.find_first_of("+-"));
    if (rest.substr(0, 2) == "1.") rest.remove_prefix(2);
    std::vector<std::string> groups;
    while (!rest.empty() && isDigit(rest.front())) {
        size_t length = 0;
        while (length < rest.size() && isDigit(rest[length])) ++length;
        std::string group(rest.substr(0, length));
        group.erase(0, std::min(group.find_first_not_of('0'), group.size() - 1));
        groups.push_back(group);
        rest.remove_prefix(length);
        if (rest.empty() || (rest.front() != '.' && rest.front() != '_')) break;
        rest.remove_prefix(1);
    }
    return groups;
}

bool fitsUnsigned(const std::string& group)
{
    const std::string largest = std::to_string(static_cast<unsigned>(-1));
    return group.size() < largest.size() || (group.size() == largest.size() && group <= largest);
}

void checkNumbers(std::string_view version, const std::vector<unsigned>& numbers)
{
    const std::vector<std::string> groups = digitGroups(version);
    bool fits = true;
    for (const std::string& group : groups) fits = fits && fitsUnsigned(group);
    if (!fits) {
        FUZZ_CHECK(numbers.empty());
        return;
    }
    FUZZ_CHECK(numbers.size() == groups.size());
    for (size_t index = 0; index < numbers.size(); ++index) FUZZ_CHECK(std::to_string(numbers[index]) == groups[index]);
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = text.find('\n');
    const std::string_view first = text.substr(0, lineEnd);
    const std::string_view second = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
    const std::vector<unsigned> a = versionNumbersOf(first);
    const std::vector<unsigned> b = versionNumbersOf(second);
    checkNumbers(first, a);
    checkNumbers(second, b);
    FUZZ_CHECK(compareVersionNumbers(a, a) == 0);
    FUZZ_CHECK(sign(compareVersionNumbers(a, b)) == -sign(compareVersionNumbers(b, a)));
    if (a.empty() != b.empty()) FUZZ_CHECK(compareVersionNumbers(a, b) == (a.empty() ? -1 : 1));
    return 0;
}
