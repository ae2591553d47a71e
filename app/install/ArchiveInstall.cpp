/*
 * Installs a JDK from a zip into <parent>\<top folder>. installArchive opens the archive and
 * rejects it if any entry is unsafe or unsupported, or if the entries do not share one top folder.
 * It returns early when the target already exists, and checks free space against the entries'
 * declared sizes before creating anything. Unpacking then writes the entries into a fresh staging
 * folder beside the target, and one rename turns that folder into the target. On any failure or
 * cancel, the staging folder is removed, and so is a parent made for this install.
 */
#include "ArchiveInstall.h"

#include "Unique.h"

namespace {

// Bit 0 of the entry flags marks encryption; only the stored (0) and deflated (8) methods are
// unpacked.
constexpr uint16_t encryptedFlag = 0x0001;
constexpr uint16_t stored = 0;
constexpr uint16_t deflated = 8;

HRESULT lastError()
{
    return HRESULT_FROM_WIN32(GetLastError());
}

std::string firstPart(const std::string& name)
{
    // Takes the name up to the first '/', or the whole name when it has none:
    // "jdk-21/bin/java.exe" gives "jdk-21".
    return name.substr(0, name.find('/'));
}

std::wstring parentOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L'\\');
    // The result is empty when the path has no backslash, which ends the recursion in makeFolders.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Makes `folder` and any missing parent.
HRESULT makeFolders(const std::wstring& folder)
{
    // The recursion creates the outermost missing folder first; an ERROR_ALREADY_EXISTS from a
    // concurrent creator is taken as success.
    if (folder.empty() || exists(folder)) return S_OK;
    const HRESULT parent = makeFolders(parentOf(folder));
    if (FAILED(parent)) return parent;
    if (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return S_OK;
    return lastError();
}

// Removes a folder the unpacking made, with everything in it. It never
// holds links: the archive's were refused before.
void removeTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found{};
    const UniqueFind search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (search) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L'\\' + name;
            // Real subfolders are emptied recursively. Everything else, including reparse points,
            // goes to DeleteFileW after its attributes are reset, so read-only files can be
            // deleted too.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                removeTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search.get(), &found));
    }
    // Failures are not reported; removal is best effort.
    RemoveDirectoryW(folder.c_str());
}

std::wstring hexText(DWORD value)
{
    std::wstring text;
    // Gives eight lowercase hex digits, most significant first: 0x1a2b gives "00001a2b".
    for (int shift = 28; shift >= 0; shift -= 4) text += L"0123456789abcdef"[(value >> shift) & 0xF];
    return text;
}

// A new folder beside the target, named after it, that nobody else uses.
HRESULT makeStagingFolder(const std::wstring& target, std::wstring& staging)
{
    const std::wstring parent = parentOf(target);
    const std::wstring name = target.substr(parent.size() + 1);
    // The process id and tick count make it unlikely that two runs start from the same salt.
    DWORD salt = GetCurrentProcessId() ^ GetTickCount();
    for (int attempt = 0; attempt < 100; ++attempt, ++salt) {
        // A target of C:\x\jdk-21 gives names like C:\x\.jdk-21.unpacking-0000abcd. A name already
        // taken moves on to the next salt, for up to 100 tries, while any other error stops at
        // once.
        staging = parent + L"\\." + name + L".unpacking-" + hexText(salt);
        if (CreateDirectoryW(staging.c_str(), nullptr)) return S_OK;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return lastError();
    }
    return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
}

uint64_t declaredSize(const ZipArchive& archive)
{
    uint64_t total = 0;
    for (const ZipEntry& entry : archive.entries()) total += entry.size;
    return total;
}

ArchiveProblem entryProblem(const ZipEntry& entry)
{
    // Checks run in this order: links, then the name, then the converted name, then encryption and
    // method. The first problem found is the one reported.
    if (entry.symbolicLink) return ArchiveProblem::SymbolicLink;
    const ArchiveProblem name = entryNameProblem(entry.name);
    if (name != ArchiveProblem::None) return name;
    if (entry.wideName.empty()) return ArchiveProblem::InvalidName;
    if ((entry.flags & encryptedFlag) || (entry.method != stored && entry.method != deflated))
        return ArchiveProblem::Unsupported;
    return ArchiveProblem::None;
}

// The entry's path inside the top folder: "jdk-21/bin/java.exe" is "bin\java.exe".
std::wstring insideTop(const ZipEntry& entry)
{
    const size_t slash = entry.wideName.find(L'\\');
    // The top folder's own entry has nothing after its backslash, or no backslash at all, so it
    // yields empty, and run skips it.
    if (slash == std::wstring::npos) return {};
    std::wstring rest = entry.wideName.substr(slash + 1);
    // A directory entry's trailing separator is dropped: "jdk-21\lib\" gives "lib".
    if (!rest.empty() && rest.back() == L'\\') rest.pop_back();
    return rest;
}

