// Discovery of installed JDKs and JREs over fixture registry keys and folders.

#include "JdkDiscovery.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/CaseName.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;
using testsupport::TemporaryKey;

// Describes what makeHome lays out: `jdk` adds bin\javac.exe beside bin\java.exe, and a non-empty
// `release` is written as the home's release file. The default {} gives a JDK with no release
// file.
struct HomeShape {
    bool jdk = true;
    std::string release;  // empty: no release file
};

// Builds a release file of three quoted KEY="value" lines, each ending in a newline. For example,
// ("17.0.10", "Vendor", "amd64") gives IMPLEMENTOR="Vendor", JAVA_VERSION="17.0.10" and
// OS_ARCH="amd64". The tests expect "amd64" to be read as JavaArch::x64 and "x86" as a different
// architecture.
std::string releaseText(const char* version, const char* vendor, const char* arch)
{
    return std::string("IMPLEMENTOR=\"") + vendor + "\"\nJAVA_VERSION=\"" + version + "\"\nOS_ARCH=\"" + arch + "\"\n";
}

// A throw-away machine: a folder for homes and a user profile, a registry
// key standing for SOFTWARE, and sources that look nowhere else.
class DiscoveryFixture : public testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body. The registry source is the temporary
    // key with the 32-bit view flag, and the profile folder counts as the current user's. With x64
    // as the native architecture, x86 homes sort below amd64 ones.
    void SetUp() override
    {
        ASSERT_FALSE(root.path().empty());
        sources.registry.push_back({HKEY_CURRENT_USER, software.subKey(), KEY_WOW64_32KEY});
        sources.userFolders.push_back(at(L"profile"));
        sources.nativeArch = JavaArch::x64;
    }

    // Joins a path below the temporary root with a backslash, giving the absolute spelling that
    // discovery is expected to report.
    std::wstring at(const std::wstring& relative) const { return root.path() + L"\\" + relative; }

    // Uses EXPECT rather than ASSERT because a fatal assertion cannot be used in a function that
    // returns a value. bin\java.exe is always written. The absolute folder is returned so that
    // tests can compare it with what discovery finds.
    std::wstring makeHome(const std::wstring& relative, const HomeShape& shape = {}) const
    {
        EXPECT_TRUE(root.writeFile(relative + L"\\bin\\java.exe"));
        if (shape.jdk) {
            EXPECT_TRUE(root.writeFile(relative + L"\\bin\\javac.exe"));
        }
        if (!shape.release.empty()) {
            EXPECT_TRUE(root.writeFile(relative + L"\\release", shape.release));
        }
        return at(relative);
    }

    // The key is relative to the temporary key that stands for SOFTWARE. A failed ASSERT here
    // returns only from this helper, not from the calling test.
    void addKey(const std::wstring& key, const std::wstring& value, const std::wstring& folder) const
    {
        ASSERT_EQ(software.writeString(key, value, folder), ERROR_SUCCESS);
    }

    // Tests change `sources` before calling this, so each call sees the sources as they are at
    // that moment.
    std::vector<JavaHome> discover() const { return discoverJavaHomes(sources); }

    // Members are destroyed in reverse order, so the key goes before the folder. The process id in
    // the key name keeps concurrently running test processes from sharing one key.
    TempFolder root{L"zovrel discovery"};
    TemporaryKey software{HKEY_CURRENT_USER,
                          L"Software\\Zovrel discovery test " + std::to_wstring(GetCurrentProcessId())};
    DiscoverySources sources;
};

// Keeps the discovered order, so comparing with an expected vector checks the ordering as well as
// the set of folders.
std::vector<std::wstring> foldersOf(const std::vector<JavaHome>& homes)
{
    std::vector<std::wstring> folders;
    for (const JavaHome& home : homes) folders.push_back(home.folder);
    return folders;
}

// ---- the vendors' registry shapes ----

struct ShapeCase {
    // Parameter label; it must be a valid gtest parameter name, so it holds only letters, digits
    // and underscores.
    const char* name;
    const wchar_t* key;  // below SOFTWARE
    // Name of the value that holds the home folder; it differs between layouts (JavaHome, Path,
    // InstallationPath).
    const wchar_t* value;
};

