// The whole run, index to installed folder, against jdk_server.py on
// 127.0.0.1 (its port in ZOVREL_JDK_SERVER_PORT; run_with_server.py starts
// it). Each case names its server switches in the path it asks, followed by
// "~" and the case's own name, which keeps its requests apart in the log.

#include "JdkInstaller.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace {

// End-to-end runs of installJdk against a local test server. The fixture fills an InstallRequest
// with fresh temp folders and a short stall time. install() points the index at /s/<token>, and
// optionally the mirror at /s/<token>/mirror, then runs with a Recorder that logs steps and
// download sources and can request cancellation. Tests check the outcome and exit code, the
// dropped attempts, the files left behind, and the server's request log fetched over HTTP. Across
// the tests, exit codes are 0 when installed or already installed, 10 for index or delivery
// failures, 11 when nothing verifies, 12 for a refused archive, and 1 for a refused URL.
constexpr wchar_t top[] = L"jdk-21.0.9+10";
// Used as request.stallMilliseconds, so a silent source is given up after 1.5 seconds. The
// cancel-on-silence test raises it to 30 seconds.
constexpr DWORD shortStall = 1500;

// Widens each byte by value, which is only right for ASCII text such as the port digits and tokens
// used here.
std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Empty when the port variable is unset. SetUp and the LTS tests assert on that before anything is
// sent.
std::wstring serverBase()
{
    const char* port = std::getenv("ZOVREL_JDK_SERVER_PORT");
    return port ? L"http://127.0.0.1:" + wide(port) : std::wstring();
}

// For example, token "ok~plain" gives the server base followed by "/s/ok~plain".
std::wstring indexFor(const std::string& token)
{
    return serverBase() + L"/s/" + wide(token);
}

// What the server was asked so far, as its JSON log.
std::string serverLog()
{
    // fetchText's status is not checked; callers only search the text that comes back.
    HttpClient client;
    std::string body;
    client.fetchText(serverBase() + L"/log", body);
    return body;
}

// Joins the high and low 32-bit halves. A file that cannot be read counts as size 0, so ASSERT_GT
// on the part file also fails when the file is missing.
uint64_t fileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Skips "." and "..". A folder that does not exist gives an empty list, so the cancel tests pass
// whether the .jdks folder was never made or was left empty.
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

// Cancels in one step after its first progress, or a while after the first
// download began, when the server may be silent.
class Recorder : public InstallProgress {
public:
    // Each step is logged and resets the per-step progress count. Only Download steps read the
    // source: each one adds a name, so sourceNames counts download attempts in order.
    void onStep(InstallStep step, const DownloadSource* source) override
    {
        steps.push_back(step);
        current = step;
        callsInStep = 0;
        if (step != InstallStep::Download) return;
        sourceNames.push_back(source->name);
        // The timer starts only at the first download, and the !cancelAt check keeps a later
        // source from pushing it back. With 500 ms, cancel is reported from 500 ms after the first
        // Download step.
        if (cancelAfterMilliseconds && !cancelAt) cancelAt = GetTickCount64() + cancelAfterMilliseconds;
    }
    // Counts progress calls in the current step; the byte counts themselves are not used.
    void onProgress(uint64_t, uint64_t, uint64_t) override { ++callsInStep; }
    // Cancels once the timer has passed, or when the current step is the one cancelIn names and
    // that step has reported progress at least once. Cancellation therefore lands mid-step, not at
    // the step's start.
    bool cancelRequested() const override
    {
        if (cancelAt && GetTickCount64() >= cancelAt) return true;
        return cancelIn && *cancelIn == current && callsInStep > 0;
    }

    std::vector<InstallStep> steps;
    std::vector<std::wstring> sourceNames;
    // Points at a step the test owns. Null means no step-based cancel.
    const InstallStep* cancelIn = nullptr;
    ULONGLONG cancelAfterMilliseconds = 0;
    // Zero means no timer has started; it stays zero while cancelAfterMilliseconds is zero.
    ULONGLONG cancelAt = 0;
    InstallStep current = InstallStep::Index;
    int callsInStep = 0;
};

