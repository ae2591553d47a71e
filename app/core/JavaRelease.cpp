#include "JavaRelease.h"

#include "FolderPaths.h"
#include "Unique.h"

#include <windows.h>

#include <algorithm>

namespace {

// A release file is one or two KB; anything much larger is not one.
constexpr DWORD largestReleaseFile = 16 * 1024;

std::wstring fromUtf8(const std::string& text)
{
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string unquoted(std::string value)
{
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

JavaArch archFromRelease(const std::string& osArch)
{
    if (osArch == "amd64" || osArch == "x86_64") return JavaArch::x64;
    if (osArch == "x86" || osArch == "i386" || osArch == "i586" || osArch == "i686") return JavaArch::x86;
    if (osArch == "aarch64" || osArch == "arm64") return JavaArch::arm64;
    return JavaArch::unknown;
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

}  // namespace

JavaRelease parseRelease(const std::string& text)
{
    JavaRelease release;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = unquoted(line.substr(equals + 1));
        if (key == "JAVA_VERSION") release.version = fromUtf8(value);
        else if (key == "IMPLEMENTOR") release.vendor = fromUtf8(value);
        else if (key == "OS_ARCH") release.arch = archFromRelease(value);
    }
    return release;
}

JavaRelease readRelease(const std::wstring& home)
{
    const UniqueFile file(CreateFileW(joinPath(home, L"release").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return JavaRelease();
    std::string text(largestReleaseFile, '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), text.data(), largestReleaseFile, &read, nullptr)) return JavaRelease();
    text.resize(read);
    return parseRelease(text);
}

std::vector<unsigned> versionNumbers(const std::wstring& version)
{
    std::vector<unsigned> numbers;
    size_t at = version.compare(0, 2, L"1.") == 0 ? 2 : 0;
    // A build or pre-release suffix ("+9", "-ea") is not part of the order.
    const size_t end = std::min(version.find_first_of(L"+-"), version.size());
    while (at < end && isDigit(version[at])) {
        unsigned number = 0;
        while (at < end && isDigit(version[at])) number = number * 10 + (version[at++] - L'0');
        numbers.push_back(number);
        if (at < end && (version[at] == L'.' || version[at] == L'_')) ++at;
        else break;
    }
    return numbers;
}

unsigned majorVersion(const std::wstring& version)
{
    const std::vector<unsigned> numbers = versionNumbers(version);
    return numbers.empty() ? 0 : numbers.front();
}

int compareVersions(const std::wstring& a, const std::wstring& b)
{
    const std::vector<unsigned> left = versionNumbers(a);
    const std::vector<unsigned> right = versionNumbers(b);
    if (left.empty() != right.empty()) return left.empty() ? -1 : 1;
    for (size_t index = 0; index < std::max(left.size(), right.size()); ++index) {
        const unsigned l = index < left.size() ? left[index] : 0;
        const unsigned r = index < right.size() ? right[index] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

const wchar_t* archName(JavaArch arch)
{
    switch (arch) {
    case JavaArch::x86:
        return L"x86";
    case JavaArch::x64:
        return L"x64";
    case JavaArch::arm64:
        return L"arm64";
    case JavaArch::unknown:
        break;
    }
    return L"unknown";
}

JavaArch machineArch()
{
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_AMD64:
        return JavaArch::x64;
    case PROCESSOR_ARCHITECTURE_INTEL:
        return JavaArch::x86;
    case PROCESSOR_ARCHITECTURE_ARM64:
        return JavaArch::arm64;
    default:
        return JavaArch::unknown;
    }
}
