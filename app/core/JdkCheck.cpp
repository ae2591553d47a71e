/*
 * Sorts a typed path by what exists there. checkJdkFolder strips trailing separators and branches
 * on the path's kind, sending a folder to checkFolder and a file to checkFile. Both fall back on
 * isJdkBinFolder to recognise a bin folder that holds java.exe, and then propose its parent, made
 * absolute, as the home.
 */
#include "JdkCheck.h"

#include "FolderPaths.h"
#include "TextCompare.h"

namespace {

std::wstring lastComponent(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring parentOf(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return std::wstring();
    // The substring keeps the separator, which withoutTrailingSeparators then takes off along with
    // any doubled ones.
    return withoutTrailingSeparators(path.substr(0, separator + 1));
}

bool isJdkBinFolder(const std::wstring& folder)
{
    return equalIgnoringCase(lastComponent(folder), L"bin") && holdsJavaExe(folder);
}

// Proposals are absolute, so the edit box never gets a path that depends on
// the current directory.
JdkFolderCheck proposeHomeAbove(const std::wstring& binFolder)
{
    return {JdkFolderState::insideJdkHome, parentOf(absolutePath(binFolder))};
}

JdkFolderCheck checkFolder(const std::wstring& folder)
{
    const std::wstring bin = joinPath(folder, L"bin");
    // A home is recognised before the bin-folder test, and javac.exe alone decides JDK or JRE.
    // C:\jdk-21\bin has no bin\java.exe below it, so it falls to the bin test and proposes
    // C:\jdk-21.
    if (holdsJavaExe(bin)) {
        const bool compiles = pathKind(joinPath(bin, L"javac.exe")) == PathKind::file;
        return {compiles ? JdkFolderState::jdkHome : JdkFolderState::jreHome, {}};
    }
    if (isJdkBinFolder(folder)) return proposeHomeAbove(folder);
    return {JdkFolderState::noJavaExe, {}};
}

JdkFolderCheck checkFile(const std::wstring& file)
{
    const std::wstring name = lastComponent(file);
    // Only a launcher in a folder named bin that holds java.exe leads to a proposal; any other
    // file is notAFolder.
    const bool isLauncher = equalIgnoringCase(name, L"java.exe") || equalIgnoringCase(name, L"javaw.exe");
    const std::wstring folder = parentOf(file);
    if (isLauncher && isJdkBinFolder(folder)) return proposeHomeAbove(folder);
    return {JdkFolderState::notAFolder, {}};
}

}  // namespace

bool holdsJavaExe(const std::wstring& folder)
{
    return pathKind(joinPath(folder, L"java.exe")) == PathKind::file;
}

JdkFolderCheck checkJdkFolder(const std::wstring& folder)
{
    const std::wstring path = withoutTrailingSeparators(folder);
    // A path naming nothing leaves the switch and is reported as missing.
    switch (pathKind(path)) {
    case PathKind::folder:
        return checkFolder(path);
    case PathKind::file:
        return checkFile(path);
    case PathKind::none:
        break;
    }
    return {JdkFolderState::missing, {}};
}
