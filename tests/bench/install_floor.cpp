// The floor that the tool's install is held to: the same job done directly,
// with the same libraries and calls as the tool. It downloads one package
// over WinHTTP (loaded from System32, asynchronous, as the tool uses it) into
// a file, maps the file, hashes it with CryptoAPI's SHA-256 and checks the
// digest, and inflates every entry of the zip with zlib into a folder,
// checking each CRC-32. No index, no choice of sources, no resume, no
// staging folder, no progress, no configuration.
//
//   bench_install_floor <url> <download file> <target folder> <sha256 hex>
//
// Writes "downloaded", "verified" and "unpacked" to the error stream as each
// step ends; exits with 0 when every step succeeded.
//
// Hashing each block as it arrives, between two reads, took the download
// and hash together 1.35 s where the two one after the other took 0.75 s
// (57 MB under Wine 8): the server waits while the reader hashes.

#include <windows.h>
#include <shellapi.h>
#include <wincrypt.h>
#include <winhttp.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each WinHttpReadData asks for at most 64 KiB. Each inflate call may fill up to 1 MiB of output
// before it is written out.
constexpr DWORD readChunk = 64 * 1024;
constexpr size_t outputChunk = 1024 * 1024;

// WinHTTP entry points, filled in by name from the loaded DLL. The program therefore needs no
// import of winhttp.dll at link time.
struct WinHttp {
    decltype(&WinHttpOpen) open;
    decltype(&WinHttpCrackUrl) crackUrl;
    decltype(&WinHttpConnect) connect;
    decltype(&WinHttpOpenRequest) openRequest;
    decltype(&WinHttpSetStatusCallback) setCallback;
    decltype(&WinHttpSendRequest) send;
    decltype(&WinHttpReceiveResponse) receive;
    decltype(&WinHttpQueryHeaders) queryHeaders;
    decltype(&WinHttpReadData) read;
};

template <typename Function>
bool load(HMODULE library, const char* name, Function& function)
{
    // The detour through void* turns GetProcAddress's generic function pointer into the exact
    // WinHTTP signature.
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return function != nullptr;
}

