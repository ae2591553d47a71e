#pragma once
// The index of JDK builds (the Adoptium API's v3 answers) read from a memory
// buffer. No Windows types here: the parser also builds natively, for
// fuzzing. UTF-8 in, plain structs out; a false return means the text is
// not JSON of the expected shape, and the outputs are then unspecified.

#include <cstdint>
#include <string>
#include <vector>

// GET {index}/v3/info/available_releases
struct AvailableReleases {
    std::vector<int> ltsMajors;  // as the index lists them
    int mostRecentLts = 0;
};

// One item of GET {index}/v3/assets/latest/{major}/hotspot?...: its
// binary.package, and what the item says about the build.
struct JdkPackage {
    std::string name;
    std::string link;
    uint64_t size = 0;
    std::string checksum;  // SHA-256 in hex; empty when the index gives none
    std::string openjdkVersion;  // version.openjdk_version, "21.0.9+10-LTS"
    std::string imageType;  // binary.image_type, empty when absent
    std::string architecture;  // binary.architecture, empty when absent
    std::string releaseName;  // release_name, "jdk-21.0.9+10": the archive's top folder at Adoptium
};

bool parseAvailableReleases(const std::string& json, AvailableReleases& releases);
// Every item needs binary.package's name, link and size; checksum may be absent.
bool parseAssets(const std::string& json, std::vector<JdkPackage>& packages);
