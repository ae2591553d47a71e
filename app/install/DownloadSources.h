#pragma once
// Where the bytes of a JDK package may come from, in the order they are
// tried, and which URLs the tool may talk to at all. Pure functions: no
// network, no registry.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr wchar_t defaultIndex[] = L"https://api.adoptium.net";
inline constexpr wchar_t tsinghuaMirror[] = L"https://mirrors.tuna.tsinghua.edu.cn/Adoptium";
inline constexpr wchar_t tsinghuaName[] = L"mirrors.tuna.tsinghua.edu.cn";
inline constexpr wchar_t adoptiumName[] = L"Adoptium";

// Index: the index itself, named in a failure when its answer did not come.
enum class SourceKind { GivenMirror, Tsinghua, IndexLink, Index };

struct DownloadSource {
    SourceKind kind;
    std::wstring name;  // the mirror's host or Adoptium; the texts name the built-in mirror
    std::wstring url;
};

struct SourceChoice {
    int major = 0;
    std::wstring architecture;  // x64, x86 or aarch64, as the index spells it
    std::wstring packageName;  // binary.package.name
    std::wstring link;  // binary.package.link
    std::wstring mirrorOption;  // --mirror, empty when not given
    std::wstring indexOption;  // --index, empty when not given
    std::wstring policyIndex;  // the lab's policy values, empty when not set
    std::wstring policyMirror;
    bool chineseUi = false;
};

// The index the tool asks: --index, else the policy's Index, else Adoptium's.
std::wstring effectiveIndex(const std::wstring& indexOption, const std::wstring& policyIndex);

// A mirror (given or built in) holds BASE/{major}/jdk/{arch}/windows/{name}.
// With an index of the lab's own, the built-in mirror is never asked: the
// lab's machines talk only to the servers it names.
std::vector<DownloadSource> downloadSources(const SourceChoice& choice);

struct UrlParts {
    bool secure = false;  // https
    std::wstring host;  // without the brackets of an IPv6 literal
    unsigned port = 0;
    std::wstring pathAndQuery;  // at least "/"
};

// Splits an absolute http or https URL; false for anything else, for a URL
// with user information, a backslash, spaces or control characters, or a
// port outside 1-65535, so the host checked is the host connected to.
bool parseUrl(const std::wstring& url, UrlParts& parts);

// https to any host; plain http only to this machine's loopback (127.0.0.0/8,
// ::1, localhost). Everything else is refused before a connection is made.
bool isAllowedUrl(const std::wstring& url);
bool isLoopbackHost(const std::wstring& host);

// Where a redirect from `from` leads (an absolute URL or an absolute path on
// the same server), or empty when it may not be followed: never from https
// to http, never to a URL that isAllowedUrl refuses.
std::wstring redirectTarget(const std::wstring& from, const std::wstring& location);

// The host of a URL, for people; the URL itself when it has none.
std::wstring hostOf(const std::wstring& url);
