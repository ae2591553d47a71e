// The zip reader and the unpacking, over archives that make_fixtures.py
// writes at build time: a JDK-shaped one and one per refused kind.

#include "ArchiveInstall.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// ZOVREL_INSTALL_FIXTURES is a narrow string literal joined onto L"", so the whole path becomes
// one wide literal.
const std::wstring fixtures = L"" ZOVREL_INSTALL_FIXTURES;
// The version the index claims, passed to each install. The JavaVersion test below expects it to
// match the release file's spelling "21.0.9".
constexpr char javaVersion[] = "21.0.9+10-LTS";
// The single top folder in the good fixture; a successful install lands at the target folder plus
// this name.
constexpr wchar_t top[] = L"jdk-21.0.9+10";

std::wstring fixture(const char* kind)
{
    std::wstring name;
    // This widens byte by byte, which keeps only plain ASCII kinds such as "good" or "dotdot"
    // intact.
    for (const char* c = kind; *c; ++c) name += static_cast<wchar_t>(*c);
    return fixtures + L"\\" + name + L".zip";
}

std::string fileText(const std::wstring& path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<absent>";
    // One ReadFile of at most 1 MiB is enough for the 600000-byte modules entry, and the string is
    // then cut to the bytes read. A missing file gives "<absent>", which no expected content
    // equals.
    std::string text(1 << 20, '\0');
    DWORD read = 0;
    ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    text.resize(read);
    return text;
}