bool loadWinHttp(WinHttp& f)
{
    // LOAD_LIBRARY_SEARCH_SYSTEM32 takes the DLL only from System32. The && chain stops at the
    // first export that is missing and reports false.
    const HMODULE library = LoadLibraryExW(L"winhttp.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return library && load(library, "WinHttpOpen", f.open) && load(library, "WinHttpCrackUrl", f.crackUrl) &&
           load(library, "WinHttpConnect", f.connect) && load(library, "WinHttpOpenRequest", f.openRequest) &&
           load(library, "WinHttpSetStatusCallback", f.setCallback) && load(library, "WinHttpSendRequest", f.send) &&
           load(library, "WinHttpReceiveResponse", f.receive) &&
           load(library, "WinHttpQueryHeaders", f.queryHeaders) && load(library, "WinHttpReadData", f.read);
}

// One request's completions, signalled from WinHTTP's threads.
struct Completion {
    // An auto-reset event, created unsignalled. Each wait in completed() consumes exactly one
    // callback's signal.
    HANDLE signal = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    DWORD status = 0;
    DWORD bytes = 0;
};

// `context` is the Completion pointer given to the send call. Every callback records its status
// and wakes the waiter. Only a read completion carries a byte count, and a count of 0 there marks
// the end of the body.
void CALLBACK onCompletion(HINTERNET, DWORD_PTR context, DWORD status, void*, DWORD length)
{
    auto* completion = reinterpret_cast<Completion*>(context);
    if (status == WINHTTP_CALLBACK_STATUS_READ_COMPLETE) completion->bytes = length;
    completion->status = status;
    SetEvent(completion->signal);
}

// This blocks until the next callback. Only a request-error callback makes it return false.
bool completed(Completion& completion)
{
    WaitForSingleObject(completion.signal, INFINITE);
    return completion.status != WINHTTP_CALLBACK_STATUS_REQUEST_ERROR;
}

class Sha256 {
public:
    Sha256()
    {
        // The PROV_RSA_AES provider type is the one that offers SHA-256. The verify context needs
        // no stored keys. If either call fails, hash_ stays 0, and add() and hex() then fail.
        if (!CryptAcquireContextW(&provider_, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT) ||
            !CryptCreateHash(provider_, CALG_SHA_256, 0, 0, &hash_))
            hash_ = 0;
    }
    bool add(const BYTE* bytes, size_t count)
    {
        return hash_ && CryptHashData(hash_, bytes, static_cast<DWORD>(count), 0);
    }
    std::wstring hex() const
    {
        // Two lowercase hex digits per digest byte: a byte 0xA7 gives "a7", so 32 bytes give 64
        // characters. If the hash cannot be read, the result is empty.
        BYTE digest[32];
        DWORD length = sizeof digest;
        std::wstring text;
        if (!hash_ || !CryptGetHashParam(hash_, HP_HASHVAL, digest, &length, 0)) return text;
        for (DWORD index = 0; index < length; ++index) {
            text += L"0123456789abcdef"[digest[index] >> 4];
            text += L"0123456789abcdef"[digest[index] & 0xF];
        }
        return text;
    }

private:
    HCRYPTPROV provider_ = 0;
    HCRYPTHASH hash_ = 0;
};

bool writeAll(HANDLE file, const void* bytes, DWORD count)
{
    DWORD written = 0;
    // A short write counts as a failure, just like a failed call.
    return WriteFile(file, bytes, count, &written, nullptr) && written == count;
}

// Downloads `url` into `path`.
bool download(const std::wstring& url, const std::wstring& path)
{
    WinHttp f{};
    if (!loadWinHttp(f)) return false;
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!f.crackUrl(url.c_str(), 0, 0, &parts)) return false;
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    const std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength + parts.dwExtraInfoLength);
    const HINTERNET session = f.open(L"bench", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                     WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    const HINTERNET connection = session ? f.connect(session, host.c_str(), parts.nPort, 0) : nullptr;
    const HINTERNET request = connection ? f.openRequest(connection, L"GET", object.c_str(), nullptr,
                                                         WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0)
                                         : nullptr;
    // CREATE_ALWAYS empties any earlier file at that path, so no old bytes remain after the new
    // ones.
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!request || file == INVALID_HANDLE_VALUE) return false;
    Completion completion;
    std::vector<BYTE> buffer(readChunk);
    const DWORD_PTR context = reinterpret_cast<DWORD_PTR>(&completion);
    DWORD status = 0;
    DWORD size = sizeof status;
    // The order matters. The callback is installed before sending, and each asynchronous call is
    // followed by a wait for its completion. The status code is read as a number, and only 200
    // lets the body be read.
    bool ok = f.setCallback(request, onCompletion, WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS, 0) !=
                  WINHTTP_INVALID_STATUS_CALLBACK &&
              f.send(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, context) &&
              completed(completion) && f.receive(request, nullptr) && completed(completion) &&
              f.queryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) &&
              status == HTTP_STATUS_OK;
    while (ok) {
        // Each read is asynchronous. Its byte count arrives through the callback, and a count of 0
        // means the body has ended.
        ok = f.read(request, buffer.data(), readChunk, nullptr) && completed(completion);
        if (!ok || completion.bytes == 0) break;
        ok = writeAll(file, buffer.data(), completion.bytes);
    }
    // The file is closed on every path out of the loop, so its contents are complete before
    // mapFile opens it again.
    CloseHandle(file);
    // The process ends soon after: WinHTTP's handles and threads go with it.
    return ok;
}

// The whole download, mapped read-only into memory.
struct Mapped {
    const BYTE* bytes = nullptr;
    size_t size = 0;
};

Mapped mapFile(const std::wstring& path)
{
    Mapped mapped;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size{};
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size)) return mapped;
    // Sizes of 0 map the whole file. If opening, sizing, mapping or viewing fails, the result
    // keeps bytes null and size 0.
    const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    mapped.bytes = mapping ? static_cast<const BYTE*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) : nullptr;
    mapped.size = mapped.bytes ? static_cast<size_t>(size.QuadPart) : 0;
    return mapped;
}

bool verified(const Mapped& package, const wchar_t* expectedHex)
{
    Sha256 hash;
    // The comparison ignores case, so an expected digest written in uppercase hex also matches.
    return hash.add(package.bytes, package.size) && _wcsicmp(hash.hex().c_str(), expectedHex) == 0;
}