// One row per registry layout: the key path below SOFTWARE, sometimes with a variant and an MSI
// level under the version, and the value name that is read there.
const ShapeCase shapeCases[] = {
    {"oracle_jdk_9_and_later", L"JavaSoft\\JDK\\17.0.10", L"JavaHome"},
    {"oracle_jre_9_and_later", L"JavaSoft\\JRE\\9.0.4", L"JavaHome"},
    {"oracle_jdk_8", L"JavaSoft\\Java Development Kit\\1.8.0_392", L"JavaHome"},
    {"oracle_jre_8", L"JavaSoft\\Java Runtime Environment\\1.8.0_392", L"JavaHome"},
    {"temurin_hotspot", L"Eclipse Adoptium\\JDK\\17.0.10.7\\hotspot\\MSI", L"Path"},
    {"temurin_jre", L"Eclipse Adoptium\\JRE\\21.0.2.13\\hotspot\\MSI", L"Path"},
    {"eclipse_foundation", L"Eclipse Foundation\\JDK\\17.0.1.12\\hotspot\\MSI", L"Path"},
    {"adoptopenjdk_openj9", L"AdoptOpenJDK\\JDK\\11.0.11.9\\openj9\\MSI", L"Path"},
    {"semeru_openj9", L"Semeru\\JDK\\17.0.9.9\\openj9\\MSI", L"Path"},
    {"dragonwell", L"Alibaba\\JDK\\11.0.21.17\\dragonwell\\MSI", L"Path"},
    {"microsoft", L"Microsoft\\JDK\\21.0.2.13\\hotspot\\MSI", L"Path"},
    {"zulu", L"Azul Systems\\Zulu\\zulu-17", L"InstallationPath"},
    {"liberica", L"BellSoft\\Liberica\\Liberica JDK 17", L"InstallationPath"},
    {"early_corretto_msi", L"Amazon\\Amazon Corretto\\8.222.10.1\\MSI", L"Path"},
    {"sapmachine", L"SapMachine\\JDK\\17", L"JavaHome"},
};

class RegistryShape : public DiscoveryFixture, public testing::WithParamInterface<ShapeCase> {};

// The home's path holds non-ASCII characters and a space, so wide-character paths are exercised
// end to end. A key found only through the registry must carry exactly the registry source flag.
TEST_P(RegistryShape, NamesItsHome)
{
    const std::wstring home = makeHome(L"Java 开发\\jdk", {true, releaseText("17.0.10", "Vendor", "amd64")});
    addKey(GetParam().key, GetParam().value, home);

    const std::vector<JavaHome> homes = discover();

    ASSERT_EQ(homes.size(), 1u);
    EXPECT_EQ(homes[0].folder, home);
    EXPECT_EQ(homes[0].sources, javasource::registry);
}

// The home exists and the key exists, but discovery reads only the layout's own value name, so
// another value under the same key yields no entry.
TEST_P(RegistryShape, ValueOfAnotherNameNamesNothing)
{
    addKey(GetParam().key, L"SomethingElse", makeHome(L"jdk"));
    EXPECT_TRUE(discover().empty());
}

INSTANTIATE_TEST_SUITE_P(Vendors, RegistryShape, testing::ValuesIn(shapeCases), unittest::caseName<ShapeCase>);

// Three keys name one folder: the parent holds only CurrentVersion, which is not a home, while the
// "1.8" key and the full version key both name `home`. Exactly one folder results.
TEST_F(DiscoveryFixture, OracleEightParentWithCurrentVersionAddsNoEntryOfItsOwn)
{
    const std::wstring home = makeHome(L"jdk1.8.0_392", {true, releaseText("1.8.0_392", "Oracle Corporation", "x86")});
    addKey(L"JavaSoft\\Java Development Kit", L"CurrentVersion", L"1.8");
    addKey(L"JavaSoft\\Java Development Kit\\1.8", L"JavaHome", home);
    addKey(L"JavaSoft\\Java Development Kit\\1.8.0_392", L"JavaHome", home);

    EXPECT_EQ(foldersOf(discover()), std::vector<std::wstring>{home});
}