class InstallJdk : public ::testing::Test {
protected:
    // targetParent is a .jdks folder that does not exist yet, so tests can check whether the
    // install created it.
    void SetUp() override
    {
        ASSERT_FALSE(serverBase().empty()) << "run through run_with_server.py";
        request.major = 21;
        request.architecture = L"x64";
        request.downloadFolder = downloads.path();
        request.targetParent = targets.path() + L"\\.jdks";
        request.stallMilliseconds = shortStall;
    }

    // request persists between calls in one test: a mirror set once stays set for later calls, and
    // each call replaces only the index.
    InstallResult install(const std::string& token, bool withMirror = false)
    {
        request.indexOption = indexFor(token);
        if (withMirror) request.mirrorOption = indexFor(token) + L"/mirror";
        return installJdk(request, recorder);
    }

    // The download goes to the package name plus ".part" inside downloadFolder, and this is what
    // the tests check for.
    std::wstring partFile() const
    {
        return downloads.path() + L"\\OpenJDK21U-jdk_x64_windows_hotspot_21.0.9_10.zip.part";
    }

    testsupport::TempFolder downloads{L"zovrel downloads"};
    testsupport::TempFolder targets{L"zovrel targets"};
    InstallRequest request;
    Recorder recorder;
};

// With an own index, only its link is tried, named after its host. A clean run reports no attempts
// and passes through Index, Download, Verify and Unpack in that order.
TEST_F(InstallJdk, FromTheIndexLinkIntoPlace)
{
    const InstallResult result = install("ok~plain");
    ASSERT_EQ(result.outcome, InstallOutcome::Installed);
    EXPECT_EQ(result.exitCode(), 0);
    EXPECT_EQ(result.home, request.targetParent + L"\\" + top);
    EXPECT_TRUE(testsupport::pathExists(result.home + L"\\bin\\java.exe"));
    EXPECT_TRUE(testsupport::pathExists(result.home + L"\\bin\\javac.exe"));
    EXPECT_EQ(releaseJavaVersion(result.home), "21.0.9");
    EXPECT_EQ(result.javaVersion, "21.0.9+10-LTS");
    EXPECT_TRUE(result.attempts.empty());
    EXPECT_FALSE(testsupport::pathExists(partFile())) << "the archive is removed after the install";
    EXPECT_EQ(recorder.steps, (std::vector<InstallStep>{InstallStep::Index, InstallStep::Download, InstallStep::Verify,
                                                        InstallStep::Unpack}));
    EXPECT_EQ(recorder.sourceNames, std::vector<std::wstring>{L"127.0.0.1"}) << "the lab's index: only its link";
}

// Major 0 asks for the index's most recent LTS, and result.major reports which major that turned
// out to be.
TEST_F(InstallJdk, LtsMeansTheIndexsMostRecent)
{
    request.major = 0;
    const InstallResult result = install("ok~lts");
    EXPECT_EQ(result.outcome, InstallOutcome::Installed);
    EXPECT_EQ(result.major, 21);
}

// Resumes the search one character after each hit, so overlapping matches are counted too.
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The same token on both runs shares one log. Exactly one upstream request shows that the second
// run did not download.
TEST_F(InstallJdk, ASecondRunFindsItInstalledWithoutDownloading)
{
    ASSERT_EQ(install("ok~twice").outcome, InstallOutcome::Installed);
    const InstallResult again = install("ok~twice");
    EXPECT_EQ(again.outcome, InstallOutcome::AlreadyInstalled);
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_EQ(again.home, request.targetParent + L"\\" + top);
    EXPECT_EQ(occurrences(serverLog(), "/s/ok~twice/upstream/"), 1u);
}