uint16_t read16(const BYTE* at)
{
    // Little-endian: the bytes 34 12 give 0x1234. read32 does the same with four bytes.
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t read32(const BYTE* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

std::wstring wide(const char* text, size_t length)
{
    std::wstring result(length, L'\0');
    // Each byte becomes one wide character of the same value, and '/' becomes '\', so "lib/a.jar"
    // gives "lib\a.jar".
    for (size_t index = 0; index < length; ++index) result[index] = text[index] == '/' ? L'\\' : text[index];
    return result;
}

bool inflateInto(const BYTE* data, uint32_t packedSize, uint32_t size, uint32_t crc, HANDLE file,
                 std::vector<BYTE>& buffer)
{
    z_stream stream{};
    // Negative window bits make zlib expect raw deflate data, with no zlib header or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<BYTE*>(data);
    stream.avail_in = packedSize;
    uLong sum = crc32(0, nullptr, 0);
    uint32_t total = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const DWORD produced = static_cast<DWORD>(buffer.size() - stream.avail_out);
        // The loop stops on an error, or when inflate reports Z_OK but produced nothing. The
        // latter happens when the packed input runs out before the stream ends, and it keeps the
        // loop from spinning.
        if ((status != Z_OK && status != Z_STREAM_END) || (status == Z_OK && produced == 0)) break;
        sum = crc32(sum, buffer.data(), produced);
        total += produced;
        if (!writeAll(file, buffer.data(), produced)) break;
    }
    inflateEnd(&stream);
    // Success needs all three checks: the stream reached its end, the output size matches the
    // directory's size, and the CRC-32 matches.
    return status == Z_STREAM_END && total == size && sum == crc;
}

// Every entry of the zip into `target`, through its central directory;
// entries stored or deflated, folders listed before their files.
bool unpack(const Mapped& package, const std::wstring& target)
{
    // Fewer than 22 bytes cannot hold the record that the scan below looks for.
    if (package.size < 22) return false;
    const BYTE* zip = package.bytes;
    size_t end = package.size - 22;
    while (end > 0 && read32(zip + end) != 0x06054b50) --end;
    const uint16_t count = read16(zip + end + 10);
    const BYTE* header = zip + read32(zip + end + 16);
    // The target folder must not exist yet, because creating it fails otherwise.
    if (!CreateDirectoryW(target.c_str(), nullptr)) return false;
    std::vector<BYTE> buffer(outputChunk);
    for (uint16_t index = 0; index < count; ++index) {
        const uint16_t nameLength = read16(header + 28);
        const std::wstring name =
            target + L'\\' + wide(reinterpret_cast<const char*>(header + 46), nameLength);
        const BYTE* local = zip + read32(header + 42);
        // The data starts after the 30-byte local header plus that header's own name and extra
        // lengths, which may differ from the directory's.
        const BYTE* data = local + 30 + read16(local + 26) + read16(local + 28);
        const uint32_t packed = read32(header + 20);
        const uint32_t unpacked = read32(header + 24);
        // A name ending in a separator is a folder. Parent folders are never created here, so they
        // must come before their files in the directory.
        if (name.back() == L'\\') {
            if (!CreateDirectoryW(name.c_str(), nullptr)) return false;
        } else {
            const HANDLE out =
                CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (out == INVALID_HANDLE_VALUE) return false;
            // A zero at offset 10 selects the stored branch. Its bytes are written as they are,
            // after their sizes and CRC check. Every other value goes to inflate.
            const bool written = read16(header + 10) == 0
                                     ? packed == unpacked && crc32(0, data, unpacked) == read32(header + 16) &&
                                           writeAll(out, data, unpacked)
                                     : inflateInto(data, packed, unpacked, read32(header + 16), out, buffer);
            CloseHandle(out);
            if (!written) return false;
        }
        // The next directory header follows this one's 46 fixed bytes, its name, and the two
        // lengths at offsets 30 and 32.
        header += 46 + nameLength + read16(header + 30) + read16(header + 32);
    }
    return true;
}

void mark(const char* step)
{
    std::fprintf(stderr, "%s\n", step);
    // The flush makes each step's word appear as soon as the step ends, even when the stream is
    // buffered.
    std::fflush(stderr);
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    // Exactly four arguments are needed, since the count includes the program itself. Exit codes:
    // 2 for usage, 1 for a failed step, 0 when all succeed.
    if (!arguments || count != 5) {
        std::fprintf(stderr, "usage: bench_install_floor <url> <download file> <target folder> <sha256 hex>\n");
        return 2;
    }
    if (!download(arguments[1], arguments[2])) return 1;
    mark("downloaded");
    // The same mapping serves both the digest check and the unpacking, so the file is read from
    // disk once.
    const Mapped package = mapFile(arguments[2]);
    if (!verified(package, arguments[4])) return 1;
    mark("verified");
    if (!unpack(package, arguments[3])) return 1;
    mark("unpacked");
    return 0;
}
