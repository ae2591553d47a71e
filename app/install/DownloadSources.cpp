/*
 * Builds the ordered list of places a JDK package may be fetched from, and decides which URLs may
 * be contacted or followed. downloadSources always puts a given mirror first, with the
 * command-line mirror taking precedence over the policy one. After it comes either the index's own
 * link alone, when an index of the lab's is set, or the built-in mirror and the index link in an
 * order set by the UI language. parseUrl splits an http or https URL into host, port and path by
 * hand and refuses anything ambiguous; isAllowedUrl, redirectTarget and hostOf all build on it.
 */
#include "DownloadSources.h"

#include "NumberText.h"

namespace {

std::wstring withoutTrailingSlashes(std::wstring url)
{
    while (!url.empty() && url.back() == L'/') url.pop_back();
    return url;
}

std::wstring mirrorUrl(const std::wstring& base, const SourceChoice& choice)
{
    return withoutTrailingSlashes(base) + L'/' + decimalText(static_cast<unsigned>(choice.major)) + L"/jdk/" +
           choice.architecture + L"/windows/" + choice.packageName;
}

wchar_t lowered(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool startsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    // Only the text side is lowered, so a prefix must already be written in lowercase to match at
    // all.
    for (size_t index = 0; prefix[index] != L'\0'; ++index) {
        if (index >= text.size() || lowered(text[index]) != prefix[index]) return false;
    }
    return true;
}

bool equalsNoCase(const std::wstring& text, const wchar_t* other)
{
    return startsWithNoCase(text, other) && other[text.size()] == L'\0';
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Up to 3 decimal digits of value <= 255, without leading zeros (which some
// resolvers read as octal).
bool readOctet(const std::wstring& text, size_t& index, unsigned& value)
{
    const size_t start = index;
    value = 0;
    // Reading stops after three digits, so "1234" reads 123 and leaves '4', where isLoopbackIpv4
    // then finds no dot and fails.
    while (index < text.size() && isDigit(text[index]) && index - start < 3) {
        value = value * 10 + static_cast<unsigned>(text[index] - L'0');
        ++index;
    }
    const size_t length = index - start;
    // Refuses an empty run, values such as 256, and "01" or "007"; a lone "0" passes.
    return length > 0 && value <= 255 && (length == 1 || text[start] != L'0');
}

// Only the plain dotted form a.b.c.d: "127.1" or "0x7f.0.0.1" are left to no resolver.
bool isLoopbackIpv4(const std::wstring& host)
{
    size_t index = 0;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0 && (index >= host.size() || host[index++] != L'.')) return false;
        unsigned value = 0;
        if (!readOctet(host, index, value)) return false;
        if (octet == 0 && value != 127) return false;
    }
    return index == host.size();
}

bool hasForbiddenCharacter(const std::wstring& url)
{
    for (const wchar_t c : url) {
        // Everything at or below the space character covers spaces, tabs, line breaks and the
        // other C0 control characters.
        if (c <= L' ' || c == 0x7F || c == L'\\') return true;
    }
    return false;
}

bool readPort(const std::wstring& text, unsigned& port)
{
    // Five characters at most keeps the arithmetic far from overflow; leading zeros pass, so
    // "08080" reads as 8080.
    if (text.empty() || text.size() > 5) return false;
    port = 0;
    for (const wchar_t c : text) {
        if (!isDigit(c)) return false;
        port = port * 10 + static_cast<unsigned>(c - L'0');
    }
    // Zero is refused, which lets parseUrl read a port of 0 as "none written".
    return port >= 1 && port <= 65535;
}

bool splitAuthority(const std::wstring& authority, UrlParts& parts)
{
    if (authority.find(L'@') != std::wstring::npos) return false;
    size_t hostEnd = authority.size();
    size_t portStart = std::wstring::npos;
    if (!authority.empty() && authority[0] == L'[') {
        const size_t close = authority.find(L']');
        if (close == std::wstring::npos) return false;
        parts.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != L':') return false;
            portStart = close + 2;
        }
    } else {
        // Without brackets the first colon ends the host, so an unbracketed IPv6 address leaves a
        // port text such as "1:2" that readPort refuses.
        const size_t colon = authority.find(L':');
        if (colon != std::wstring::npos) {
            hostEnd = colon;
            portStart = colon + 1;
        }
        parts.host = authority.substr(0, hostEnd);
    }
    if (parts.host.empty()) return false;
    if (portStart == std::wstring::npos) return true;
    // An empty port, as in "host:" or "[::1]:", reaches readPort as an empty string and is
    // refused.
    return readPort(authority.substr(portStart), parts.port);
}

}  // namespace