class Unpacking {
public:
    Unpacking(const ZipArchive& archive, std::wstring staging, ProgressObserver& observer)
        : archive_(archive), staging_(std::move(staging)), observer_(observer), total_(declaredSize(archive))
    {
    }

    ArchiveInstallResult run()
    {
        for (const ZipEntry& entry : archive_.entries()) {
            // Cancellation is checked between entries; the failed result makes installArchive
            // remove the staging folder.
            if (observer_.cancelRequested()) return failed(ArchiveProblem::Cancelled, E_ABORT);
            const std::wstring relative = insideTop(entry);
            if (relative.empty()) continue;
            const std::wstring path = staging_ + L'\\' + relative;
            const ArchiveInstallResult written = entry.directory ? folder(path) : file(entry, path);
            if (written.problem != ArchiveProblem::None) return written;
        }
        return {};
    }

private:
    static ArchiveInstallResult failed(ArchiveProblem problem, HRESULT result)
    {
        ArchiveInstallResult outcome;
        outcome.problem = problem;
        outcome.result = result;
        return outcome;
    }

    ArchiveInstallResult folder(const std::wstring& path)
    {
        const HRESULT made = makeFolders(path);
        return SUCCEEDED(made) ? ArchiveInstallResult() : failed(ArchiveProblem::WriteFailed, made);
    }

    ArchiveInstallResult file(const ZipEntry& entry, const std::wstring& path)
    {
        const HRESULT made = makeFolders(parentOf(path));
        if (FAILED(made)) return failed(ArchiveProblem::WriteFailed, made);
        // CREATE_NEW fails on an existing file, so two entries with the same path end as
        // WriteFailed instead of one overwriting the other.
        const UniqueFile out(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out) return failed(ArchiveProblem::WriteFailed, lastError());
        // The same done_ member and the archive-wide total_ go to every extract call, so the
        // counts cover the whole archive rather than one file.
        const ArchiveProblem problem = archive_.extract(entry, out.get(), observer_, done_, total_);
        // extract's failure carries no Windows code of its own, hence E_FAIL.
        return problem == ArchiveProblem::None ? ArchiveInstallResult() : failed(problem, E_FAIL);
    }

    const ZipArchive& archive_;
    const std::wstring staging_;
    ProgressObserver& observer_;
    const uint64_t total_;
    uint64_t done_ = 0;
};

ArchiveInstallResult problemResult(ArchiveProblem problem, HRESULT result = E_FAIL)
{
    ArchiveInstallResult outcome;
    outcome.problem = problem;
    outcome.result = result;
    return outcome;
}

ArchiveInstallResult existingTarget(const std::wstring& target, const std::string& javaVersion)
{
    ArchiveInstallResult outcome;
    outcome.home = target;
    // When the version matches, the target is reported as installed, with its home. Anything else
    // there, including a folder with no release file, is reported as TargetHoldsOther and left
    // untouched.
    if (holdsJavaVersion(target, javaVersion)) {
        outcome.alreadyInstalled = true;
    } else {
        outcome.problem = ArchiveProblem::TargetHoldsOther;
        outcome.result = HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    }
    return outcome;
}

// The parent may not exist yet (a first .jdks): its nearest existing
// ancestor is on the same drive.
std::wstring existingAncestor(std::wstring folder)
{
    while (!folder.empty() && !exists(folder)) folder = parentOf(folder);
    return folder;
}

ArchiveProblem spaceProblem(const std::wstring& parent, uint64_t needed, HRESULT& result)
{
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW((existingAncestor(parent) + L'\\').c_str(), &available, nullptr, nullptr)) {
        result = lastError();
        return ArchiveProblem::WriteFailed;
    }
    // The result is set to disk-full before the comparison; installArchive reads it only when
    // DiskSpace or WriteFailed comes back.
    result = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    return needed > available.QuadPart ? ArchiveProblem::DiskSpace : ArchiveProblem::None;
}

}  // namespace

