// The JDK index parser over any bytes, as a mirror, a captive portal or a
// lab's own server may answer: it must not crash, and every package it
// accepts has a name and a link. (A checksum is taken as the index gives it:
// one that is not a SHA-256 in hex never matches the bytes, so verification
// refuses them.)

#include "JdkIndex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string json(reinterpret_cast<const char*>(data), size);

    AvailableReleases releases;
    parseAvailableReleases(json, releases);

    std::vector<JdkPackage> packages;
    if (parseAssets(json, packages)) {
        for (const JdkPackage& package : packages) {
            if (package.name.empty() || package.link.empty()) std::abort();
        }
    }
    return 0;
}
