/*
 * Reads a zip archive through its central directory and extracts entries one at a time, checking
 * each against the directory's size and CRC-32. open records the file size and calls
 * readDirectory, which finds the end record in the file's tail and turns each central record into
 * a ZipEntry; extract relies on that list, using dataOffset to step over the local header before
 * copying stored bytes or raw-inflating the rest into the caller's handle. Every read goes through
 * readAt, which refuses any range past the recorded size. entryNameProblem is separate and
 * stateless.
 */
#include "ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t endSignature = 0x06054b50;
constexpr uint32_t centralSignature = 0x02014b50;
constexpr uint32_t localSignature = 0x04034b50;
// Fixed lengths of the end, central and local records, before their variable-length name, extra
// and comment fields.
constexpr size_t endRecordSize = 22;
constexpr size_t centralHeaderSize = 46;
constexpr size_t localHeaderSize = 30;
constexpr size_t maximumCommentSize = 0xFFFF;
constexpr uint16_t utf8Flag = 0x0800;
constexpr uint16_t stored = 0;
// The high byte of a central record's version-made-by field; 3 marks attributes whose upper 16
// bits hold a Unix mode.
constexpr uint8_t unixHost = 3;
constexpr uint32_t unixTypeMask = 0170000;
constexpr uint32_t unixSymbolicLink = 0120000;
constexpr size_t outputChunk = 256 * 1024;
// A JDK's central directory takes well under 1 MiB; a larger one is refused
// rather than read into memory whole.
constexpr uint32_t maximumDirectorySize = 16 * 1024 * 1024;

// Zip fields are little-endian: bytes 0x34, 0x12 give 0x1234.
uint16_t read16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t read32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows opens the device whatever the extension: "nul.txt" is NUL.
bool isDeviceName(const std::string& part)
{
    // Only the text before the first dot counts, with trailing spaces dropped: "nul .txt" gives
    // "NUL" and "com1.log" gives "COM1", while "COM0" and "console" pass.
    std::string base = part.substr(0, part.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base) c = upper(c);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$")
        return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

ArchiveProblem partProblem(const std::string& part)
{
    // Tested before the trailing-dot rule, which would otherwise report ".." as InvalidName.
    if (part == "..") return ArchiveProblem::DotDot;
    if (part.empty() || part == "." || part.back() == '.' || part.back() == ' ') return ArchiveProblem::InvalidName;
    for (const char c : part) {
        // A colon is reported on its own, before the other forbidden characters, wherever it
        // appears in the part.
        if (c == ':') return ArchiveProblem::Colon;
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("<>\"|?*", c)) return ArchiveProblem::InvalidName;
    }
    return isDeviceName(part) ? ArchiveProblem::DeviceName : ArchiveProblem::None;
}

std::wstring wideName(const std::string& name, bool utf8)
{
    // Names without the UTF-8 flag are in the original PC code page.
    const UINT codePage = utf8 ? CP_UTF8 : 437;
    // MB_ERR_INVALID_CHARS makes an undecodable name fail here, so the result is empty; an empty
    // name gives an empty result as well.
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                                           nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()), &wide[0], length);
    for (wchar_t& c : wide) {
        if (c == L'/') c = L'\\';
    }
    return wide;
}