// Three kinds of stale key: a folder that does not exist, a folder whose bin holds no java.exe,
// and a relative path. Each is dropped.
TEST_F(DiscoveryFixture, StaleKeysGiveNoEntry)
{
    ASSERT_FALSE(root.makeFolder(L"emptied\\bin").empty());
    addKey(L"JavaSoft\\JDK\\11", L"JavaHome", at(L"uninstalled jdk-11"));
    addKey(L"JavaSoft\\JDK\\12", L"JavaHome", at(L"emptied"));
    addKey(L"JavaSoft\\JDK\\13", L"JavaHome", L"relative\\jdk");

    EXPECT_TRUE(discover().empty());
}

// Under a 32-bit prefix both views are the one registry: the view flags
// must still open the keys, and the same key read twice gives one entry.
TEST_F(DiscoveryFixture, BothViewsReadAndMergedIntoOneEntry)
{
    // A second source reads the same key with the 64-bit view flag. The single expected folder
    // shows that the two reads are merged.
    sources.registry.push_back({HKEY_CURRENT_USER, software.subKey(), KEY_WOW64_64KEY});
    const std::wstring home = makeHome(L"jdk-21");
    addKey(L"JavaSoft\\JDK\\21", L"JavaHome", home);

    EXPECT_EQ(foldersOf(discover()), std::vector<std::wstring>{home});
}

// ---- folders ----

TEST_F(DiscoveryFixture, ReleaseFileGivesVersionVendorAndArchitecture)
{
    // Under FolderLayout::homesBelow, each direct child folder is a candidate home. jdk-17 comes
    // first because it has a version. kona has no release file, so its version and vendor are
    // empty and its architecture is unknown.
    sources.folders.push_back({at(L"Java"), FolderLayout::homesBelow, javasource::programFiles});
    makeHome(L"Java\\jdk-17", {true, releaseText("17.0.10", "Eclipse Adoptium", "amd64")});
    makeHome(L"Java\\kona");

    const std::vector<JavaHome> homes = discover();

    ASSERT_EQ(homes.size(), 2u);
    EXPECT_EQ(homes[0].folder, at(L"Java\\jdk-17"));
    EXPECT_EQ(homes[0].release.version, L"17.0.10");
    EXPECT_EQ(homes[0].release.vendor, L"Eclipse Adoptium");
    EXPECT_EQ(homes[0].release.arch, JavaArch::x64);
    EXPECT_EQ(homes[0].sources, javasource::programFiles);
    EXPECT_EQ(homes[1].folder, at(L"Java\\kona"));
    EXPECT_EQ(homes[1].release.version, L"");
    EXPECT_EQ(homes[1].release.vendor, L"");
    EXPECT_EQ(homes[1].release.arch, JavaArch::unknown);
}

// None of these is a home: docs has no java.exe, loose has java.exe outside a bin folder, and
// vendor\jdk-17 is two levels down while homesBelow looks only one level deep.
TEST_F(DiscoveryFixture, FoldersWithoutJavaExeAndDeeperHomesGiveNone)
{
    sources.folders.push_back({at(L"Java"), FolderLayout::homesBelow, javasource::programFiles});
    ASSERT_TRUE(root.writeFile(L"Java\\docs\\readme.txt"));
    ASSERT_TRUE(root.writeFile(L"Java\\loose\\java.exe"));
    makeHome(L"Java\\vendor\\jdk-17");

    EXPECT_TRUE(discover().empty());
}

// Without javac.exe the home is a JRE, and firstEligibleJdk passes over JREs, so it returns null
// here even with version 0, which elsewhere accepts any version.
TEST_F(DiscoveryFixture, JreHasNoJavac)
{
    sources.folders.push_back({at(L"Java"), FolderLayout::homesBelow, javasource::programFiles});
    makeHome(L"Java\\jre1.8.0_392", {false, releaseText("1.8.0_392", "Oracle Corporation", "amd64")});

    const std::vector<JavaHome> homes = discover();

    ASSERT_EQ(homes.size(), 1u);
    EXPECT_EQ(homes[0].kind, JavaKind::jre);
    EXPECT_EQ(firstEligibleJdk(homes, 0, false), nullptr);
}