// A release file saying 21.0.8 sits where 21.0.9 would go. The install must refuse with
// TargetHoldsOther (exit 12) and leave that file as it was.
TEST_F(InstallJdk, AnInstalledFolderOfAnotherVersionIsNotOverwritten)
{
    ASSERT_TRUE(CreateDirectoryW(request.targetParent.c_str(), nullptr));
    const std::wstring home = request.targetParent + L"\\" + top;
    ASSERT_TRUE(CreateDirectoryW(home.c_str(), nullptr));
    const std::string release = "JAVA_VERSION=\"21.0.8\"\n";
    // CREATE_NEW would fail on an existing file. The folder was just created, so it succeeds here.
    const HANDLE file = CreateFileW((home + L"\\release").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, release.data(), static_cast<DWORD>(release.size()), &written, nullptr);
    CloseHandle(file);

    const InstallResult result = install("ok~other");
    EXPECT_EQ(result.outcome, InstallOutcome::ArchiveRefused);
    EXPECT_EQ(result.exitCode(), 12);
    EXPECT_EQ(result.archiveProblem, ArchiveProblem::TargetHoldsOther);
    EXPECT_EQ(releaseJavaVersion(home), "21.0.8");
}

// The drop a mirror case must cause, and the HTTP status recorded with it.
struct DroppedMirror {
    const char* token;
    DropReason reason;
    DWORD httpStatus;
};

// The case's name alone: CTest names the test after what this prints.
void PrintTo(const DroppedMirror& row, std::ostream* out)
{
    *out << row.token;
}

class MirrorDropped : public InstallJdk, public ::testing::WithParamInterface<DroppedMirror> {};

// The mirror is tried first and dropped; the index link then installs. One attempt (the mirror's)
// and two source names (mirror, then link) confirm that order.
TEST_P(MirrorDropped, TheIndexLinkDelivers)
{
    const InstallResult result = install(GetParam().token, true);
    ASSERT_EQ(result.outcome, InstallOutcome::Installed);
    ASSERT_EQ(result.attempts.size(), 1u);
    EXPECT_EQ(result.attempts[0].source.kind, SourceKind::GivenMirror);
    EXPECT_EQ(result.attempts[0].reason, GetParam().reason);
    EXPECT_EQ(result.attempts[0].httpStatus, GetParam().httpStatus);
    EXPECT_TRUE(testsupport::pathExists(result.home + L"\\bin\\java.exe"));
    EXPECT_EQ(recorder.sourceNames.size(), 2u);
}

// Status is recorded even on drops that are not status-based: 200 for an HTML page, an empty body
// or a stall, and 302 for a redirect to plain http, which is dropped as RefusedUrl.
const DroppedMirror droppedMirrors[] = {
    {"mirror404~drop", DropReason::HttpStatus, 404},
    {"mirrorhtml~drop", DropReason::HtmlPage, 200},
    {"mirrorempty~drop", DropReason::EmptyBody, 200},
    {"stall~drop", DropReason::Stalled, 200},
    {"redirecthttp~drop", DropReason::RefusedUrl, 302},
};

// Keeps the text before '~', for example "mirror404~drop" becomes "mirror404".
std::string mirrorName(const ::testing::TestParamInfo<DroppedMirror>& row)
{
    const std::string token = row.param.token;
    return token.substr(0, token.find('~'));
}

INSTANTIATE_TEST_SUITE_P(Switches, MirrorDropped, ::testing::ValuesIn(droppedMirrors), mirrorName);

// A followed redirect records no attempt. The mirror's request must appear in the log before the
// upstream one it was sent on to.
TEST_F(InstallJdk, FollowsARedirect)
{
    const InstallResult result = install("redirect~follow", true);
    EXPECT_EQ(result.outcome, InstallOutcome::Installed);
    EXPECT_TRUE(result.attempts.empty());
    const std::string log = serverLog();
    const size_t mirror = log.find("/s/redirect~follow/mirror/21/jdk/x64/windows/");
    const size_t upstream = log.find("/s/redirect~follow/upstream/");
    ASSERT_NE(mirror, std::string::npos);
    ASSERT_NE(upstream, std::string::npos);
    EXPECT_LT(mirror, upstream);
}

