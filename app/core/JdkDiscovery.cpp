/*
 * Finds Java homes in two steps. candidatesOf gathers raw folder names from the configured
 * JAVA_HOME values, the vendors' registry keys, vendor folders and PATH entries ending in bin, and
 * tags each with one javasource bit. homesOf then turns these into one JavaHome per folder and
 * sorts them. Duplicates merge first by case-insensitive name and then by volume and file index,
 * ORing the source bit into the home already kept, so the first spelling seen is the one kept.
 * machineSources fills the lists for this machine from environment variables and the registry, and
 * javaHomesBelow runs homesOf over a single picked folder.
 */
#include "JdkDiscovery.h"

#include "FolderPaths.h"
#include "JdkCheck.h"
#include "PathEntries.h"
#include "RegistryText.h"
#include "ReleaseText.h"
#include "TextCompare.h"
#include "Unique.h"

#include <windows.h>

#include <algorithm>

namespace {

// Where the vendors' installers leave a home's folder, below SOFTWARE. A "*"
// stands for every subkey (a version, a JVM such as hotspot or openj9).
struct RegistryShape {
    // Backslash-separated subkey names below SOFTWARE; each "*" segment is expanded by walkShape.
    const wchar_t* pattern;
    // The value read at the key where the pattern ends, taken as the home's folder.
    const wchar_t* value;
};

// Corretto appears twice, once under a version's MSI subkey and once on the version key itself; a
// folder named by both becomes one home in homesOf.
constexpr RegistryShape registryShapes[] = {
    {L"JavaSoft\\JDK\\*", L"JavaHome"},
    {L"JavaSoft\\JRE\\*", L"JavaHome"},
    {L"JavaSoft\\Java Development Kit\\*", L"JavaHome"},
    {L"JavaSoft\\Java Runtime Environment\\*", L"JavaHome"},
    {L"Eclipse Adoptium\\JDK\\*\\*\\MSI", L"Path"},
    {L"Eclipse Adoptium\\JRE\\*\\*\\MSI", L"Path"},
    {L"Eclipse Foundation\\JDK\\*\\*\\MSI", L"Path"},
    {L"Eclipse Foundation\\JRE\\*\\*\\MSI", L"Path"},
    {L"AdoptOpenJDK\\JDK\\*\\*\\MSI", L"Path"},
    {L"AdoptOpenJDK\\JRE\\*\\*\\MSI", L"Path"},
    {L"Semeru\\JDK\\*\\*\\MSI", L"Path"},
    {L"Semeru\\JRE\\*\\*\\MSI", L"Path"},
    {L"Alibaba\\JDK\\*\\*\\MSI", L"Path"},
    {L"Microsoft\\JDK\\*\\*\\MSI", L"Path"},
    {L"Azul Systems\\Zulu\\*", L"InstallationPath"},
    {L"BellSoft\\Liberica\\*", L"InstallationPath"},
    {L"Amazon\\Amazon Corretto\\*\\MSI", L"Path"},
    {L"Amazon\\Amazon Corretto\\*", L"JavaHome"},
    {L"SapMachine\\JDK\\*", L"JavaHome"},
};

// The folders vendors install into, under each Program Files folder and
// under a user's %LOCALAPPDATA%\Programs.
constexpr const wchar_t* vendorFolders[] = {
    L"Java",  L"Eclipse Adoptium", L"Eclipse Foundation", L"AdoptOpenJDK", L"Microsoft", L"Zulu",    L"BellSoft",
    L"Amazon Corretto", L"SapMachine", L"Semeru",  L"Huawei", L"Tencent", L"Alibaba",
};

// A folder exactly as one source named it, not yet checked, with that source's single javasource
// bit.
struct Candidate {
    std::wstring folder;
    unsigned source;
};

using Candidates = std::vector<Candidate>;

std::wstring trimmedFolder(std::wstring folder)
{
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') folder = folder.substr(1, folder.size() - 2);
    return withoutTrailingSeparators(folder);
}

bool liesUnder(const std::wstring& path, const std::wstring& folder)
{
    const std::wstring base = trimmedFolder(folder);
    // True only when `path` is longer than the folder and has a separator right after it.
    // C:\Users\dev\jdk lies under C:\Users\dev, but C:\Users\devel\jdk does not, and neither does
    // C:\Users\dev itself.
    if (base.empty() || path.size() <= base.size() || !isPathSeparator(path[base.size()])) return false;
    return equalIgnoringCase(path.c_str(), base.size(), base.c_str(), base.size());
}

// ---- registry ----

std::wstring expanded(const std::wstring& text)
{
    // The first call returns the size needed, terminator included, and the second fills the
    // buffer; on any failure the text is returned unexpanded.
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0) return text;
    std::wstring result(needed, L'\0');
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), result.data(), needed);
    if (length == 0 || length > needed) return text;
    // The length returned counts the terminating null, hence the minus one.
    result.resize(length - 1);
    return result;
}

