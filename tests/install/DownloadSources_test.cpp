// Which sources are tried in which order, and which URLs the tool may use.

#include "DownloadSources.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Table-driven checks of the download-source rules: which sources downloadSources returns and in
// what order, how effectiveIndex picks an index, which URLs isAllowedUrl accepts, how parseUrl
// splits a URL, and when redirectTarget follows a Location. Each parameterized suite pairs a row
// struct, a PrintTo that prints only the row's name, and a name generator that returns the same
// name, so every instance is named after its row. The expected URLs are built by hand from the
// same major, architecture and package name that the ordering test puts into its SourceChoice.
constexpr wchar_t name[] = L"OpenJDK21U-jdk_x64_windows_hotspot_21.0.9_10.zip";
// The index's own download link for the package; the Adoptium entry is expected to carry it
// unchanged as its URL.
constexpr wchar_t link[] = L"https://github.com/adoptium/temurin21-binaries/releases/download/a.zip";
// Expected Tsinghua URL: the fixed path for major 21 and x64 on Windows, followed by the package
// name, which matches the fields the ordering test sets.
constexpr wchar_t tsinghuaUrl[] =
    L"https://mirrors.tuna.tsinghua.edu.cn/Adoptium/21/jdk/x64/windows/OpenJDK21U-jdk_x64_windows_hotspot_21.0.9_10.zip";
// A mirror base given with or without a trailing slash must both give this URL: the base, then
// "21/jdk/x64/windows/", then the package name (rows GivenMirrorBeforeBoth and
// OwnIndexWithMirror).
constexpr wchar_t labMirrorUrl[] = L"https://mirror.lab.example/adoptium/21/jdk/x64/windows/"
                                   L"OpenJDK21U-jdk_x64_windows_hotspot_21.0.9_10.zip";
// The policy mirror's base has no extra path segment, so this URL shows that the same tail is
// appended to whatever base is given.
constexpr wchar_t policyMirrorUrl[] = L"https://policy.lab.example/21/jdk/x64/windows/"
                                      L"OpenJDK21U-jdk_x64_windows_hotspot_21.0.9_10.zip";
// The link that rows with their own index pass in; it is expected back unchanged as that index's
// only source.
constexpr wchar_t labLink[] = L"https://index.lab.example/files/a.zip";

// One expected source. The ordering test compares kind, name and URL at each position.
struct Expected {
    SourceKind kind;
    const wchar_t* name;
    const wchar_t* url;
};

// One ordering case: the inputs copied into SourceChoice and the sources expected, in order. An
// empty string stands for an unset option or policy value.
struct Ordering {
    const char* name;
    bool chinese;
    const wchar_t* mirrorOption;
    const wchar_t* indexOption;
    const wchar_t* policyIndex;
    const wchar_t* policyMirror;
    const wchar_t* link;
    std::vector<Expected> expected;
};

// The case's name alone: CTest names the test after what this prints.
void PrintTo(const Ordering& row, std::ostream* out)
{
    *out << row.name;
}

class SourceOrder : public ::testing::TestWithParam<Ordering> {};

// Major, architecture and package name are fixed, so only the row's options, link and language
// vary. The ASSERT on size stops the test before the loop could index past the shorter vector, and
// the index streamed into each EXPECT names the position that differs.
TEST_P(SourceOrder, FollowsTheRules)
{
    const Ordering& row = GetParam();
    SourceChoice choice;
    choice.major = 21;
    choice.architecture = L"x64";
    choice.packageName = name;
    choice.link = row.link;
    choice.mirrorOption = row.mirrorOption;
    choice.indexOption = row.indexOption;
    choice.policyIndex = row.policyIndex;
    choice.policyMirror = row.policyMirror;
    choice.chineseUi = row.chinese;
    const std::vector<DownloadSource> sources = downloadSources(choice);
    ASSERT_EQ(sources.size(), row.expected.size());
    for (size_t index = 0; index < sources.size(); ++index) {
        EXPECT_EQ(sources[index].kind, row.expected[index].kind) << index;
        EXPECT_EQ(sources[index].name, row.expected[index].name) << index;
        EXPECT_EQ(sources[index].url, row.expected[index].url) << index;
    }
}

