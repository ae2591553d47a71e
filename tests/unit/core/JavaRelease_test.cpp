// The release file and the order of Java versions.

#include "JavaRelease.h"
#include "tests/unit/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReleaseFile, GivesVersionVendorAndArchitecture)
{
    // Each line is KEY="value" ending in CRLF; the quotes are not part of the value.
    const JavaRelease release = parseRelease(
        "IMPLEMENTOR=\"Eclipse Adoptium\"\r\nIMPLEMENTOR_VERSION=\"Temurin-17.0.10+7\"\r\n"
        "JAVA_VERSION=\"17.0.10\"\r\nOS_ARCH=\"amd64\"\r\nOS_NAME=\"Windows\"\r\n");
    // The version comes from JAVA_VERSION, not from IMPLEMENTOR_VERSION.
    EXPECT_EQ(release.version, L"17.0.10");
    EXPECT_EQ(release.vendor, L"Eclipse Adoptium");
    // amd64 maps to x64.
    EXPECT_EQ(release.arch, JavaArch::x64);
}

TEST(ReleaseFile, VendorInUtf8AndOtherArchitectures)
{
    // The vendor bytes are read as UTF-8 and come back as the matching wide characters.
    EXPECT_EQ(parseRelease("IMPLEMENTOR=\"\xE8\x85\xBE\xE8\xAE\xAF\"\n").vendor, L"腾讯");
    EXPECT_EQ(parseRelease("OS_ARCH=\"x86\"\n").arch, JavaArch::x86);
    EXPECT_EQ(parseRelease("OS_ARCH=\"aarch64\"\n").arch, JavaArch::arm64);
    // An architecture outside the mapping gives unknown rather than failing.
    EXPECT_EQ(parseRelease("OS_ARCH=\"sparcv9\"\n").arch, JavaArch::unknown);
}

TEST(ReleaseFile, NothingKnownWithoutTheKeys)
{
    const JavaRelease release = parseRelease("not a release file\n");
    EXPECT_EQ(release.version, L"");
    EXPECT_EQ(release.vendor, L"");
    EXPECT_EQ(release.arch, JavaArch::unknown);
}

struct VersionCase {
    const char* name;
    const wchar_t* newer;
    const wchar_t* older;
};

// Parts compare as numbers, so 10 ranks above 9, and 1.8.0 ranks as 8, below 9.0.4. A fourth part
// beats none, and an empty version ranks below any known one.
const VersionCase versionCases[] = {
    {"update_10_after_9", L"17.0.10", L"17.0.9"},
    {"feature_before_update", L"21", L"17.0.10"},
    {"old_scheme_update", L"1.8.0_392", L"1.8.0_391"},
    {"nine_after_eight", L"9.0.4", L"1.8.0_392"},
    {"patch_number", L"11.0.22.1", L"11.0.22"},
    {"build_suffix_ignored_for_order", L"17.0.10+7", L"17.0.9+9"},
    {"known_after_unknown", L"1.6.0", L""},
};

class VersionOrder : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionOrder, NewerComparesAboveOlder)
{
    // Each row checks both orders and that a version equals itself.
    EXPECT_GT(compareVersions(GetParam().newer, GetParam().older), 0);
    EXPECT_LT(compareVersions(GetParam().older, GetParam().newer), 0);
    EXPECT_EQ(compareVersions(GetParam().newer, GetParam().newer), 0);
}

// The name fields hold only letters, digits and underscores, the characters gtest allows in a case
// name.
INSTANTIATE_TEST_SUITE_P(Versions, VersionOrder, testing::ValuesIn(versionCases), unittest::caseName<VersionCase>);

TEST(VersionOrder, EqualWhenOnlyTrailingZerosDiffer)
{
    // Missing parts count as zero.
    EXPECT_EQ(compareVersions(L"21", L"21.0.0"), 0);
}

TEST(MajorVersion, OfBothSchemes)
{
    // In the 1.x scheme the major version is the second number.
    EXPECT_EQ(majorVersion(L"1.8.0_392"), 8u);
    EXPECT_EQ(majorVersion(L"17.0.10"), 17u);
    EXPECT_EQ(majorVersion(L"21"), 21u);
    // An empty version gives 0.
    EXPECT_EQ(majorVersion(L""), 0u);
}

}  // namespace
