#pragma once
// A zip archive read through its central directory (APPNOTE 4.3.12), mapped
// into memory; entries stored or deflated (raw inflate, zlib). Zip64 and
// encryption are refused: a JDK package uses neither.

#include "ProgressObserver.h"
#include "Unique.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

enum class ArchiveProblem {
    None,
    Unreadable,  // the file could not be opened or mapped
    NotAZip,  // no end record, or records that point outside the file
    Unsupported,  // zip64, encryption, or a method other than stored and deflated
    AbsolutePath,
    Drive,
    DotDot,
    Colon,  // an alternate data stream
    DeviceName,  // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension
    InvalidName,  // characters Windows does not keep in a name, "." parts, trailing dots
    SymbolicLink,
    NotOneTopFolder,
    CrcMismatch,
    SizeMismatch,
    CorruptData,
    DiskSpace,
    TargetHoldsOther,  // the target folder exists and holds another version
    WriteFailed,
    Cancelled,
};

struct ZipEntry {
    std::string name;  // as stored, '\' turned to '/'
    std::wstring wideName;
    uint16_t method = 0;
    uint16_t flags = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    uint32_t localHeaderOffset = 0;
    bool directory = false;
    bool symbolicLink = false;  // a unix mode of S_IFLNK in the external attributes
};

// What is wrong with an entry's name, or None; pure.
ArchiveProblem entryNameProblem(const std::string& name);

class ZipArchive {
public:
    ArchiveProblem open(const std::wstring& path);
    const std::vector<ZipEntry>& entries() const { return entries_; }
    // The entry's bytes, inflated, into `file`; checks size and CRC-32.
    ArchiveProblem extract(const ZipEntry& entry, HANDLE file, ProgressObserver& observer, uint64_t& done,
                           uint64_t total) const;

private:
    ArchiveProblem readDirectory();
    bool dataOffset(const ZipEntry& entry, size_t& offset) const;
    // `count` bytes at `offset`, read in full; false past the end or on a read error.
    bool readAt(size_t offset, uint8_t* bytes, size_t count) const;

    UniqueFile file_;
    size_t size_ = 0;
    std::vector<ZipEntry> entries_;
};
