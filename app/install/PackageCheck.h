#pragma once
// Whether the bytes a source delivered are the package the index describes.
// The size and SHA-256 always come from the index, never from the source.

#include <windows.h>
#include <wincrypt.h>

#include <cstdint>
#include <string>

enum class PackageVerdict {
    Verified,
    NoChecksum,  // the index gave none: nothing can be verified
    EmptyBody,
    HtmlPage,  // what a broken mirror or a captive portal sends with status 200
    SizeMismatch,
    ChecksumMismatch,
    Unreadable,
};

// SHA-256 through CryptoAPI (advapi32, a known DLL).
class Sha256 {
public:
    Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    ~Sha256();

    HRESULT add(const void* bytes, size_t count);
    // Lower-case hex of the digest; the hash cannot take more bytes after it.
    HRESULT finish(std::string& hex);

private:
    HCRYPTPROV provider_ = 0;
    HCRYPTHASH hash_ = 0;
};

// The first bytes of a body that is a web page instead of a package:
// "<html" or "<!DOCTYPE html", any case, after blanks and a UTF-8 BOM.
bool looksLikeHtml(const std::string& start);

bool checksumsEqual(const std::string& expectedHex, const std::string& actualHex);

PackageVerdict verifyPackage(const std::wstring& path, uint64_t expectedSize, const std::string& expectedChecksum);