// A string value, expanded when it is REG_EXPAND_SZ; empty when absent.
std::wstring stringValue(HKEY key, const wchar_t* subKey, const wchar_t* name)
{
    DWORD type = REG_NONE;
    std::wstring value;
    if (readRegistryText(key, subKey, name, type, value) != ERROR_SUCCESS) return std::wstring();
    return type == REG_EXPAND_SZ ? expanded(value) : value;
}

// The names of the subkeys; a key deleted meanwhile gives what was listed before.
std::vector<std::wstring> subKeyNames(HKEY key)
{
    std::vector<std::wstring> names;
    listSubkeys(key, names);
    return names;
}

// Walks the pattern one segment at a time. A literal segment opens that one subkey, "*" opens each
// listed subkey, and once the pattern is used up the current key's value is read. Eclipse
// Adoptium\JDK\*\*\MSI opens each version, then each JVM below it, then its MSI key, and reads
// Path there.
void walkShape(HKEY key, const std::wstring& pattern, const RegistryShape& shape, REGSAM view, Candidates& found)
{
    if (pattern.empty()) {
        const std::wstring folder = stringValue(key, nullptr, shape.value);
        if (!folder.empty()) found.push_back({folder, javasource::registry});
        return;
    }
    const size_t separator = std::min(pattern.find(L'\\'), pattern.size());
    const std::wstring segment = pattern.substr(0, separator);
    const std::wstring rest = separator < pattern.size() ? pattern.substr(separator + 1) : std::wstring();
    const std::vector<std::wstring> names = segment == L"*" ? subKeyNames(key) : std::vector<std::wstring>{segment};
    for (const std::wstring& name : names) {
        UniqueRegKey child;
        // A subkey that cannot be opened, including a literal segment that does not exist, is
        // skipped. The view flag is passed to every level, so the walk stays in one registry view.
        if (RegOpenKeyExW(key, name.c_str(), 0, KEY_READ | view, child.put()) != ERROR_SUCCESS) continue;
        walkShape(child.get(), rest, shape, view, found);
    }
}

void addRegistryCandidates(const RegistryRoot& root, Candidates& found)
{
    UniqueRegKey software;
    if (RegOpenKeyExW(root.hive, root.software.c_str(), 0, KEY_READ | root.view, software.put()) != ERROR_SUCCESS) {
        return;
    }
    // Every shape is walked in each root, so several hive and view pairs may report the same
    // folder; homesOf merges those.
    for (const RegistryShape& shape : registryShapes) walkShape(software.get(), shape.pattern, shape, root.view, found);
}

// ---- folders ----