// The Tsinghua source is named after its host and builds its own URL. It is never reached through
// the index link.
const Expected tsinghua{SourceKind::Tsinghua, L"mirrors.tuna.tsinghua.edu.cn", tsinghuaUrl};
// With the default index, the index link appears as an IndexLink source named "Adoptium".
const Expected adoptium{SourceKind::IndexLink, L"Adoptium", link};
// A given mirror is named after the host of its base, whether the base comes from the option or
// from policy.
const Expected labMirror{SourceKind::GivenMirror, L"mirror.lab.example", labMirrorUrl};
const Expected policyMirror{SourceKind::GivenMirror, L"policy.lab.example", policyMirrorUrl};
// With an own index, the link source is named after that index's host instead of "Adoptium".
const Expected labIndexLink{SourceKind::IndexLink, L"index.lab.example", labLink};

// The rows encode the rules. A Chinese UI puts Tsinghua before Adoptium; any other language
// reverses them. A mirror goes before both. An own index, from the option or from policy, drops
// both public sources and leaves only its link, still after a mirror (OwnIndexWithMirror gives lab
// mirror, then lab index link). A mirror option wins over a policy mirror.
const Ordering orderings[] = {
    {"ChineseTsinghuaFirst", true, L"", L"", L"", L"", link, {tsinghua, adoptium}},
    {"OtherLanguagesAdoptiumFirst", false, L"", L"", L"", L"", link, {adoptium, tsinghua}},
    {"GivenMirrorBeforeBoth", true, L"https://mirror.lab.example/adoptium/", L"", L"", L"", link,
     {labMirror, tsinghua, adoptium}},
    {"OwnIndexOnlyItsLink", true, L"", L"https://index.lab.example", L"", L"", labLink, {labIndexLink}},
    {"OwnIndexWithMirror", false, L"https://mirror.lab.example/adoptium", L"https://index.lab.example", L"", L"",
     labLink, {labMirror, labIndexLink}},
    {"PolicyIndexCountsAsOwn", true, L"", L"", L"https://index.lab.example", L"", labLink, {labIndexLink}},
    {"PolicyMirror", false, L"", L"", L"", L"https://policy.lab.example", link, {policyMirror, adoptium, tsinghua}},
    {"MirrorOptionWinsOverPolicy", true, L"https://mirror.lab.example/adoptium", L"", L"",
     L"https://policy.lab.example", link, {labMirror, tsinghua, adoptium}},
};

std::string orderingName(const ::testing::TestParamInfo<Ordering>& row)
{
    return row.param.name;
}

// Instances run as Choices/SourceOrder.FollowsTheRules/<row name>.
INSTANTIATE_TEST_SUITE_P(Choices, SourceOrder, ::testing::ValuesIn(orderings), orderingName);

// The option wins over policy, and both lose a single trailing slash. The policy value is used
// only when the option is empty. With both empty, the public Adoptium API base is the result.
TEST(EffectiveIndex, OptionThenPolicyThenAdoptium)
{
    EXPECT_EQ(effectiveIndex(L"http://127.0.0.1:8/x/", L"https://policy"), L"http://127.0.0.1:8/x");
    EXPECT_EQ(effectiveIndex(L"", L"https://policy/"), L"https://policy");
    EXPECT_EQ(effectiveIndex(L"", L""), L"https://api.adoptium.net");
}

struct UrlCase {
    const char* name;
    const wchar_t* url;
    bool allowed;
};

// The case's name alone: CTest names the test after what this prints.
void PrintTo(const UrlCase& row, std::ostream* out)
{
    *out << row.name;
}

class UrlPolicy : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlPolicy, AllowsHttpsAnywhereAndHttpOnlyToLoopback)
{
    EXPECT_EQ(isAllowedUrl(GetParam().url), GetParam().allowed);
}