// The first run breaks off with NetworkFailure and keeps a non-empty part. The second must ask
// from that size onward; for example, 1000 bytes kept gives "bytes=1000-".
TEST_F(InstallJdk, ACutBodyIsResumedWithARange)
{
    const InstallResult first = install("cut~resume");
    ASSERT_EQ(first.outcome, InstallOutcome::NothingDelivered);
    EXPECT_EQ(first.exitCode(), 10);
    ASSERT_EQ(first.attempts.size(), 1u);
    EXPECT_EQ(first.attempts[0].reason, DropReason::NetworkFailure);
    const uint64_t kept = fileSize(partFile());
    ASSERT_GT(kept, 0u) << "the part stays for the next run";

    const InstallResult second = install("cut~resume");
    EXPECT_EQ(second.outcome, InstallOutcome::Installed);
    EXPECT_NE(serverLog().find("\"range\": \"bytes=" + std::to_string(kept) + "-\""), std::string::npos);
    EXPECT_TRUE(testsupport::pathExists(second.home + L"\\release"));
}

// The part from the first run makes the second run ask the mirror with a Range. The install must
// still succeed with no dropped attempt and give the right version, which shows the part was
// started over from the full reply.
TEST_F(InstallJdk, APartIsStartedOverWhenTheServerIgnoresTheRange)
{
    ASSERT_EQ(install("cut~restart").outcome, InstallOutcome::NothingDelivered);
    ASSERT_GT(fileSize(partFile()), 0u);
    // The stand-in's mirror answers every request with the whole file and 200.
    const InstallResult second = install("cut~restart", true);
    EXPECT_EQ(second.outcome, InstallOutcome::Installed);
    EXPECT_TRUE(second.attempts.empty());
    const std::string log = serverLog();
    const size_t mirror = log.find("/s/cut~restart/mirror/");
    ASSERT_NE(mirror, std::string::npos);
    // Cuts the log from the mirror's entry to its first '}', so the Range check sees only that
    // request.
    const std::string entry = log.substr(mirror, log.find('}', mirror) - mirror);
    EXPECT_NE(entry.find("\"range\": \"bytes="), std::string::npos) << "the mirror was asked with a Range";
    EXPECT_EQ(releaseJavaVersion(second.home), "21.0.9");
}

// A failing case: the switches, whether a mirror is added, the expected outcome and exit code, and
// the drop reasons in attempt order.
struct Failure {
    const char* token;
    bool withMirror;
    InstallOutcome outcome;
    int exitCode;
    std::vector<DropReason> reasons;
};

// The case's name alone: CTest names the test after what this prints.
void PrintTo(const Failure& row, std::ostream* out)
{
    *out << row.token;
}

class Failing : public InstallJdk, public ::testing::WithParamInterface<Failure> {};

// Whatever the failure, the .jdks folder itself must not exist afterwards.
TEST_P(Failing, SaysWhyAndWritesNoJdk)
{
    const Failure& row = GetParam();
    const InstallResult result = install(row.token, row.withMirror);
    EXPECT_EQ(result.outcome, row.outcome);
    EXPECT_EQ(result.exitCode(), row.exitCode);
    std::vector<DropReason> reasons;
    for (const SourceAttempt& attempt : result.attempts) reasons.push_back(attempt.reason);
    EXPECT_EQ(reasons, row.reasons);
    EXPECT_FALSE(testsupport::pathExists(request.targetParent)) << "not even the .jdks folder is made";
}

// Two HTTP failures give NothingDelivered (10). An HTML page from the mirror plus an upstream 500
// gives NothingVerified (11). A checksum mismatch from both sources also gives 11. No checksum or
// no build ends before any attempt. Each archive-content case is refused with 12 and no attempts.
const Failure failures[] = {
    {"badsum~fail", true, InstallOutcome::NothingVerified, 11, {DropReason::ChecksumMismatch, DropReason::ChecksumMismatch}},
    {"nosum~fail", true, InstallOutcome::NoChecksum, 11, {}},
    {"upstream500~fail", false, InstallOutcome::NothingDelivered, 10, {DropReason::HttpStatus}},
    {"mirror404+upstream500~fail", true, InstallOutcome::NothingDelivered, 10, {DropReason::HttpStatus, DropReason::HttpStatus}},
    {"mirrorhtml+upstream500~fail", true, InstallOutcome::NothingVerified, 11, {DropReason::HtmlPage, DropReason::HttpStatus}},
    {"nobuild~fail", false, InstallOutcome::NoBuild, 10, {}},
    {"dotdot~fail", false, InstallOutcome::ArchiveRefused, 12, {}},
    {"drive~fail", false, InstallOutcome::ArchiveRefused, 12, {}},
    {"colon~fail", false, InstallOutcome::ArchiveRefused, 12, {}},
    {"crc~fail", false, InstallOutcome::ArchiveRefused, 12, {}},
    {"bigsize~fail", false, InstallOutcome::ArchiveRefused, 12, {}},
};

