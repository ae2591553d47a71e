/*
 * Decides whether a downloaded file matches the size and SHA-256 an index gave for it.
 * verifyPackage runs the checks cheapest first and stops at the first that fails: a missing
 * checksum, an unreadable or empty file, an HTML page in place of a package, a wrong size, then a
 * full hash. The helpers share one handle in order: readStart takes the first bytes, then hashFile
 * rewinds and streams the whole file through Sha256, whose hex digest checksumsEqual compares
 * without regard to case.
 */
#include "PackageCheck.h"

#include "Unique.h"

#include <vector>

namespace {

constexpr size_t readChunk = 256 * 1024;
constexpr size_t htmlProbeLength = 64;

char lowered(char c)
{
    // ASCII only: bytes outside A to Z, including UTF-8 lead bytes, pass unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text side is lowered, so each prefix must be written in lower case; a prefix running
// past the end of text fails rather than reading beyond it.
bool startsWithNoCase(const std::string& text, size_t at, const char* prefix)
{
    for (size_t index = 0; prefix[index] != '\0'; ++index) {
        if (at + index >= text.size() || lowered(text[at + index]) != prefix[index]) return false;
    }
    return true;
}

HRESULT lastError()
{
    return HRESULT_FROM_WIN32(GetLastError());
}

HRESULT fileSize(HANDLE file, uint64_t& size)
{
    LARGE_INTEGER value{};
    if (!GetFileSizeEx(file, &value)) return lastError();
    size = static_cast<uint64_t>(value.QuadPart);
    return S_OK;
}

HRESULT readStart(HANDLE file, std::string& start)
{
    start.assign(htmlProbeLength, '\0');
    DWORD read = 0;
    if (!ReadFile(file, &start[0], static_cast<DWORD>(start.size()), &read, nullptr)) return lastError();
    // A file shorter than 64 bytes leaves a shorter string; the caller has already ruled out an
    // empty one.
    start.resize(read);
    return S_OK;
}

// Reads the whole file, from its start, through the hash.
HRESULT hashFile(HANDLE file, std::string& hex)
{
    // readStart left the file pointer after the probe bytes; without the rewind those bytes would
    // be missing from the digest.
    LARGE_INTEGER origin{};
    if (!SetFilePointerEx(file, origin, nullptr, FILE_BEGIN)) return lastError();
    Sha256 hash;
    std::vector<char> buffer(readChunk);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) return lastError();
        if (read == 0) break;
        const HRESULT added = hash.add(buffer.data(), read);
        if (FAILED(added)) return added;
    }
    return hash.finish(hex);
}

}  // namespace

Sha256::Sha256()
{
    // A verify-only context needs no key container and CRYPT_SILENT shows no UI; if either step
    // fails the handle stays 0 and add and finish return E_FAIL.
    if (CryptAcquireContextW(&provider_, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) {
        if (!CryptCreateHash(provider_, CALG_SHA_256, 0, 0, &hash_)) hash_ = 0;
    } else {
        provider_ = 0;
    }
}

Sha256::~Sha256()
{
    if (hash_) CryptDestroyHash(hash_);
    if (provider_) CryptReleaseContext(provider_, 0);
}

HRESULT Sha256::add(const void* bytes, size_t count)
{
    if (!hash_) return E_FAIL;
    if (count == 0) return S_OK;
    return CryptHashData(hash_, static_cast<const BYTE*>(bytes), static_cast<DWORD>(count), 0) ? S_OK : lastError();
}

HRESULT Sha256::finish(std::string& hex)
{
    BYTE digest[32];
    DWORD length = sizeof(digest);
    if (!hash_) return E_FAIL;
    if (!CryptGetHashParam(hash_, HP_HASHVAL, digest, &length, 0)) return lastError();
    static constexpr char digits[] = "0123456789abcdef";
    hex.clear();
    // Example: a digest byte of 0x3F becomes "3f", so the 32 bytes give 64 characters.
    for (DWORD index = 0; index < length; ++index) {
        hex += digits[digest[index] >> 4];
        hex += digits[digest[index] & 0x0F];
    }
    return S_OK;
}

bool looksLikeHtml(const std::string& start)
{
    // Example: a body of a BOM, two spaces and "<!DOCTYPE HTML>" skips to index 5 and matches the
    // second prefix.
    size_t at = startsWithNoCase(start, 0, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < start.size() && (start[at] == ' ' || start[at] == '\t' || start[at] == '\r' || start[at] == '\n'))
        ++at;
    return startsWithNoCase(start, at, "<html") || startsWithNoCase(start, at, "<!doctype html");
}

bool checksumsEqual(const std::string& expectedHex, const std::string& actualHex)
{
    if (expectedHex.size() != actualHex.size()) return false;
    for (size_t index = 0; index < expectedHex.size(); ++index) {
        if (lowered(expectedHex[index]) != lowered(actualHex[index])) return false;
    }
    return true;
}

PackageVerdict verifyPackage(const std::wstring& path, uint64_t expectedSize, const std::string& expectedChecksum)
{
    // Checked before the file is opened: without an expected digest no outcome could be Verified.
    if (expectedChecksum.empty()) return PackageVerdict::NoChecksum;
    const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    uint64_t size = 0;
    if (!file || FAILED(fileSize(file.get(), size))) return PackageVerdict::Unreadable;
    if (size == 0) return PackageVerdict::EmptyBody;
    std::string start;
    if (FAILED(readStart(file.get(), start))) return PackageVerdict::Unreadable;
    // The HTML probe runs before the size test so a portal page, whose size differs too, is
    // reported as HtmlPage rather than SizeMismatch.
    if (looksLikeHtml(start)) return PackageVerdict::HtmlPage;
    if (size != expectedSize) return PackageVerdict::SizeMismatch;
    std::string hex;
    if (FAILED(hashFile(file.get(), hex))) return PackageVerdict::Unreadable;
    return checksumsEqual(expectedChecksum, hex) ? PackageVerdict::Verified : PackageVerdict::ChecksumMismatch;
}
