/*
 * Works out what a console opened after a configuration would run for "java". It builds the
 * environment a new process would get from the stored sources and walks its PATH in order, trying
 * each PATHEXT extension within each entry. Folders under System32 are probed through Sysnative
 * when this process runs under WoW64, and network folders are set aside unprobed. judgeConsoleJava
 * then marks the result as the JAVA_HOME's own java.exe when the winning folder is that
 * JAVA_HOME's bin. For the machine scope it also notes a user JAVA_HOME that differs from the
 * machine's.
 */
#include "ConsoleCheck.h"

#include "FolderPaths.h"
#include "JdkCheck.h"
#include "PathEntries.h"
#include "StoredEnvironment.h"
#include "TextCompare.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The same folder, as the file system would resolve both names.
std::wstring comparableFolder(const std::wstring& path)
{
    return withoutTrailingSeparators(absolutePath(path));
}

std::vector<std::wstring> programExtensions(const NewProcessEnvironment& console)
{
    // Without a PATHEXT in the new environment, cmd's usual list is used.
    const std::wstring pathExt = console.variable(L"PATHEXT").value_or(L".COM;.EXE;.BAT;.CMD");
    std::vector<std::wstring> extensions;
    for (const std::wstring& extension : splitPathEntries(pathExt)) {
        // Empty pieces are dropped, so a bare file named "java" with no extension is never taken
        // for a program.
        if (!extension.empty()) extensions.push_back(extension);
    }
    return extensions;
}

bool runsUnderWow64()
{
    BOOL wow64 = FALSE;
    // A failed IsWow64Process call counts as a native process: folders are then probed as they
    // stand.
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::wstring windowsFolder()
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    // A failed call or a folder that does not fit gives an empty string, which turns off the
    // System32 redirection in folderToProbe.
    return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// The program cmd would run for "java" from `folder`, trying each PATHEXT
// extension in order; empty when there is none.
std::wstring javaProgramIn(const std::wstring& folder, const std::vector<std::wstring>& extensions)
{
    // Both statics are computed once per process and then reused for every folder probed.
    static const std::wstring windows = windowsFolder();
    static const bool wow64 = runsUnderWow64();
    const std::wstring probed = folderToProbe(folder, windows, wow64);
    for (const std::wstring& extension : extensions) {
        // The file is probed in the redirected folder, but the name returned keeps the folder the
        // console sees: C:\Windows\System32\java.exe is probed as C:\Windows\Sysnative\java.exe
        // and still reported under System32.
        if (isFile(joinPath(probed, L"java" + extension))) return joinPath(folder, L"java" + extension);
    }
    return std::wstring();
}

// cmd's search: each PATH entry in order, each PATHEXT extension in order
// within it, so an earlier java.cmd wins over a later java.exe. Entries on
// network drives are skipped rather than probed: an offline share can block
// for many seconds.
ConsoleJavaVerdict firstJava(const NewProcessEnvironment& console)
{
    ConsoleJavaVerdict verdict;
    const std::vector<std::wstring> extensions = programExtensions(console);
    for (const ConsolePathEntry& entry : console.path()) {
        if (isNetworkFolder(entry.folder)) {
            verdict.skipped.push_back(entry.folder);
            continue;
        }
        const std::wstring program = javaProgramIn(entry.folder, extensions);
        if (program.empty()) continue;
        // This is only provisional: judgeConsoleJava turns it into javaHomeBin when the folder is
        // the configured JAVA_HOME's bin.
        verdict.winner = entry.scope == PathScope::user ? ConsoleJavaWinner::userPathEntry
                                                        : ConsoleJavaWinner::earlierPathEntry;
        verdict.folder = entry.folder;
        verdict.file = program;
        return verdict;
    }
    // No entry held a program: the winner stays none, and `skipped` may still list network entries
    // that were never looked into.
    return verdict;
}

std::wstring binOf(const std::optional<std::wstring>& home)
{
    // An absent or empty JAVA_HOME gives an empty bin folder, which isSameFolder never matches.
    return home && !home->empty() ? joinPath(*home, L"bin") : std::wstring();
}

}  // namespace

