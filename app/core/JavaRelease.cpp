#include "JavaRelease.h"

#include "FolderPaths.h"
#include "ReleaseText.h"
#include "Unique.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

// The parser's values are valid UTF-8, so the conversion is exact.
std::wstring fromUtf8(const std::string& text)
{
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

JavaArch archFromRelease(const std::string& osArch)
{
    if (osArch == "amd64" || osArch == "x86_64") return JavaArch::x64;
    if (osArch == "x86" || osArch == "i386" || osArch == "i586" || osArch == "i686") return JavaArch::x86;
    if (osArch == "aarch64" || osArch == "arm64") return JavaArch::arm64;
    return JavaArch::unknown;
}

// Version strings are ASCII; any other character only has to stay no digit
// and no separator.
std::vector<unsigned> versionNumbers(const std::wstring& version)
{
    std::string ascii(version.size(), '?');
    std::transform(version.begin(), version.end(), ascii.begin(),
                   [](wchar_t c) { return c < 0x80 ? static_cast<char>(c) : '?'; });
    return versionNumbersOf(ascii);
}

}  // namespace

JavaRelease parseRelease(const std::string& text)
{
    const ReleaseFields fields = parseReleaseText(text);
    JavaRelease release;
    release.version = fromUtf8(fields.version);
    release.vendor = fromUtf8(fields.vendor);
    release.arch = archFromRelease(fields.osArch);
    return release;
}

// A `release` that is a pipe or a device, not a file, is not read: a read
// from one could wait for ever.
JavaRelease readRelease(const std::wstring& home)
{
    const UniqueFile file(CreateFileW(joinPath(home, L"release").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return JavaRelease();
    // One byte more than is parsed tells the parser that the bound cut the file.
    const DWORD wanted = static_cast<DWORD>(largestReleaseText) + 1;
    std::string text(wanted, '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), text.data(), wanted, &read, nullptr)) return JavaRelease();
    text.resize(read);
    return parseRelease(text);
}

unsigned majorVersion(const std::wstring& version)
{
    const std::vector<unsigned> numbers = versionNumbers(version);
    return numbers.empty() ? 0 : numbers.front();
}

int compareVersions(const std::wstring& a, const std::wstring& b)
{
    return compareVersionNumbers(versionNumbers(a), versionNumbers(b));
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