// https is accepted for any host, and the scheme is matched without regard to case. Plain http is
// accepted only for loopback: four dotted-decimal parts, each 0 to 255 with no leading zero,
// starting with 127; "localhost" in any case but without a trailing dot; or [::1]. Also refused,
// whatever the scheme: user information (even on loopback), backslashes, spaces, port 0 or above
// 65535, a non-numeric port, an empty host, other schemes, and a missing scheme.
const UrlCase urls[] = {
    {"HttpsAnyHost", L"https://api.adoptium.net/v3/info/available_releases", true},
    {"HttpsUpperCaseScheme", L"HTTPS://example.org", true},
    {"HttpLoopback", L"http://127.0.0.1:8080/a", true},
    {"HttpLoopbackRange", L"http://127.200.3.4/", true},
    {"HttpLocalhost", L"http://LocalHost:1/", true},
    {"HttpIpv6Loopback", L"http://[::1]:8080/x", true},
    {"HttpOtherHost", L"http://example.com/a.zip", false},
    {"HttpPrivateAddress", L"http://192.168.1.5/a.zip", false},
    {"HttpJustOutsideLoopback", L"http://128.0.0.1/", false},
    {"HttpLoopbackLookalikeName", L"http://127.0.0.1.example.com/", false},
    {"HttpShortForm", L"http://127.1/", false},
    {"HttpHexForm", L"http://0x7f.0.0.1/", false},
    {"HttpLeadingZero", L"http://127.0.0.01/", false},
    {"HttpOctetTooLarge", L"http://127.0.0.256/", false},
    {"HttpLocalhostTrailingDot", L"http://localhost./", false},
    {"HttpOtherIpv6", L"http://[::2]/", false},
    {"UserInformationHidesHost", L"http://127.0.0.1@example.com/", false},
    {"UserInformationOnLoopback", L"http://user@127.0.0.1/", false},
    {"Backslash", L"http://127.0.0.1\\@example.com/", false},
    {"Space", L"https://example.org/a b", false},
    {"PortZero", L"http://127.0.0.1:0/", false},
    {"PortTooLarge", L"http://127.0.0.1:65536/", false},
    {"PortNotNumber", L"https://example.org:x/", false},
    {"EmptyHost", L"https:///a", false},
    {"Ftp", L"ftp://example.org/a.zip", false},
    {"File", L"file:///C:/a.zip", false},
    {"NoScheme", L"127.0.0.1/a", false},
};

std::string urlName(const ::testing::TestParamInfo<UrlCase>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Urls, UrlPolicy, ::testing::ValuesIn(urls), urlName);

// The IPv6 host loses its brackets and the fragment is dropped. An explicit port is kept. https
// without a port gets 443, and an empty path becomes "/" in front of the query.
TEST(ParseUrl, SplitsWhatWinHttpIsGiven)
{
    UrlParts parts;
    ASSERT_TRUE(parseUrl(L"http://[::1]:8080/v3/assets?os=windows#frag", parts));
    EXPECT_FALSE(parts.secure);
    EXPECT_EQ(parts.host, L"::1");
    EXPECT_EQ(parts.port, 8080u);
    EXPECT_EQ(parts.pathAndQuery, L"/v3/assets?os=windows");
    ASSERT_TRUE(parseUrl(L"https://example.org?x=1", parts));
    EXPECT_TRUE(parts.secure);
    EXPECT_EQ(parts.port, 443u);
    EXPECT_EQ(parts.pathAndQuery, L"/?x=1");
}

struct RedirectCase {
    const char* name;
    const wchar_t* from;
    const wchar_t* location;
    const wchar_t* target;  // empty: not followed
};

// The case's name alone: CTest names the test after what this prints.
void PrintTo(const RedirectCase& row, std::ostream* out)
{
    *out << row.name;
}

class Redirects : public ::testing::TestWithParam<RedirectCase> {};

// redirectTarget returns the absolute URL to follow, and the row's empty target means it must
// refuse.
TEST_P(Redirects, AreFollowedOnlyWhereAllowed)
{
    EXPECT_EQ(redirectTarget(GetParam().from, GetParam().location), GetParam().target);
}

// https may redirect only to https, never down to http, not even on loopback. Loopback http may
// move to another loopback host or port, but not to a remote http host. A path starting with one
// slash resolves against the scheme, host and port of from. One starting with "//" is not treated
// as a path and is refused, as is ftp.
const RedirectCase redirects[] = {
    {"HttpsToHttps", L"https://a.example/x", L"https://b.example/y", L"https://b.example/y"},
    {"HttpsToLoopbackHttp", L"https://a.example/x", L"http://127.0.0.1/y", L""},
    {"HttpsToOtherHttp", L"https://a.example/x", L"http://b.example/y", L""},
    {"LoopbackToOtherHttp", L"http://127.0.0.1:5/x", L"http://downloads.example.com/y", L""},
    {"LoopbackToLoopback", L"http://127.0.0.1:5/x", L"http://localhost:6/y", L"http://localhost:6/y"},
    {"AbsolutePathSameServer", L"http://127.0.0.1:5/s/a/mirror/x", L"/s/a/upstream/x",
     L"http://127.0.0.1:5/s/a/upstream/x"},
    {"SchemeRelativeIsNotAPath", L"https://a.example/x", L"//b.example/y", L""},
    {"ToFtp", L"https://a.example/x", L"ftp://a.example/y", L""},
};

std::string redirectName(const ::testing::TestParamInfo<RedirectCase>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Locations, Redirects, ::testing::ValuesIn(redirects), redirectName);

}  // namespace