std::wstring effectiveIndex(const std::wstring& indexOption, const std::wstring& policyIndex)
{
    if (!indexOption.empty()) return withoutTrailingSlashes(indexOption);
    if (!policyIndex.empty()) return withoutTrailingSlashes(policyIndex);
    return defaultIndex;
}

std::vector<DownloadSource> downloadSources(const SourceChoice& choice)
{
    std::vector<DownloadSource> sources;
    // A command-line mirror replaces the policy mirror.
    const std::wstring& mirror = choice.mirrorOption.empty() ? choice.policyMirror : choice.mirrorOption;
    if (!mirror.empty()) sources.push_back({SourceKind::GivenMirror, hostOf(mirror), mirrorUrl(mirror, choice)});

    const bool ownIndex = !choice.indexOption.empty() || !choice.policyIndex.empty();
    if (ownIndex) {
        sources.push_back({SourceKind::IndexLink, hostOf(choice.link), choice.link});
        return sources;
    }
    const DownloadSource tsinghua{SourceKind::Tsinghua, tsinghuaName, mirrorUrl(tsinghuaMirror, choice)};
    const DownloadSource adoptium{SourceKind::IndexLink, adoptiumName, choice.link};
    // With a Chinese UI the built-in mirror is tried before the index link; otherwise it is tried
    // after it.
    if (choice.chineseUi) {
        sources.push_back(tsinghua);
        sources.push_back(adoptium);
    } else {
        sources.push_back(adoptium);
        sources.push_back(tsinghua);
    }
    return sources;
}

bool parseUrl(const std::wstring& url, UrlParts& parts)
{
    parts = UrlParts();
    if (hasForbiddenCharacter(url)) return false;
    size_t rest = 0;
    if (startsWithNoCase(url, L"https://")) {
        parts.secure = true;
        rest = 8;
    } else if (startsWithNoCase(url, L"http://")) {
        rest = 7;
    } else {
        return false;
    }
    // The authority ends at the first '/', '?' or '#'; when there is none, substr takes everything
    // after the scheme.
    const size_t pathStart = url.find_first_of(L"/?#", rest);
    const std::wstring authority = url.substr(rest, pathStart - rest);
    if (!splitAuthority(authority, parts)) return false;
    if (parts.port == 0) parts.port = parts.secure ? 443 : 80;
    std::wstring path = pathStart == std::wstring::npos ? std::wstring() : url.substr(pathStart);
    path = path.substr(0, path.find(L'#'));
    parts.pathAndQuery = (path.empty() || path[0] != L'/') ? L'/' + path : path;
    return true;
}

bool isLoopbackHost(const std::wstring& host)
{
    return equalsNoCase(host, L"localhost") || host == L"::1" || isLoopbackIpv4(host);
}

bool isAllowedUrl(const std::wstring& url)
{
    UrlParts parts;
    if (!parseUrl(url, parts)) return false;
    return parts.secure || isLoopbackHost(parts.host);
}

std::wstring redirectTarget(const std::wstring& from, const std::wstring& location)
{
    UrlParts origin;
    if (!parseUrl(from, origin)) return std::wstring();
    std::wstring target = location;
    // Only a Location with a single leading '/' is joined to the current server; "//host/x" is
    // left as it is and then fails parseUrl, having no scheme.
    if (!location.empty() && location[0] == L'/' && (location.size() < 2 || location[1] != L'/')) {
        const size_t authorityStart = from.find(L"//") + 2;
        target = from.substr(0, from.find_first_of(L"/?#", authorityStart)) + location;
    }
    UrlParts next;
    // A step from https down to http is refused even to loopback, which isAllowedUrl alone would
    // permit.
    if (!parseUrl(target, next) || (origin.secure && !next.secure) || !isAllowedUrl(target)) return std::wstring();
    return target;
}

std::wstring hostOf(const std::wstring& url)
{
    UrlParts parts;
    return parseUrl(url, parts) ? parts.host : url;
}

