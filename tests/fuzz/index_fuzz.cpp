// The JDK index parser over any bytes, as a mirror, a captive portal or a
// lab's own server may answer: it must not crash, and what it accepts must
// be usable: every package has a name, a link and a size, and a checksum,
// when there is one, is 64 hex digits.

#include "JdkIndex.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool isChecksum(const std::string& text)
{
    if (text.size() != 64) return false;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string json(reinterpret_cast<const char*>(data), size);

    AvailableReleases releases;
    parseAvailableReleases(json, releases);

    std::vector<JdkPackage> packages;
    if (parseAssets(json, packages)) {
        for (const JdkPackage& package : packages) {
            if (package.name.empty() || package.link.empty()) std::abort();
            if (!package.checksum.empty() && !isChecksum(package.checksum)) std::abort();
        }
    }
    return 0;
}
