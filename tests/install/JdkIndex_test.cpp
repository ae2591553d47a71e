// The index parser over answers shaped like the Adoptium API's, and over
// answers a broken or hostile server might send.

#include "JdkIndex.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Trimmed from a real answer: an item carries much more than the tool reads.
constexpr char assetsAnswer[] = R"([
  {
    "binary": {
      "architecture": "x64",
      "download_count": 12345,
      "heap_size": "normal",
      "image_type": "jdk",
      "installer": {"checksum": "11", "link": "https://example.org/a.msi", "name": "a.msi", "size": 170000000},
      "jvm_impl": "hotspot",
      "os": "windows",
      "package": {
        "checksum": "0a1B2c3d",
        "checksum_link": "https://example.org/a.zip.sha256.txt",
        "download_count": 7,
        "link": "https://github.com/adoptium/temurin21-binaries/releases/download/jdk-21.0.9%2B10/a.zip",
        "metadata_link": "https://example.org/a.zip.json",
        "name": "OpenJDK21U-jdk_x64_windows_hotspot_21.0.9_10.zip",
        "signature_link": "https://example.org/a.zip.sig",
        "size": 4294967396
      },
      "project": "jdk",
      "scm_ref": "jdk-21.0.9+10_adopt",
      "updated_at": "2025-10-22T10:00:00Z"
    },
    "release_link": "https://example.org/release",
    "release_name": "jdk-21.0.9+10",
    "vendor": "eclipse",
    "version": {"build": 10, "major": 21, "minor": 0, "openjdk_version": "21.0.9+10-LTS", "optional": "LTS",
                "security": 9, "semver": "21.0.9+10.0.LTS"}
  },
  {"binary": {"package": {"name": "b.zip", "link": "https://example.org/b.zip", "size": 5, "checksum": null}}}
])";

// Checks the two index parsers on sample answers and on inputs they must refuse. parseAssets reads
// each item's package name, link, size and checksum, plus its version, image type, architecture
// and release name, out of a much larger answer. An item with only a package and a null checksum
// still parses, with the missing fields left empty. parseAvailableReleases must give the LTS
// majors and the most recent LTS. The refused tables list wrong JSON types, missing required
// fields, malformed or truncated text, trailing content, invalid UTF-8 and deep nesting.
TEST(JdkIndex, ReadsThePackageAndVersionOfEachItem)
{
    std::vector<JdkPackage> packages;
    ASSERT_TRUE(parseAssets(assetsAnswer, packages));
    ASSERT_EQ(packages.size(), 2u);
    const JdkPackage& first = packages[0];
    EXPECT_EQ(first.name, "OpenJDK21U-jdk_x64_windows_hotspot_21.0.9_10.zip");
    EXPECT_EQ(first.link, "https://github.com/adoptium/temurin21-binaries/releases/download/jdk-21.0.9%2B10/a.zip");
    EXPECT_EQ(first.size, 4294967396ull) << "sizes beyond 32 bits";
    EXPECT_EQ(first.checksum, "0a1B2c3d") << "the package's, not the installer's";
    EXPECT_EQ(first.openjdkVersion, "21.0.9+10-LTS");
    EXPECT_EQ(first.imageType, "jdk");
    EXPECT_EQ(first.architecture, "x64");
    EXPECT_EQ(first.releaseName, "jdk-21.0.9+10");
    EXPECT_EQ(packages[1].name, "b.zip");
    EXPECT_EQ(packages[1].checksum, "") << "a null checksum is an absent one";
    EXPECT_EQ(packages[1].openjdkVersion, "");
}

TEST(JdkIndex, AnEmptyListIsNoBuild)
{
    // The vector starts with one element and must come back empty, so parsing replaces the output
    // instead of appending to it.
    std::vector<JdkPackage> packages{JdkPackage()};
    EXPECT_TRUE(parseAssets("[]", packages));
    EXPECT_TRUE(packages.empty());
}

// Besides the fields checked here, the answer carries several others that the checks ignore.
TEST(JdkIndex, ReadsTheLtsReleases)
{
    AvailableReleases releases;
    ASSERT_TRUE(parseAvailableReleases(
        R"({"available_lts_releases":[8,11,17,21,25],"available_releases":[8,9,10,11],
            "most_recent_feature_release":25,"most_recent_feature_version":26,"most_recent_lts":25,
            "tip_version":26})",
        releases));
    EXPECT_EQ(releases.ltsMajors, (std::vector<int>{8, 11, 17, 21, 25}));
    EXPECT_EQ(releases.mostRecentLts, 25);
}