// gtest names allow only letters, digits and underscores, so '+' becomes '_'. For example,
// "mirror404+upstream500~fail" with a mirror gives "mirror404_upstream500_withMirror".
std::string failureName(const ::testing::TestParamInfo<Failure>& row)
{
    std::string name = row.param.token;
    name = name.substr(0, name.find('~'));
    for (char& c : name) {
        if (c == '+') c = '_';
    }
    return name + (row.param.withMirror ? "_withMirror" : "");
}

INSTANTIATE_TEST_SUITE_P(Switches, Failing, ::testing::ValuesIn(failures), failureName);

// Without a checksum the assets query is made, but neither the mirror nor upstream is asked for
// the file.
TEST_F(InstallJdk, NoChecksumMeansNothingIsFetched)
{
    ASSERT_EQ(install("nosum~unfetched", true).outcome, InstallOutcome::NoChecksum);
    const std::string log = serverLog();
    EXPECT_NE(log.find("/s/nosum~unfetched/v3/assets/latest/21/hotspot"), std::string::npos);
    EXPECT_EQ(log.find("/s/nosum~unfetched/mirror/"), std::string::npos);
    EXPECT_EQ(log.find("/s/nosum~unfetched/upstream/"), std::string::npos);
}

// An HTML answer from the index itself is recorded as an Index attempt dropped with HtmlPage, and
// the outcome is IndexUnavailable.
TEST_F(InstallJdk, AnIndexAnsweringWithAWebPageIsNamedSo)
{
    const InstallResult result = install("indexhtml~portal");
    EXPECT_EQ(result.outcome, InstallOutcome::IndexUnavailable);
    EXPECT_EQ(result.exitCode(), 10);
    ASSERT_EQ(result.attempts.size(), 1u);
    EXPECT_EQ(result.attempts[0].source.kind, SourceKind::Index);
    EXPECT_EQ(result.attempts[0].reason, DropReason::HtmlPage);
}

TEST_F(InstallJdk, NoBuildNamesTheMajorsThatHaveOne)
{
    const InstallResult result = install("nobuild~majors");
    EXPECT_EQ(result.outcome, InstallOutcome::NoBuild);
    EXPECT_EQ(result.majorsWithBuild, std::vector<int>{17});
}

TEST_F(InstallJdk, ARefusedArchiveNamesItsProblemAndKeepsIt)
{
    // The verified archive stays: after the cause is fixed (space freed, the
    // folder moved away), the next run needs no download.
    for (const auto& [token, problem] : {std::pair<std::string, ArchiveProblem>{"crc~problem", ArchiveProblem::CrcMismatch},
                                         {"bigsize~problem", ArchiveProblem::DiskSpace},
                                         {"colon~problem", ArchiveProblem::Colon}}) {
        // Each refusal names its own problem and leaves the verified part in place; the next line
        // deletes it so the next token downloads afresh.
        EXPECT_EQ(install(token).archiveProblem, problem) << token;
        EXPECT_TRUE(testsupport::pathExists(partFile())) << token;
        // The stand-in serves each refused kind under the same file name.
        DeleteFileW(partFile().c_str());
    }
}