// Under FolderLayout::scoopApps, only an app's `current` folder is taken. The versioned sibling is
// not listed, and an app whose `current` has no java.exe gives nothing. The home lies below the
// profile folder, so it is marked perUser.
TEST_F(DiscoveryFixture, ScoopHomeKeepsItsCurrentFolder)
{
    sources.folders.push_back({at(L"profile\\scoop\\apps"), FolderLayout::scoopApps, javasource::scoop});
    makeHome(L"profile\\scoop\\apps\\temurin17-jdk\\current");
    makeHome(L"profile\\scoop\\apps\\temurin17-jdk\\17.0.10-7");
    ASSERT_FALSE(root.makeFolder(L"profile\\scoop\\apps\\git\\current").empty());

    const std::vector<JavaHome> homes = discover();

    ASSERT_EQ(homes.size(), 1u);
    EXPECT_EQ(homes[0].folder, at(L"profile\\scoop\\apps\\temurin17-jdk\\current"));
    EXPECT_TRUE(homes[0].perUser);
}

// The home below the profile folder is per-user and sorts first because 22 is newer than 17.
// Traced: with the per-user flag false, version 0 skips it and gives jdk-17; with true it gives
// openjdk-22. Version 22 with false gives null because the only 22 is per-user, and version 17
// gives jdk-17.
TEST_F(DiscoveryFixture, PerUserHomeIsMarkedAndSkippedForTheMachineScope)
{
    sources.folders.push_back({at(L"profile\\.jdks"), FolderLayout::homesBelow, javasource::ideDownload});
    sources.folders.push_back({at(L"Java"), FolderLayout::homesBelow, javasource::programFiles});
    makeHome(L"profile\\.jdks\\openjdk-22", {true, releaseText("22", "Oracle Corporation", "amd64")});
    makeHome(L"Java\\jdk-17", {true, releaseText("17.0.10", "Oracle Corporation", "amd64")});

    const std::vector<JavaHome> homes = discover();

    ASSERT_EQ(homes.size(), 2u);
    EXPECT_TRUE(homes[0].perUser);
    EXPECT_FALSE(homes[1].perUser);
    ASSERT_NE(firstEligibleJdk(homes, 0, false), nullptr);
    EXPECT_EQ(firstEligibleJdk(homes, 0, false)->folder, at(L"Java\\jdk-17"));
    EXPECT_EQ(firstEligibleJdk(homes, 0, true)->folder, at(L"profile\\.jdks\\openjdk-22"));
    EXPECT_EQ(firstEligibleJdk(homes, 22, false), nullptr);
    EXPECT_EQ(firstEligibleJdk(homes, 17, false)->folder, at(L"Java\\jdk-17"));
}

// A home in another user's profile, named through ".." by a registry key or
// by a machine PATH entry: other users cannot read it, so it is no choice
// for the machine scope, nor for this user's.
TEST_F(DiscoveryFixture, AnotherUsersHomeIsNeverEligible)
{
    // Homes below the profiles folder that are not below this user's profile folder are marked
    // otherProfile. The registry value reaches a home through "..", so the path must be normalised
    // before it is compared with the profile folders. Writing the keep file makes the Program
    // Files\Java folder exist for that ".." path to pass through.
    sources.profileFolders.push_back(at(L"Users"));
    makeHome(L"Users\\alice\\.jdks\\jdk-21", {true, releaseText("21.0.2", "Eclipse Adoptium", "amd64")});
    const std::wstring bobs = makeHome(L"Users\\bob\\.jdks\\jdk-17", {true, releaseText("17.0.9", "Eclipse Adoptium", "amd64")});
    ASSERT_TRUE(root.writeFile(L"Program Files\\Java\\keep"));
    addKey(L"JavaSoft\\JDK\\21", L"JavaHome", at(L"Program Files\\..\\Users\\alice\\.jdks\\jdk-21"));
    sources.machinePath = {bobs + L"\\bin"};

    const std::vector<JavaHome> homes = discover();

    ASSERT_EQ(homes.size(), 2u);
    for (const JavaHome& home : homes) {
        EXPECT_TRUE(home.otherProfile) << testing::PrintToString(home.folder);
        EXPECT_FALSE(home.perUser) << testing::PrintToString(home.folder);
    }
    EXPECT_EQ(firstEligibleJdk(homes, 0, false), nullptr);
    EXPECT_EQ(firstEligibleJdk(homes, 0, true), nullptr);
    EXPECT_EQ(firstEligibleJdk(homes, 21, false), nullptr);
}