bool isSameFolder(const std::wstring& a, const std::wstring& b)
{
    // Empty names never match, so a missing folder cannot pass for the configured one.
    if (a.empty() || b.empty()) return false;
    return equalIgnoringCase(comparableFolder(a), comparableFolder(b));
}

ConsoleJavaVerdict judgeConsoleJava(const EnvironmentSources& sources, EnvironmentScope scope)
{
    const NewProcessEnvironment console(sources);
    // The same sources with the user part left empty, so the machine's own JAVA_HOME is read even
    // where a user one would hide it.
    const NewProcessEnvironment machineOnly({sources.base, sources.machine, {}});
    const std::optional<std::wstring> machineHome = machineOnly.variable(L"JAVA_HOME");
    const bool user = scope == EnvironmentScope::user;
    // For the user scope this is the bin of the JAVA_HOME a new console sees, so a user value
    // overrides the machine's; for the machine scope it is the machine JAVA_HOME's bin.
    const std::wstring configuredBin = binOf(user ? console.variable(L"JAVA_HOME") : machineHome);

    ConsoleJavaVerdict verdict = firstJava(console);
    verdict.scope = scope;
    // Only a .exe counts: an earlier java.cmd in that same folder keeps its PATH-entry verdict.
    // The file always ends in "java" plus an extension, so it is long enough to cut the last four
    // characters.
    const bool exeInJavaHome = verdict.winner != ConsoleJavaWinner::none &&
                               isSameFolder(verdict.folder, configuredBin) &&
                               equalIgnoringCase(verdict.file.substr(verdict.file.size() - 4), L".exe");
    if (exeInJavaHome) verdict.winner = ConsoleJavaWinner::javaHomeBin;
    // New consoles see the user's JAVA_HOME, and tools that start Java through
    // it (Maven, Gradle, IDEs, servlet containers) follow it, whatever PATH finds.
    const std::optional<std::wstring> consoleHome = console.variable(L"JAVA_HOME");
    // Only for the machine scope, and only when the user scope defines JAVA_HOME and the value a
    // console sees is not the machine's folder, or the machine defines none.
    if (!user && definesVariable(sources.user, L"JAVA_HOME") && consoleHome &&
        !(machineHome && isSameFolder(*consoleHome, *machineHome))) {
        verdict.userJavaHome = *consoleHome;
    }
    return verdict;
}

std::wstring folderToProbe(const std::wstring& folder, const std::wstring& windows, bool wow64)
{
    const std::wstring system32 = joinPath(windows, L"System32");
    // The prefix must end at a separator: with C:\Windows, C:\Windows\System32\x becomes
    // C:\Windows\Sysnative\x, while C:\Windows\System32x stays as it is.
    const bool inSystem32 = wow64 && !windows.empty() && folder.size() >= system32.size() &&
                            equalIgnoringCase(folder.c_str(), system32.size(), system32.c_str(), system32.size()) &&
                            (folder.size() == system32.size() || folder[system32.size()] == L'\\');
    if (!inSystem32) return folder;
    return joinPath(windows, L"Sysnative") + folder.substr(system32.size());
}

bool holdsJavaProgram(const std::wstring& folder, const NewProcessEnvironment& console)
{
    // Empty and network folders answer false without touching the file system.
    return !folder.empty() && !isNetworkFolder(folder) && !javaProgramIn(folder, programExtensions(console)).empty();
}

bool isNetworkFolder(const std::wstring& folder)
{
    // A path starting with two slashes of either kind is a UNC path.
    if (folder.size() >= 2 && (folder[0] == L'\\' || folder[0] == L'/') && (folder[1] == L'\\' || folder[1] == L'/')) {
        return true;
    }
    // Anything without a drive letter, such as a relative path, counts as local.
    if (folder.size() < 2 || folder[1] != L':') return false;
    const std::wstring root = folder.substr(0, 2) + L"\\";
    // Only the drive's root is asked about, so "Z:\tools\jdk" is judged by "Z:\".
    return GetDriveTypeW(root.c_str()) == DRIVE_REMOTE;
}

ConsoleJavaVerdict checkNewConsoleJava(EnvironmentScope scope)
{
    return judgeConsoleJava(readEnvironmentSources(), scope);
}