// Recorder is not reset between the two runs here. The second half therefore proves the refusal by
// the token's absence from the server log, not by the steps.
TEST_F(InstallJdk, PlainHttpToAnotherHostIsRefusedBeforeAnythingIsSent)
{
    request.indexOption = L"http://index.example.com";
    InstallResult result = installJdk(request, recorder);
    EXPECT_EQ(result.outcome, InstallOutcome::RefusedUrl);
    EXPECT_EQ(result.exitCode(), 1);
    EXPECT_EQ(result.refusedUrl, L"http://index.example.com");
    EXPECT_TRUE(recorder.steps.empty());

    // A plain-http mirror elsewhere: not even the (loopback) index is asked.
    request.indexOption = indexFor("ok~refusedmirror");
    request.mirrorOption = L"http://mirror.example.com/adoptium";
    result = installJdk(request, recorder);
    EXPECT_EQ(result.exitCode(), 1);
    EXPECT_EQ(serverLog().find("ok~refusedmirror"), std::string::npos);
}

// A cancel mid-download keeps the part and leaves no JDK folder.
TEST_F(InstallJdk, CancelWhileDownloadingKeepsOnlyThePart)
{
    const InstallStep downloading = InstallStep::Download;
    recorder.cancelIn = &downloading;
    const InstallResult result = install("ok~canceldownload");
    EXPECT_EQ(result.outcome, InstallOutcome::Cancelled);
    EXPECT_TRUE(testsupport::pathExists(partFile()));
    EXPECT_EQ(folderContents(request.targetParent), std::vector<std::wstring>());
}

// A cancel mid-unpack also keeps the verified part, and leaves nothing under the target parent.
TEST_F(InstallJdk, CancelWhileUnpackingLeavesNoJdkFolder)
{
    const InstallStep unpacking = InstallStep::Unpack;
    recorder.cancelIn = &unpacking;
    const InstallResult result = install("ok~cancelunpack");
    EXPECT_EQ(result.outcome, InstallOutcome::Cancelled);
    EXPECT_TRUE(testsupport::pathExists(partFile())) << "verified bytes stay for the next try";
    EXPECT_EQ(folderContents(request.targetParent), std::vector<std::wstring>());
}

// The stall limit is 30 seconds, while cancel comes 500 ms after the first download starts.
// Finishing within 10 seconds shows that cancel reaches a read that is waiting, and a single
// source name shows no fallback source was tried.
TEST_F(InstallJdk, CancelReachesADownloadWaitingOnASilentServer)
{
    request.stallMilliseconds = 30000;
    recorder.cancelAfterMilliseconds = 500;
    const ULONGLONG started = GetTickCount64();
    const InstallResult result = install("stall~cancel", true);
    EXPECT_EQ(result.outcome, InstallOutcome::Cancelled);
    EXPECT_LT(GetTickCount64() - started, 10000u) << "well before the 30-second stall time";
    EXPECT_EQ(recorder.sourceNames.size(), 1u) << "no other source after a cancel";
    EXPECT_EQ(folderContents(request.targetParent), std::vector<std::wstring>());
}

// Majors come newest first, and only the first is recommended. Size and version come from that
// major's package.
TEST(FetchLtsReleases, NewestFirstWithSizes)
{
    // No fixture here, so the test checks the server port itself.
    ASSERT_FALSE(serverBase().empty()) << "run through run_with_server.py";
    std::vector<LtsRelease> releases;
    ASSERT_EQ(fetchLtsReleases(indexFor("ok~lts-list"), L"x64", shortStall, releases), S_OK);
    std::vector<int> majors;
    for (const LtsRelease& release : releases) majors.push_back(release.major);
    EXPECT_EQ(majors, (std::vector<int>{21, 17, 11, 8}));
    ASSERT_FALSE(releases.empty());
    EXPECT_TRUE(releases[0].recommended);
    EXPECT_FALSE(releases[1].recommended);
    EXPECT_GT(releases[0].packageSize, 100000u);
    EXPECT_EQ(releases[0].javaVersion, "21.0.9+10-LTS");
}

// Majors without a build are left out, so only 17 is listed, and it is not marked recommended.
TEST(FetchLtsReleases, OnlyMajorsWithABuild)
{
    std::vector<LtsRelease> releases;
    ASSERT_EQ(fetchLtsReleases(indexFor("nobuild~lts-list"), L"x64", shortStall, releases), S_OK);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].major, 17);
    EXPECT_FALSE(releases[0].recommended);
}

}  // namespace