// ---- what is configured ----

TEST_F(DiscoveryFixture, ConfiguredJavaHomesAndPathBinFoldersButNoShim)
{
    // The javapath folder holds java.exe directly, and no parent of it has bin\java.exe, so it
    // adds no home. The quoted PATH entry and the trailing backslash on the user JAVA_HOME are
    // both accepted. userPath names the same home as the user JAVA_HOME, so their flags merge.
    // With no release files, the order falls back to folder names: jdk-11, jdk-17, jdk-21.
    const std::wstring machineHome = makeHome(L"jdk-17");
    const std::wstring userHome = makeHome(L"jdk-21");
    const std::wstring pathHome = makeHome(L"jdk-11");
    ASSERT_TRUE(root.writeFile(L"Common Files\\Oracle\\Java\\javapath\\java.exe"));
    sources.machineJavaHome = machineHome;
    sources.userJavaHome = userHome + L"\\";
    sources.machinePath = {at(L"Common Files\\Oracle\\Java\\javapath"), L"\"" + pathHome + L"\\bin\""};
    sources.userPath = {userHome + L"\\bin"};

    const std::vector<JavaHome> homes = discover();

    ASSERT_EQ(homes.size(), 3u);
    EXPECT_EQ(foldersOf(homes), (std::vector<std::wstring>{pathHome, machineHome, userHome}));
    EXPECT_EQ(homes[0].sources, javasource::machinePath);
    EXPECT_EQ(homes[1].sources, javasource::machineJavaHome);
    EXPECT_EQ(homes[2].sources, javasource::userJavaHome | javasource::userPath);
}

// ---- one entry per folder ----

TEST_F(DiscoveryFixture, SecondNamesOfOneFolderMergeIntoTheFirst)
{
    // Four names for one folder: the original spelling, an upper-cased copy in the registry, one
    // with a trailing backslash, and the same folder source listed twice. They give one entry that
    // keeps the first spelling, with all source flags OR-ed together.
    const std::wstring home = makeHome(L"Java\\jdk-17");
    std::wstring shouted = home;
    for (wchar_t& c : shouted) c = static_cast<wchar_t>(towupper(c));
    sources.machineJavaHome = home;
    addKey(L"JavaSoft\\JDK\\17", L"JavaHome", shouted);
    addKey(L"Eclipse Adoptium\\JDK\\17.0.10.7\\hotspot\\MSI", L"Path", home + L"\\");
    sources.folders.push_back({at(L"Java"), FolderLayout::homesBelow, javasource::programFiles});
    sources.folders.push_back({at(L"Java"), FolderLayout::homesBelow, javasource::programFiles});

    const std::vector<JavaHome> homes = discover();

    ASSERT_EQ(homes.size(), 1u);
    EXPECT_EQ(homes[0].folder, home);
    EXPECT_EQ(homes[0].sources, javasource::machineJavaHome | javasource::registry | javasource::programFiles);
}