// Everything in a folder, so a test can say "nothing was written".
std::vector<std::wstring> folderContents(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Records the last progress call and counts calls. With cancelAfter at n, cancelRequested turns
// true once more than n calls have come, and -1 never cancels; with 2, the third call requests it.
class Quiet : public ProgressObserver {
public:
    void onProgress(uint64_t done, uint64_t total, uint64_t) override
    {
        lastDone = done;
        lastTotal = total;
        ++calls;
    }
    bool cancelRequested() const override { return cancelAfter >= 0 && calls > cancelAfter; }

    int cancelAfter = -1;
    int calls = 0;
    uint64_t lastDone = 0;
    uint64_t lastTotal = 0;
};

struct NameCase {
    const char* name;
    const char* entry;
    ArchiveProblem problem;
};

// The case's name alone: CTest names the test after what this prints.
void PrintTo(const NameCase& row, std::ostream* out)
{
    *out << row.name;
}

class EntryNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(EntryNames, AreJudged)
{
    EXPECT_EQ(entryNameProblem(GetParam().entry), GetParam().problem);
}

// The rows expect device names to be judged on the part before the first dot and trailing blanks,
// so nul.txt and "prn .txt" count while COM10 does not. Dots inside a name pass, but a trailing
// dot, a lone "." part, an empty part, a wildcard or a control character are invalid.
const NameCase names[] = {
    {"Plain", "jdk-21/bin/java.exe", ArchiveProblem::None},
    {"Folder", "jdk-21/legal/", ArchiveProblem::None},
    {"DotsInside", "jdk-21/lib/a..b.so", ArchiveProblem::None},
    {"Com10IsNoDevice", "jdk-21/lib/COM10", ArchiveProblem::None},
    {"Absolute", "/etc/passwd", ArchiveProblem::AbsolutePath},
    {"Drive", "C:/Windows/evil.dll", ArchiveProblem::Drive},
    {"DriveRelative", "C:evil.dll", ArchiveProblem::Drive},
    {"ParentFirst", "../evil.dll", ArchiveProblem::DotDot},
    {"ParentInside", "jdk-21/../../evil.dll", ArchiveProblem::DotDot},
    {"Stream", "jdk-21/bin/java.exe:hidden", ArchiveProblem::Colon},
    {"Console", "jdk-21/CON", ArchiveProblem::DeviceName},
    {"NulWithExtension", "jdk-21/lib/nul.txt", ArchiveProblem::DeviceName},
    {"AuxFolder", "jdk-21/aux/x", ArchiveProblem::DeviceName},
    {"Com1", "jdk-21/com1.dll", ArchiveProblem::DeviceName},
    {"Lpt9", "jdk-21/LPT9", ArchiveProblem::DeviceName},
    {"DeviceWithBlank", "jdk-21/prn .txt", ArchiveProblem::DeviceName},
    {"TrailingDot", "jdk-21/bin.", ArchiveProblem::InvalidName},
    {"CurrentFolder", "jdk-21/./bin/java.exe", ArchiveProblem::InvalidName},
    {"EmptyPart", "jdk-21//java.exe", ArchiveProblem::InvalidName},
    {"Wildcard", "jdk-21/a*b", ArchiveProblem::InvalidName},
    {"ControlCharacter", "jdk-21/a\tb", ArchiveProblem::InvalidName},
};

std::string nameCaseName(const ::testing::TestParamInfo<NameCase>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Names, EntryNames, ::testing::ValuesIn(names), nameCaseName);

TEST(ZipArchive, ReadsTheCentralDirectory)
{
    ZipArchive archive;
    ASSERT_EQ(archive.open(fixture("good")), ArchiveProblem::None);
    std::vector<std::string> entryNames;
    for (const ZipEntry& entry : archive.entries()) entryNames.push_back(entry.name);
    // Entries come back in the archive's directory order, with folders ending in a slash. The
    // checks below rely on index 1 being bin/, 3 javac.exe and 5 modules.
    EXPECT_EQ(entryNames, (std::vector<std::string>{"jdk-21.0.9+10/", "jdk-21.0.9+10/bin/",
                                                    "jdk-21.0.9+10/bin/java.exe", "jdk-21.0.9+10/bin/javac.exe",
                                                    "jdk-21.0.9+10/release", "jdk-21.0.9+10/lib/modules",
                                                    "jdk-21.0.9+10/legal/LICENSE"}));
    EXPECT_TRUE(archive.entries()[1].directory);
    // Method codes follow the zip format, where 0 is stored and 8 is deflated. The size checked
    // below is the uncompressed size, equal to the 600000 bytes read back after unpacking.
    EXPECT_EQ(archive.entries()[3].method, 0) << "javac.exe is stored";
    EXPECT_EQ(archive.entries()[5].method, 8) << "modules is deflated";
    EXPECT_EQ(archive.entries()[5].size, 600000u);
}

TEST(ZipArchive, RefusesWhatIsNoZip)
{
    testsupport::TempFolder folder;
    // An HTML page saved under a .zip name must be refused when the archive is opened.
    ASSERT_TRUE(folder.writeFile(L"page.zip", "<!DOCTYPE html><html><body>portal</body></html>"));
    ZipArchive archive;
    EXPECT_EQ(archive.open(folder.path() + L"\\page.zip"), ArchiveProblem::NotAZip);
}

struct RefusedArchive {
    const char* kind;
    ArchiveProblem problem;
};

// The case's name alone: CTest names the test after what this prints.
void PrintTo(const RefusedArchive& row, std::ostream* out)
{
    *out << row.kind;
}

class RefusedArchives : public ::testing::TestWithParam<RefusedArchive> {};

TEST_P(RefusedArchives, WriteNothing)
{
    testsupport::TempFolder parent;
    Quiet observer;
    const ArchiveInstallResult result = installArchive(fixture(GetParam().kind), parent.path(), javaVersion, observer);
    EXPECT_EQ(result.problem, GetParam().problem);
    EXPECT_TRUE(result.home.empty());
    // The parent must stay empty: a refused archive leaves neither a target folder nor a temporary
    // unpacking folder behind, and no home is reported.
    EXPECT_EQ(folderContents(parent.path()), std::vector<std::wstring>()) << "no target, no unpacking folder";
}

// Each kind names a fixture zip and the problem it must raise. Even crc, whose fault lies in an
// entry's data, and bigsize, refused for disk space, must leave nothing behind.
const RefusedArchive refusedArchives[] = {
    {"dotdot", ArchiveProblem::DotDot},
    {"drive", ArchiveProblem::Drive},
    {"absolute", ArchiveProblem::AbsolutePath},
    {"colon", ArchiveProblem::Colon},
    {"device", ArchiveProblem::DeviceName},
    {"symlink", ArchiveProblem::SymbolicLink},
    {"twotops", ArchiveProblem::NotOneTopFolder},
    {"crc", ArchiveProblem::CrcMismatch},
    {"bigsize", ArchiveProblem::DiskSpace},
};

std::string archiveName(const ::testing::TestParamInfo<RefusedArchive>& row)
{
    return row.param.kind;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedArchives, ::testing::ValuesIn(refusedArchives), archiveName);

TEST(InstallArchive, UnpacksTheTopFolderIntoPlace)
{
    testsupport::TempFolder parent;
    Quiet observer;
    // The .jdks target does not exist yet, so the install must create it. The JDK goes to the
    // target plus the top folder, not into the target itself.
    const std::wstring target = parent.path() + L"\\.jdks";
    const ArchiveInstallResult result = installArchive(fixture("good"), target, javaVersion, observer);
    ASSERT_EQ(result.problem, ArchiveProblem::None);
    EXPECT_FALSE(result.alreadyInstalled);
    EXPECT_EQ(result.home, target + L"\\" + top);
    EXPECT_EQ(fileText(result.home + L"\\bin\\java.exe"), "MZ java stand-in");
    EXPECT_EQ(fileText(result.home + L"\\bin\\javac.exe"), "MZ javac stand-in");
    EXPECT_EQ(fileText(result.home + L"\\lib\\modules").size(), 600000u);
    EXPECT_EQ(releaseJavaVersion(result.home), "21.0.9");
    // Only the top folder may remain in the target, so any folder used while unpacking was
    // removed.
    EXPECT_EQ(folderContents(target), std::vector<std::wstring>{top}) << "the unpacking folder is gone";
    // The final progress report must reach the total.
    EXPECT_EQ(observer.lastDone, observer.lastTotal);
}

TEST(InstallArchive, TakesTheSameVersionAsInstalled)
{
    testsupport::TempFolder parent;
    Quiet observer;
    ASSERT_EQ(installArchive(fixture("good"), parent.path(), javaVersion, observer).problem, ArchiveProblem::None);
    // A marker added after the first install shows whether a second install of the same version
    // touches the existing folder.
    ASSERT_TRUE(parent.writeFile(std::wstring(top) + L"\\marker", "kept"));
    const ArchiveInstallResult again = installArchive(fixture("good"), parent.path(), javaVersion, observer);
    EXPECT_EQ(again.problem, ArchiveProblem::None);
    EXPECT_TRUE(again.alreadyInstalled);
    EXPECT_EQ(fileText(again.home + L"\\marker"), "kept") << "never overwritten";
}

TEST(InstallArchive, RefusesATargetHoldingSomethingElse)
{
    testsupport::TempFolder parent;
    // A release file naming 21.0.8 makes the existing top folder hold a different JDK. The install
    // must refuse, leave that file as it was and add nothing beside it.
    ASSERT_TRUE(parent.writeFile(std::wstring(top) + L"\\release", "JAVA_VERSION=\"21.0.8\"\n"));
    Quiet observer;
    const ArchiveInstallResult result = installArchive(fixture("good"), parent.path(), javaVersion, observer);
    EXPECT_EQ(result.problem, ArchiveProblem::TargetHoldsOther);
    EXPECT_EQ(fileText(parent.path() + L"\\" + top + L"\\release"), "JAVA_VERSION=\"21.0.8\"\n");
    EXPECT_EQ(folderContents(parent.path()), std::vector<std::wstring>{top});
}

TEST(InstallArchive, CancelLeavesNothing)
{
    testsupport::TempFolder parent;
    Quiet observer;
    // The third progress call requests cancellation, and everything written up to then must be
    // removed.
    observer.cancelAfter = 2;
    const ArchiveInstallResult result = installArchive(fixture("good"), parent.path(), javaVersion, observer);
    EXPECT_EQ(result.problem, ArchiveProblem::Cancelled);
    EXPECT_EQ(folderContents(parent.path()), std::vector<std::wstring>());
}

TEST(JavaVersion, IndexAndReleaseSpellings)
{
    EXPECT_TRUE(sameJavaVersion("21.0.9+10-LTS", "21.0.9"));
    EXPECT_TRUE(sameJavaVersion("17.0.2+8", "17.0.2"));
    EXPECT_TRUE(sameJavaVersion("1.8.0_452-b09", "1.8.0_452"));
    EXPECT_FALSE(sameJavaVersion("21.0.9+10-LTS", "21.0.8"));
    // 21.0.91 must not match 21.0.9, so the comparison is no plain prefix test. The index spelling
    // may carry a build suffix after "+" or "-", and an empty release version never matches.
    EXPECT_FALSE(sameJavaVersion("21.0.9+10-LTS", "21.0.91"));
    EXPECT_FALSE(sameJavaVersion("21.0.9+10-LTS", ""));
}

}  // namespace