std::vector<std::wstring> subFolders(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    // FindExSearchLimitToDirectories is only advisory, so the directory attribute is checked again
    // below and the . and .. entries are dropped.
    const UniqueFind search(
        FindFirstFileExW(joinPath(folder, L"*").c_str(), FindExInfoBasic, &entry, FindExSearchLimitToDirectories,
                         nullptr, 0));
    // A vendor folder that is missing or cannot be listed yields no candidates.
    if (!search) return names;
    do {
        const std::wstring name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (FindNextFileW(search.get(), &entry));
    return names;
}

void addFolderCandidates(const FolderRoot& root, Candidates& found)
{
    // For Scoop the candidate is each app's current folder (apps\openjdk gives
    // apps\openjdk\current); other layouts take the subfolder itself.
    const wchar_t* suffix = root.layout == FolderLayout::scoopApps ? L"current" : nullptr;
    for (const std::wstring& name : subFolders(root.folder)) {
        const std::wstring home = joinPath(root.folder, name);
        found.push_back({suffix ? joinPath(home, suffix) : home, root.source});
    }
}

// ---- what is configured ----

bool endsWithBin(const std::wstring& folder)
{
    // Needs a separator four characters from the end and something before it: C:\jdk\bin matches,
    // while C:\jdkbin and a bare \bin do not.
    return folder.size() > 4 && isPathSeparator(folder[folder.size() - 4]) &&
           equalIgnoringCase(folder.c_str() + folder.size() - 3, 3, L"bin", 3);
}

// A PATH entry names a home when it is the home's bin folder; a shim folder
// such as Oracle's javapath holds a java.exe but is no home, and names none.
void addPathCandidates(const std::vector<std::wstring>& entries, unsigned source, Candidates& found)
{
    for (const std::wstring& entry : entries) {
        const std::wstring folder = trimmedFolder(entry);
        // The four characters of \bin are cut off to give the home: C:\jdk-21\bin gives C:\jdk-21.
        if (endsWithBin(folder)) found.push_back({folder.substr(0, folder.size() - 4), source});
    }
}

// Candidate order decides only which spelling of a folder is kept, since homesOf sorts its result.
Candidates candidatesOf(const DiscoverySources& sources)
{
    Candidates found;
    // What the user configured comes first, so its spelling is the one shown.
    if (!sources.machineJavaHome.empty()) found.push_back({sources.machineJavaHome, javasource::machineJavaHome});
    if (!sources.userJavaHome.empty()) found.push_back({sources.userJavaHome, javasource::userJavaHome});
    for (const RegistryRoot& root : sources.registry) addRegistryCandidates(root, found);
    for (const FolderRoot& root : sources.folders) addFolderCandidates(root, found);
    addPathCandidates(sources.machinePath, javasource::machinePath, found);
    addPathCandidates(sources.userPath, javasource::userPath, found);
    return found;
}

// ---- one entry per folder ----

// Two names of one folder (case, 8.3 name, a junction) share the volume and
// the file index.
struct FolderIdentity {
    // The volume serial number and the file index, split into two halves as
    // GetFileInformationByHandle reports them.
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;

    bool operator==(const FolderIdentity& other) const
    {
        return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
    }
};

bool identify(const std::wstring& folder, FolderIdentity& identity)
{
    // Only attributes are asked for; FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a
    // directory. A folder that cannot be opened returns false, and its candidate is dropped.
    const UniqueFile handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!handle || !GetFileInformationByHandle(handle.get(), &information)) return false;
    identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return true;
}

// The user and profile folders, each spelt once as the file system
// resolves it, so that a home's path through ".." or a short name into a
// profile is seen to be in it.
struct ProfileFolders {
    std::vector<std::wstring> user;
    std::vector<std::wstring> all;
};

std::vector<std::wstring> canonicalFolders(const std::vector<std::wstring>& folders)
{
    std::vector<std::wstring> canonical;
    for (const std::wstring& folder : folders) {
        // Empty entries, such as an absent registry value, are skipped and never canonicalised.
        if (!folder.empty()) canonical.push_back(canonicalPath(folder));
    }
    return canonical;
}

bool liesUnderAny(const std::wstring& canonicalFolder, const std::vector<std::wstring>& folders)
{
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::wstring& folder) { return liesUnder(canonicalFolder, folder); });
}