// Wine cannot make a junction from a Windows program (FSCTL_SET_REPARSE_POINT
// fails with ERROR_NOT_SUPPORTED and CreateSymbolicLinkW does nothing), but it
// shows a Unix link to a folder the way Windows shows a junction: the build
// makes Java\jdk-17 a link to Java\jdk-17.0.10 (tests/unit/CMakeLists.txt).
std::wstring junctionFixture()
{
    // Prefixing L"" makes the build's narrow string literal wide. Forward slashes become
    // backslashes so the path matches the backslash spellings used in comparisons.
    std::wstring path = L"" ZOVREL_JUNCTION_FIXTURE;
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

// jdk-17 is a link to jdk-17.0.10, so the folder scan finds both names. The entry keeps the
// JAVA_HOME spelling, and the scan's flag is merged into it. The first assertion checks that the
// link resolves.
TEST_F(DiscoveryFixture, JunctionToAKnownHomeMergesIntoIt)
{
    const std::wstring java = junctionFixture() + L"\\Java";
    ASSERT_NE(GetFileAttributesW((java + L"\\jdk-17\\bin\\java.exe").c_str()), INVALID_FILE_ATTRIBUTES);
    sources.machineJavaHome = java + L"\\jdk-17";
    sources.folders.push_back({java, FolderLayout::homesBelow, javasource::programFiles});

    const std::vector<JavaHome> homes = discover();

    ASSERT_EQ(homes.size(), 1u);
    EXPECT_EQ(homes[0].folder, java + L"\\jdk-17");
    EXPECT_EQ(homes[0].sources, javasource::machineJavaHome | javasource::programFiles);
}

// ---- order ----

TEST_F(DiscoveryFixture, NewestFirstThenNativeArchitectureThenJdkThenFolder)
{
    // Traced order: 21 first; then the 17.0.10 homes, x64 JDKs before the x64 JRE before the x86
    // JDK; then 17.0.9; then 1.8.0_401 before 1.8.0_392; and the home with no version last. e
    // precedes F although 'F' < 'e' in code-unit order, so folder names compare without case. For
    // version 8, the newest 8 home is picked.
    sources.folders.push_back({at(L"Java"), FolderLayout::homesBelow, javasource::programFiles});
    makeHome(L"Java\\a-jdk8", {true, releaseText("1.8.0_392", "Oracle Corporation", "amd64")});
    makeHome(L"Java\\b-jdk17.0.9", {true, releaseText("17.0.9", "Microsoft", "amd64")});
    makeHome(L"Java\\c-jre17-x64", {false, releaseText("17.0.10", "Eclipse Adoptium", "amd64")});
    makeHome(L"Java\\d-jdk17-x86", {true, releaseText("17.0.10", "Eclipse Adoptium", "x86")});
    makeHome(L"Java\\e-jdk17-x64", {true, releaseText("17.0.10", "Eclipse Adoptium", "amd64")});
    makeHome(L"Java\\F-jdk17-x64", {true, releaseText("17.0.10", "Azul Systems, Inc.", "amd64")});
    makeHome(L"Java\\g-unknown");
    makeHome(L"Java\\h-jdk21", {true, releaseText("21", "Oracle Corporation", "amd64")});
    makeHome(L"Java\\i-jdk1.8.0_401", {true, releaseText("1.8.0_401", "Oracle Corporation", "amd64")});

    const std::vector<std::wstring> expected = {
        at(L"Java\\h-jdk21"),     at(L"Java\\e-jdk17-x64"), at(L"Java\\F-jdk17-x64"),
        at(L"Java\\c-jre17-x64"), at(L"Java\\d-jdk17-x86"), at(L"Java\\b-jdk17.0.9"),
        at(L"Java\\i-jdk1.8.0_401"), at(L"Java\\a-jdk8"), at(L"Java\\g-unknown"),
    };
    EXPECT_EQ(foldersOf(discover()), expected);
    EXPECT_EQ(firstEligibleJdk(discover(), 8, false)->folder, at(L"Java\\i-jdk1.8.0_401"));
}

// The picked folder has a trailing backslash and still yields child paths with one separator. JREs
// are listed too, and jre-21 precedes jdk-17 because newer beats JDK. notes has no java.exe and is
// skipped.
TEST_F(DiscoveryFixture, HomesBelowAPickedFolder)
{
    makeHome(L"Java\\jdk-17", {true, releaseText("17.0.10", "Oracle Corporation", "amd64")});
    makeHome(L"Java\\jre-21", {false, releaseText("21", "Oracle Corporation", "amd64")});
    ASSERT_FALSE(root.makeFolder(L"Java\\notes").empty());

    EXPECT_EQ(foldersOf(javaHomesBelow(at(L"Java\\"), sources)),
              (std::vector<std::wstring>{at(L"Java\\jre-21"), at(L"Java\\jdk-17")}));
}

}  // namespace
