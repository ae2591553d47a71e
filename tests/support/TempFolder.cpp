/*
 * Makes uniquely named folders for tests and removes each one, with its contents, when its owner
 * ends. TempFolder takes its name from the process id and a per-process serial. It creates missing
 * parent folders on demand for files and subfolders. JdkFolder puts a bin folder holding two small
 * files inside a TempFolder of its own. An empty path marks a failure, and every later operation
 * then fails or returns empty.
 */
#include "tests/support/TempFolder.h"

#include "Unique.h"

#include <windows.h>

namespace testsupport {
namespace {

std::wstring tempRoot()
{
    wchar_t buffer[MAX_PATH + 1] = {};
    // GetTempPathW returns the length without the NUL, or 0 on failure, which leaves the root
    // empty. Trailing backslashes are stripped so that each join adds exactly one.
    DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring root(buffer, length);
    while (!root.empty() && root.back() == L'\\') root.pop_back();
    return root;
}

std::wstring parentOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L'\\');
    // A path with no backslash, such as "C:", has no parent, which ends the recursion in
    // makeFolders.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool makeFolders(const std::wstring& path)
{
    // The recursion climbs to the first part that exists, or to an empty path, and then creates
    // the folders downward.
    if (path.empty() || pathExists(path)) return true;
    if (!makeFolders(parentOf(path))) return false;
    // A folder that another process made in the meantime still counts as made.
    return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

void removeTree(const std::wstring& path)
{
    WIN32_FIND_DATAW entry;
    UniqueFind search(FindFirstFileW((path + L"\\*").c_str(), &entry));
    if (search) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            // A junction goes by itself: what it points at is not ours.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                RemoveDirectoryW(child.c_str());
            } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(child);
            } else {
                // Attributes are reset to normal first, because DeleteFileW refuses a read-only
                // file.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(search.get(), &entry));
    }
    // The folder itself is removed last. No failure in the tree is reported.
    RemoveDirectoryW(path.c_str());
}

}  // namespace

bool pathExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TempFolder::TempFolder(const std::wstring& prefix) : TempFolder(tempRoot(), prefix) {}

TempFolder::TempFolder(const std::wstring& root, const std::wstring& prefix)
{
    // The process id and a counter keep parallel test processes apart.
    static unsigned serial = 0;
    // Up to 100 names are tried. Only a name clash moves on to the next serial, and any other
    // error leaves path_ empty.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring candidate = root + L"\\" + prefix + L" " + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(++serial);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = std::move(candidate);
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

TempFolder::~TempFolder()
{
    if (!path_.empty()) removeTree(path_);
}

std::wstring TempFolder::makeFolder(const std::wstring& relative) const
{
    if (path_.empty()) return std::wstring();
    std::wstring full = path_ + L"\\" + relative;
    return makeFolders(full) ? full : std::wstring();
}

bool TempFolder::writeFile(const std::wstring& relative, const std::string& bytes) const
{
    if (path_.empty()) return false;
    const std::wstring full = path_ + L"\\" + relative;
    if (!makeFolders(parentOf(full))) return false;
    UniqueFile file(
        CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    // A write that stores fewer bytes than given counts as failure.
    return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

JdkFolder::JdkFolder(const std::wstring& name) : root_(L"zovrel jdk")
{
    // Without a root folder, home stays empty.
    if (root_.path().empty()) return;
    const bool written = root_.writeFile(name + L"\\bin\\java.exe", "MZ stand-in java") &&
                         root_.writeFile(name + L"\\bin\\javac.exe", "MZ stand-in javac");
    // home is set only when both files were written.
    if (written) home_ = root_.path() + L"\\" + name;
}

}  // namespace testsupport