class Inflater {
public:
    // Negative window bits select raw deflate with no zlib header or trailer, the form zip stores;
    // stream_ is already zeroed, so zlib uses its default allocators.
    Inflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater()
    {
        if (ready_) inflateEnd(&stream_);
    }
    bool ready() const { return ready_; }
    z_stream& stream() { return stream_; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

HRESULT writeAll(HANDLE file, const uint8_t* bytes, size_t count)
{
    DWORD written = 0;
    if (!WriteFile(file, bytes, static_cast<DWORD>(count), &written, nullptr) || written != count)
        return HRESULT_FROM_WIN32(GetLastError());
    return S_OK;
}

}  // namespace

ArchiveProblem entryNameProblem(const std::string& name)
{
    if (name.empty()) return ArchiveProblem::InvalidName;
    // Names already have '\' turned to '/', so a leading backslash also lands here.
    if (name[0] == '/') return ArchiveProblem::AbsolutePath;
    if (name.size() >= 2 && name[1] == ':') return ArchiveProblem::Drive;
    std::string path = name;
    // A directory entry such as "bin/" is checked as "bin"; any other empty part, as in "a//b",
    // stays InvalidName.
    if (path.back() == '/') path.pop_back();
    size_t start = 0;
    for (;;) {
        const size_t end = path.find('/', start);
        // On the last part end is npos, so end - start wraps and substr takes the rest. Example:
        // "jdk/bin/../x" checks "jdk", "bin", then stops at ".." with DotDot.
        const ArchiveProblem problem = partProblem(path.substr(start, end - start));
        if (problem != ArchiveProblem::None) return problem;
        if (end == std::string::npos) return ArchiveProblem::None;
        start = end + 1;
    }
}

ArchiveProblem ZipArchive::open(const std::wstring& path)
{
    file_.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    if (!file_ || !GetFileSizeEx(file_.get(), &size)) return ArchiveProblem::Unreadable;
    if (size.QuadPart < static_cast<LONGLONG>(endRecordSize)) return ArchiveProblem::NotAZip;
    // Keeping offsets under 2 GiB lets readAt pass them in the 32-bit Offset of OVERLAPPED alone.
    if (size.QuadPart > 0x7FFFFFFF) return ArchiveProblem::Unsupported;
    size_ = static_cast<size_t>(size.QuadPart);
    return readDirectory();
}

// Plain reads at an offset: the archive is never mapped into memory.
bool ZipArchive::readAt(size_t offset, uint8_t* bytes, size_t count) const
{
    // Written as a subtraction so offset + count cannot overflow.
    if (offset > size_ || size_ - offset < count) return false;
    while (count > 0) {
        // An explicit offset per read leaves no shared file pointer to track, which lets this stay
        // const.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        DWORD read = 0;
        const DWORD asked = static_cast<DWORD>(std::min<size_t>(count, outputChunk));
        if (!ReadFile(file_.get(), bytes, asked, &read, &at) || read == 0) return false;
        offset += read;
        bytes += read;
        count -= read;
    }
    return true;
}

ArchiveProblem ZipArchive::readDirectory()
{
    // The end record sits in the last 22 bytes plus at most a 64 KiB comment.
    const size_t lowest = size_ > endRecordSize + maximumCommentSize ? size_ - endRecordSize - maximumCommentSize : 0;
    std::vector<uint8_t> tail(size_ - lowest);
    if (!readAt(lowest, tail.data(), tail.size())) return ArchiveProblem::Unreadable;
    // Starts at the last position where a whole end record fits and scans backward, so the match
    // nearest the end wins.
    size_t at = tail.size() - endRecordSize;
    while (read32(tail.data() + at) != endSignature) {
        if (at == 0) return ArchiveProblem::NotAZip;
        --at;
    }
    const uint8_t* end = tail.data() + at;
    const uint16_t count = read16(end + 10);
    const uint32_t directorySize = read32(end + 12);
    const uint32_t directoryOffset = read32(end + 16);
    // These all-ones values mark fields moved to a zip64 record.
    if (count == 0xFFFF || directoryOffset == 0xFFFFFFFF) return ArchiveProblem::Unsupported;
    // The directory must end at or before the end record's absolute position, lowest + at; the sum
    // is widened so it cannot wrap.
    if (static_cast<uint64_t>(directoryOffset) + directorySize > lowest + at) return ArchiveProblem::NotAZip;
    if (directorySize > maximumDirectorySize) return ArchiveProblem::Unsupported;
    std::vector<uint8_t> directory(directorySize);
    if (!readAt(directoryOffset, directory.data(), directory.size())) return ArchiveProblem::Unreadable;

    entries_.clear();
    size_t offset = 0;
    const size_t directoryEnd = directorySize;
    for (uint16_t index = 0; index < count; ++index) {
        // Each fixed header and then its whole record are bounds-checked before any field is read,
        // so a count larger than the directory holds ends in NotAZip.
        if (offset + centralHeaderSize > directoryEnd) return ArchiveProblem::NotAZip;
        const uint8_t* header = directory.data() + offset;
        if (read32(header) != centralSignature) return ArchiveProblem::NotAZip;
        const size_t nameLength = read16(header + 28);
        // 46 bytes plus the name, extra field and comment lengths stored at offsets 28, 30 and 32.
        const size_t recordSize = centralHeaderSize + nameLength + read16(header + 30) + read16(header + 32);
        if (offset + recordSize > directoryEnd) return ArchiveProblem::NotAZip;
        ZipEntry entry;
        entry.flags = read16(header + 8);
        entry.method = read16(header + 10);
        entry.crc = read32(header + 16);
        entry.compressedSize = read32(header + 20);
        entry.size = read32(header + 24);
        entry.localHeaderOffset = read32(header + 42);
        entry.name.assign(reinterpret_cast<const char*>(header + centralHeaderSize), nameLength);
        for (char& c : entry.name) {
            if (c == '\\') c = '/';
        }
        entry.directory = !entry.name.empty() && entry.name.back() == '/';
        // The upper 16 bits of the external attributes hold the Unix mode when the host byte is 3.
        const uint32_t unixMode = read32(header + 38) >> 16;
        entry.symbolicLink = header[5] == unixHost && (unixMode & unixTypeMask) == unixSymbolicLink;
        entry.wideName = wideName(entry.name, (entry.flags & utf8Flag) != 0);
        if (entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF || entry.localHeaderOffset == 0xFFFFFFFF)
            return ArchiveProblem::Unsupported;
        entries_.push_back(std::move(entry));
        offset += recordSize;
    }
    return ArchiveProblem::None;
}

bool ZipArchive::dataOffset(const ZipEntry& entry, size_t& offset) const
{
    uint8_t header[localHeaderSize];
    if (!readAt(entry.localHeaderOffset, header, sizeof header)) return false;
    if (read32(header) != localSignature) return false;
    // The local header's own name and extra lengths decide where the data starts; they can differ
    // from the central record's.
    const size_t start = size_t{entry.localHeaderOffset} + localHeaderSize + read16(header + 26) + read16(header + 28);
    if (start > size_ || size_ - start < entry.compressedSize) return false;
    offset = start;
    return true;
}

ArchiveProblem ZipArchive::extract(const ZipEntry& entry, HANDLE file, ProgressObserver& observer, uint64_t& done,
                                   uint64_t total) const
{
    size_t data = 0;
    if (!dataOffset(entry, data)) return ArchiveProblem::NotAZip;
    std::vector<uint8_t> input(outputChunk);
    uLong crc = crc32(0, nullptr, 0);
    uint64_t written = 0;
    // Counts bytes before writing them, so output beyond the directory's size is refused
    // unwritten; done and total run across calls, and no rate is reported.
    auto take = [&](const uint8_t* bytes, size_t count) {
        written += count;
        if (written > entry.size) return ArchiveProblem::SizeMismatch;
        crc = crc32(crc, bytes, static_cast<uInt>(count));
        done += count;
        observer.onProgress(done, total, 0);
        return SUCCEEDED(writeAll(file, bytes, count)) ? ArchiveProblem::None : ArchiveProblem::WriteFailed;
    };

    if (entry.method == stored) {
        // A stored entry is copied verbatim, so both sizes must agree before any byte is written.
        if (entry.compressedSize != entry.size) return ArchiveProblem::SizeMismatch;
        for (size_t at = 0; at < entry.compressedSize; at += outputChunk) {
            if (observer.cancelRequested()) return ArchiveProblem::Cancelled;
            const size_t count = std::min<size_t>(outputChunk, entry.compressedSize - at);
            if (!readAt(data + at, input.data(), count)) return ArchiveProblem::Unreadable;
            const ArchiveProblem problem = take(input.data(), count);
            if (problem != ArchiveProblem::None) return problem;
        }
    } else {
        Inflater inflater;
        if (!inflater.ready()) return ArchiveProblem::CorruptData;
        z_stream& stream = inflater.stream();
        size_t unread = entry.compressedSize;
        std::vector<uint8_t> buffer(outputChunk);
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            if (observer.cancelRequested()) return ArchiveProblem::Cancelled;
            // Input is refilled only once zlib has consumed the previous block; the output buffer
            // is reused on every turn and emptied into take.
            if (stream.avail_in == 0 && unread > 0) {
                const size_t count = std::min(outputChunk, unread);
                if (!readAt(data, input.data(), count)) return ArchiveProblem::Unreadable;
                stream.next_in = input.data();
                stream.avail_in = static_cast<uInt>(count);
                data += count;
                unread -= count;
            }
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            status = inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) return ArchiveProblem::CorruptData;
            const size_t produced = buffer.size() - stream.avail_out;
            // Nothing produced with all input consumed and no stream end cannot make progress, so
            // it is reported as corrupt data.
            if (produced == 0 && status == Z_OK && stream.avail_in == 0 && unread == 0)
                return ArchiveProblem::CorruptData;
            const ArchiveProblem problem = take(buffer.data(), produced);
            if (problem != ArchiveProblem::None) return problem;
        }
    }
    // A stream that ended early leaves written below the directory's size.
    if (written != entry.size) return ArchiveProblem::SizeMismatch;
    return crc == entry.crc ? ArchiveProblem::None : ArchiveProblem::CrcMismatch;
}