JavaHome describeHome(const std::wstring& folder, unsigned source, const ProfileFolders& profiles)
{
    JavaHome home;
    home.folder = folder;
    home.kind = isFile(joinPath(folder, L"bin\\javac.exe")) ? JavaKind::jdk : JavaKind::jre;
    home.release = readRelease(folder);
    home.sources = source;
    const std::wstring canonical = canonicalPath(folder);
    // perUser is decided first, so a home in this user's profile, which also lies under the
    // profiles folder, is not taken for another user's.
    home.perUser = liesUnderAny(canonical, profiles.user);
    home.otherProfile = !home.perUser && liesUnderAny(canonical, profiles.all);
    return home;
}

int archRank(JavaArch arch, JavaArch nativeArch)
{
    // 0 for the native architecture, 1 for another known one, 2 for unknown; when the native
    // architecture is itself unknown, every home ranks 1 or 2.
    if (arch == nativeArch && arch != JavaArch::unknown) return 0;
    return arch == JavaArch::unknown ? 2 : 1;
}

int compareFolders(const std::wstring& a, const std::wstring& b)
{
    // Case-insensitive first, so folders differing only in case sort together; the exact
    // comparison only breaks ties, which keeps the ordering strict.
    const int ignoringCase = compareIgnoringCase(a, b);
    return ignoringCase != 0 ? ignoringCase : a.compare(b);
}

void sortHomes(std::vector<JavaHome>& homes, JavaArch nativeArch)
{
    std::sort(homes.begin(), homes.end(), [nativeArch](const JavaHome& a, const JavaHome& b) {
        // A positive result means `a` is newer, so newer versions sort first: 21, then 17.0.10,
        // then 1.8.0_392. An unknown version sorts last.
        if (const int version = compareVersions(a.release.version, b.release.version)) return version > 0;
        const int rankA = archRank(a.release.arch, nativeArch);
        const int rankB = archRank(b.release.arch, nativeArch);
        if (rankA != rankB) return rankA < rankB;
        if (a.kind != b.kind) return a.kind == JavaKind::jdk;
        return compareFolders(a.folder, b.folder) < 0;
    });
}

// A folder spelt as a known home is that home: merged without asking the
// file system, which under load is what discovery spends its time on.
bool mergedByName(std::vector<JavaHome>& homes, const std::wstring& folder, unsigned source)
{
    for (JavaHome& home : homes) {
        if (equalIgnoringCase(home.folder, folder)) {
            home.sources |= source;
            return true;
        }
    }
    return false;
}

// Windows refuses C0 controls in a name, but not C1 or bidirectional
// controls, and a registry value can name anything. A folder holding one
// could be printed neither as it is (it would break the line of --list)
// nor changed (the line would name another folder): it is no home.
bool printable(const std::wstring& folder)
{
    return std::none_of(folder.begin(), folder.end(), [](wchar_t c) { return breaksDisplay(c); });
}

std::vector<JavaHome> homesOf(const Candidates& candidates, const DiscoverySources& sources)
{
    const ProfileFolders profiles{canonicalFolders(sources.userFolders), canonicalFolders(sources.profileFolders)};
    std::vector<JavaHome> homes;
    std::vector<FolderIdentity> identities;
    for (const Candidate& candidate : candidates) {
        const std::wstring folder = trimmedFolder(candidate.folder);
        // Relative, unprintable and already-named folders are dropped before any file-system call;
        // a name match only adds the candidate's source bit.
        if (!isAbsolutePath(folder) || !printable(folder) || mergedByName(homes, folder, candidate.source)) continue;
        // Most folders under a vendor folder are no home: one look before opening it.
        FolderIdentity identity;
        if (!holdsJavaExe(joinPath(folder, L"bin")) || !identify(folder, identity)) continue;
        // identities and homes are pushed together, so a position in one is the same home in the
        // other; a folder reached by a junction or a short name lands here.
        const auto known = std::find(identities.begin(), identities.end(), identity);
        if (known != identities.end()) {
            homes[known - identities.begin()].sources |= candidate.source;
            continue;
        }
        identities.push_back(identity);
        homes.push_back(describeHome(folder, candidate.source, profiles));
    }
    sortHomes(homes, sources.nativeArch);
    return homes;
}