ArchiveProblem checkEntries(const ZipArchive& archive, std::wstring& top)
{
    const std::vector<ZipEntry>& entries = archive.entries();
    // An empty archive has no top folder at all.
    if (entries.empty()) return ArchiveProblem::NotOneTopFolder;
    for (const ZipEntry& entry : entries) {
        const ArchiveProblem problem = entryProblem(entry);
        if (problem != ArchiveProblem::None) return problem;
    }
    const std::string first = firstPart(entries.front().name);
    for (const ZipEntry& entry : entries) {
        // Each name must continue past the top folder with a '/'. A bare "jdk-21" entry, or a file
        // at the top level, fails just as a second top folder does.
        const bool inside = entry.name.size() > first.size() && entry.name[first.size()] == '/';
        if (firstPart(entry.name) != first || !inside) return ArchiveProblem::NotOneTopFolder;
    }
    const std::wstring& wide = entries.front().wideName;
    // The wide name is split on '\\' here, as in insideTop, which gives the folder's name on disk.
    top = wide.substr(0, wide.find(L'\\'));
    return ArchiveProblem::None;
}

std::string releaseJavaVersion(const std::wstring& home)
{
    const UniqueFile file(CreateFileW((home + L"\\release").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    if (!file) return {};
    // Only the first 64 KiB is read, in one ReadFile call.
    std::string text(64 * 1024, '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), &text[0], static_cast<DWORD>(text.size()), &read, nullptr)) return {};
    text.resize(read);
    const std::string key = "JAVA_VERSION=";
    size_t at = 0;
    while (at < text.size()) {
        const size_t lineEnd = text.find('\n', at);
        std::string line = text.substr(at, lineEnd - at);
        // A last line without '\n' still counts, and the loop ends after it.
        at = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        // JAVA_VERSION="21.0.9" followed by a carriage return becomes 21.0.9: the carriage return
        // and trailing spaces go first, then the quotes, but only if both are there.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

bool holdsJavaVersion(const std::wstring& home, const std::string& javaVersion)
{
    return sameJavaVersion(javaVersion, releaseJavaVersion(home));
}

bool sameJavaVersion(const std::string& indexVersion, const std::string& releaseVersion)
{
    if (indexVersion.empty() || releaseVersion.empty()) return false;
    // The index version is cut at the first '+' or '-': "21.0.9+10-LTS" gives "21.0.9", so a
    // release file with either form matches. An empty side never matches.
    const std::string plain = indexVersion.substr(0, indexVersion.find_first_of("+-"));
    return releaseVersion == indexVersion || releaseVersion == plain;
}

ArchiveInstallResult installArchive(const std::wstring& zipPath, const std::wstring& parent,
                                    const std::string& javaVersion, ProgressObserver& observer)
{
    ZipArchive archive;
    const ArchiveProblem opened = archive.open(zipPath);
    if (opened != ArchiveProblem::None) return problemResult(opened);
    std::wstring top;
    const ArchiveProblem checked = checkEntries(archive, top);
    if (checked != ArchiveProblem::None) return problemResult(checked);

    const std::wstring target = parent + L'\\' + top;
    // An existing target is never written into, whether or not it holds this version.
    if (exists(target)) return existingTarget(target, javaVersion);
    HRESULT spaceResult = S_OK;
    // Space is checked before any folder is made, so a shortage leaves nothing behind.
    const ArchiveProblem space = spaceProblem(parent, declaredSize(archive), spaceResult);
    if (space != ArchiveProblem::None) return problemResult(space, spaceResult);
    // This is noted before makeFolders so the cleanup knows whether the parent belongs to this
    // install. Only that last level is removed, not any ancestors created along with it.
    const bool parentExisted = exists(parent);
    const HRESULT madeParent = makeFolders(parent);
    if (FAILED(madeParent)) return problemResult(ArchiveProblem::WriteFailed, madeParent);

    std::wstring staging;
    const HRESULT madeStaging = makeStagingFolder(target, staging);
    if (FAILED(madeStaging)) return problemResult(ArchiveProblem::WriteFailed, madeStaging);
    ArchiveInstallResult unpacked = Unpacking(archive, staging, observer).run();
    // With flags 0, a target that appeared during unpacking is not replaced. ERROR_ALREADY_EXISTS
    // is reported as TargetHoldsOther, and any other error as WriteFailed.
    if (unpacked.problem == ArchiveProblem::None && !MoveFileExW(staging.c_str(), target.c_str(), 0)) {
        const DWORD error = GetLastError();
        unpacked = problemResult(error == ERROR_ALREADY_EXISTS ? ArchiveProblem::TargetHoldsOther : ArchiveProblem::WriteFailed,
                                 HRESULT_FROM_WIN32(error));
    }
    if (unpacked.problem != ArchiveProblem::None) {
        removeTree(staging);
        // A .jdks made for this install goes too; removing fails harmlessly if it holds anything.
        if (!parentExisted) RemoveDirectoryW(parent.c_str());
        return unpacked;
    }
    // home is set only on success here; failures return with it empty.
    unpacked.home = target;
    return unpacked;
}