// A refused case: its name and the input text the parser must reject.
struct Refused {
    const char* name;
    const char* json;
};

// The case's name alone: CTest names the test after what this prints.
void PrintTo(const Refused& row, std::ostream* out)
{
    *out << row.name;
}

class RefusedAssets : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedAssets, FailsTheParse)
{
    std::vector<JdkPackage> packages;
    EXPECT_FALSE(parseAssets(GetParam().json, packages));
}

// Types are strict. Size must be a non-negative integer, not text or a fraction; name must be a
// string; checksum a string or null; package an object. Link and size are required, unlike
// checksum. The top level must be an array of objects, and the input must hold exactly one JSON
// value.
const Refused refusedAssets[] = {
    {"SizeAsText", R"([{"binary":{"package":{"name":"a.zip","link":"https://x/a","size":"12"}}}])"},
    {"NegativeSize", R"([{"binary":{"package":{"name":"a.zip","link":"https://x/a","size":-1}}}])"},
    {"FractionalSize", R"([{"binary":{"package":{"name":"a.zip","link":"https://x/a","size":1.5}}}])"},
    {"NameAsNumber", R"([{"binary":{"package":{"name":5,"link":"https://x/a","size":1}}}])"},
    {"ChecksumAsObject", R"([{"binary":{"package":{"name":"a","link":"https://x/a","size":1,"checksum":{}}}}])"},
    {"PackageAsArray", R"([{"binary":{"package":["a.zip"]}}])"},
    {"MissingLink", R"([{"binary":{"package":{"name":"a.zip","size":1,"checksum":"ab"}}}])"},
    {"MissingSize", R"([{"binary":{"package":{"name":"a.zip","link":"https://x/a","checksum":"ab"}}}])"},
    {"ObjectAtTheTop", R"({"binary":{"package":{"name":"a.zip","link":"https://x/a","size":1}}})"},
    {"NumberInTheList", R"([5])"},
    {"Truncated", R"([{"binary":{"package":{"name":"a.zip","link":"https://x/a","size":12)"},
    {"TrailingGarbage", R"([] [])"},
    {"Empty", ""},
    {"HtmlPage", "<!DOCTYPE html><html></html>"},
    {"InvalidUtf8", "[{\"binary\":{\"package\":{\"name\":\"a\xff.zip\",\"link\":\"https://x/a\",\"size\":1}}}]"},
    {"TooDeep", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"},
};

// Shared by both refused suites, which run under the same "Answers" prefix but different fixture
// names.
std::string refusedName(const ::testing::TestParamInfo<Refused>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Answers, RefusedAssets, ::testing::ValuesIn(refusedAssets), refusedName);

class RefusedReleases : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedReleases, FailsTheParse)
{
    AvailableReleases releases;
    EXPECT_FALSE(parseAvailableReleases(GetParam().json, releases));
}

// Both fields are required. The LTS list must be a flat array of numbers, and most_recent_lts a
// number. The top level must be an object, and truncated input is refused.
const Refused refusedReleases[] = {
    {"MajorsAsText", R"({"available_lts_releases":"8,11","most_recent_lts":21})"},
    {"MajorAsText", R"({"available_lts_releases":[8,"11"],"most_recent_lts":21})"},
    {"NestedList", R"({"available_lts_releases":[[8]],"most_recent_lts":21})"},
    {"NoMostRecent", R"({"available_lts_releases":[8,11]})"},
    {"NoList", R"({"most_recent_lts":21})"},
    {"MostRecentAsText", R"({"available_lts_releases":[21],"most_recent_lts":"21"})"},
    {"ListAtTheTop", R"([8,11])"},
    {"Truncated", R"({"available_lts_releases":[8,11,17,21],"most_recent_lts":2)"},
    // Found by the fuzzer: the shortest inputs that reach the reader's stack
    // and its negative numbers.
    {"OpenArray", "[ "},
    {"NegativeMajor", R"({"available_lts_releases":[-4294967295],"most_recent_lts":-1)"},
};

INSTANTIATE_TEST_SUITE_P(Answers, RefusedReleases, ::testing::ValuesIn(refusedReleases), refusedName);

}  // namespace