// ---- this machine ----

std::wstring variable(const wchar_t* name)
{
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0) return std::wstring();
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), needed);
    // needed counts the terminator. A length not below needed means the variable grew between the
    // two calls, and the value is then taken as empty.
    value.resize(length < needed ? length : 0);
    return value;
}

std::wstring variableOr(const wchar_t* name, const std::wstring& fallbackFolder, const wchar_t* below)
{
    const std::wstring value = variable(name);
    if (!value.empty()) return value;
    // With SCOOP unset and USERPROFILE set to C:\Users\dev, this gives C:\Users\dev\scoop; with
    // neither set it gives an empty string, and the caller adds no root.
    return fallbackFolder.empty() ? std::wstring() : joinPath(fallbackFolder, below);
}

// %JAVA_HOME% in a PATH entry means the scope's own JAVA_HOME, which this
// process's environment may not have yet.
std::vector<std::wstring> pathEntries(const std::wstring& path, const std::wstring& javaHome)
{
    std::vector<std::wstring> entries;
    for (std::wstring entry : splitPathEntries(path)) {
        const wchar_t reference[] = L"%JAVA_HOME%";
        const size_t length = ARRAYSIZE(reference) - 1;
        // Only a leading %JAVA_HOME% is replaced, case-insensitively: with javaHome C:\jdk-21,
        // %JAVA_HOME%\bin becomes C:\jdk-21\bin. Any other variable is expanded from this
        // process's environment.
        if (!javaHome.empty() && entry.size() >= length && equalIgnoringCase(entry.c_str(), length, reference, length)) {
            entry = javaHome + entry.substr(length);
        }
        if (!entry.empty()) entries.push_back(expanded(entry));
    }
    return entries;
}

void addMachineFolders(DiscoverySources& sources)
{
    std::vector<std::wstring> programFiles;
    // In a 32-bit process ProgramFiles names the x86 folder, so all three variables are read and
    // repeats are dropped case-insensitively.
    for (const wchar_t* name : {L"ProgramW6432", L"ProgramFiles", L"ProgramFiles(x86)"}) {
        const std::wstring folder = variable(name);
        const bool known = std::any_of(programFiles.begin(), programFiles.end(), [&](const std::wstring& seen) {
            return equalIgnoringCase(seen, folder);
        });
        if (!folder.empty() && !known) programFiles.push_back(folder);
    }
    for (const std::wstring& folder : programFiles) {
        for (const wchar_t* vendor : vendorFolders) {
            sources.folders.push_back({joinPath(folder, vendor), FolderLayout::homesBelow, javasource::programFiles});
        }
    }
    // SCOOP_GLOBAL when set, else %ProgramData%\scoop.
    const std::wstring globalScoop = variableOr(L"SCOOP_GLOBAL", variable(L"ProgramData"), L"scoop");
    if (!globalScoop.empty()) {
        sources.folders.push_back({joinPath(globalScoop, L"apps"), FolderLayout::scoopApps, javasource::scoop});
    }
}

void addUserFolders(DiscoverySources& sources)
{
    const std::wstring profile = variable(L"USERPROFILE");
    const std::wstring localAppData = variable(L"LOCALAPPDATA");
    const std::wstring userScoop = variableOr(L"SCOOP", profile, L"scoop");
    if (!localAppData.empty()) {
        for (const wchar_t* vendor : vendorFolders) {
            sources.folders.push_back({joinPath(localAppData, std::wstring(L"Programs\\") + vendor),
                                       FolderLayout::homesBelow, javasource::perUserInstall});
        }
    }
    if (!profile.empty()) {
        sources.folders.push_back({joinPath(profile, L".jdks"), FolderLayout::homesBelow, javasource::ideDownload});
    }
    const std::wstring gradle = variableOr(L"GRADLE_USER_HOME", profile, L".gradle");
    if (!gradle.empty()) {
        sources.folders.push_back({joinPath(gradle, L"jdks"), FolderLayout::homesBelow, javasource::buildTool});
    }
    if (!userScoop.empty()) {
        sources.folders.push_back({joinPath(userScoop, L"apps"), FolderLayout::scoopApps, javasource::scoop});
    }
    // A home under any of these three folders is marked per-user by describeHome.
    for (const std::wstring& folder : {profile, localAppData, userScoop}) {
        if (!folder.empty()) sources.userFolders.push_back(folder);
    }
}

void addConfigured(DiscoverySources& sources)
{
    const wchar_t machineKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
    sources.machineJavaHome = stringValue(HKEY_LOCAL_MACHINE, machineKey, L"JAVA_HOME");
    sources.userJavaHome = stringValue(HKEY_CURRENT_USER, L"Environment", L"JAVA_HOME");
    sources.machinePath = pathEntries(stringValue(HKEY_LOCAL_MACHINE, machineKey, L"Path"), sources.machineJavaHome);
    // A %JAVA_HOME% in the user's PATH is resolved with the user's JAVA_HOME, or with the
    // machine's when the user has none.
    const std::wstring userHome = sources.userJavaHome.empty() ? sources.machineJavaHome : sources.userJavaHome;
    sources.userPath = pathEntries(stringValue(HKEY_CURRENT_USER, L"Environment", L"Path"), userHome);
}

// Every profile Windows knows of, and the folder new ones are made in.
void addProfileFolders(DiscoverySources& sources)
{
    const wchar_t profileList[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
    UniqueRegKey list;
    // The 64-bit view is read, so a 32-bit process sees the same profile list.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, profileList, 0, KEY_READ | KEY_WOW64_64KEY, list.put()) != ERROR_SUCCESS) {
        return;
    }
    // The folder new profiles are made in; an absent value adds an empty entry, which
    // canonicalFolders skips.
    sources.profileFolders.push_back(stringValue(list.get(), nullptr, L"ProfilesDirectory"));
    for (const std::wstring& sid : subKeyNames(list.get())) {
        sources.profileFolders.push_back(stringValue(list.get(), sid.c_str(), L"ProfileImagePath"));
    }
}

}  // namespace

DiscoverySources machineSources()
{
    DiscoverySources sources;
    // Both hives in both registry views give four roots, so keys written by 32-bit and 64-bit
    // installers are both seen.
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) sources.registry.push_back({hive, L"SOFTWARE", view});
    }
    addMachineFolders(sources);
    addUserFolders(sources);
    addProfileFolders(sources);
    addConfigured(sources);
    sources.nativeArch = machineArch();
    return sources;
}

std::vector<JavaHome> discoverJavaHomes(const DiscoverySources& sources)
{
    return homesOf(candidatesOf(sources), sources);
}

const JavaHome* firstEligibleJdk(const std::vector<JavaHome>& homes, unsigned major, bool userScope)
{
    for (const JavaHome& home : homes) {
        // Relies on `homes` being sorted, so the first match is the newest suitable JDK. A home
        // with an unknown version has major 0 and matches only when `major` is 0.
        if (home.kind != JavaKind::jdk || home.otherProfile || (home.perUser && !userScope)) continue;
        if (major == 0 || majorVersion(home.release.version) == major) return &home;
    }
    return nullptr;
}

std::vector<JavaHome> javaHomesBelow(const std::wstring& folder, const DiscoverySources& sources)
{
    Candidates found;
    // Source 0: homes found here carry no source bit of their own.
    addFolderCandidates({trimmedFolder(folder), FolderLayout::homesBelow, 0}, found);
    return homesOf(found, sources);
}
