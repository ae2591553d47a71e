/*
 * Runs one JDK install from request to installed folder. The index and mirror come from the
 * command-line option or else the policy. Run asks the index for a package, downloads it from each
 * source in turn into one .part file, verifies it, and unpacks it. Installation holds the request,
 * the progress observer, one HttpClient and the InstallResult. Each step reports through finish,
 * which sets the outcome and HRESULT on result_, so an early return carries the outcome set last.
 * Index wraps the client and base URL so that an answer that does not parse becomes a failed
 * TransferOutcome. fetchLtsReleases reuses Index for the list offered before a choice.
 */
#include "JdkInstaller.h"

#include "FolderPaths.h"
#include "JdkIndex.h"
#include "NumberText.h"
#include "TextConversion.h"

#include <algorithm>
#include <vector>

namespace {

std::wstring utf16(const std::string& utf8)
{
    return toWide(utf8.data(), utf8.size(), CP_UTF8);
}

std::wstring releasesUrl(const std::wstring& index)
{
    return index + L"/v3/info/available_releases";
}

std::wstring assetsUrl(const std::wstring& index, int major, const std::wstring& architecture)
{
    // With major 21 and architecture x64 this yields
    // {index}/v3/assets/latest/21/hotspot?os=windows&architecture=x64&image_type=jdk&vendor=eclipse.
    return index + L"/v3/assets/latest/" + decimalText(static_cast<unsigned>(major)) +
           L"/hotspot?os=windows&architecture=" + architecture + L"&image_type=jdk&vendor=eclipse";
}

bool endsWithZip(const std::string& name)
{
    if (name.size() < 4) return false;
    // Only ASCII capitals are folded, so "JDK.ZIP" and "a.Zip" both match; a name shorter than
    // four characters never does.
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".zip";
}

// The zip of a JDK for `architecture`; the index may list an installer too.
bool pickPackage(const std::vector<JdkPackage>& packages, const std::wstring& architecture, JdkPackage& chosen)
{
    const std::string wanted = toText(architecture, CP_UTF8);
    for (const JdkPackage& package : packages) {
        // An absent image type or architecture counts as a match, since the request already asked
        // for both. The first zip in the index's order wins, so an installer listed before it is
        // skipped.
        const bool jdk = package.imageType.empty() || package.imageType == "jdk";
        const bool fits = package.architecture.empty() || package.architecture == wanted;
        if (jdk && fits && endsWithZip(package.name)) {
            chosen = package;
            return true;
        }
    }
    return false;
}

// The package name becomes a file name in the temporary folder: a plain one only.
bool isPlainFileName(const std::string& name)
{
    // The name is joined onto the download folder in partPathFor, so it must pass the archive's
    // entry-name check and hold no '/'.
    return entryNameProblem(name) == ArchiveProblem::None && name.find('/') == std::string::npos;
}

class Index {
public:
    Index(HttpClient& client, std::wstring base) : client_(client), base_(std::move(base)) {}

    TransferOutcome releases(AvailableReleases& releases)
    {
        std::string body;
        TransferOutcome outcome = client_.fetchText(releasesUrl(base_), body);
        // A transport failure is passed on unchanged; only a fetched body that does not parse
        // becomes a malformed outcome.
        if (outcome.succeeded() && !parseAvailableReleases(body, releases)) outcome = malformed(body);
        return outcome;
    }

    // An index that has no build of a major may answer 404 or an empty list.
    TransferOutcome package(int major, const std::wstring& architecture, JdkPackage& chosen, bool& found)
    {
        found = false;
        std::string body;
        TransferOutcome outcome = client_.fetchText(assetsUrl(base_, major, architecture), body);
        // A 404 returns a default-constructed outcome with found still false, rather than the HTTP
        // error.
        if (outcome.reason == DropReason::HttpStatus && outcome.httpStatus == HTTP_STATUS_NOT_FOUND) return {};
        std::vector<JdkPackage> packages;
        // An empty but valid list parses and leaves found false through pickPackage.
        if (outcome.succeeded() && !parseAssets(body, packages)) return malformed(body);
        if (outcome.succeeded()) found = pickPackage(packages, architecture, chosen);
        return outcome;
    }

    const std::wstring& base() const { return base_; }

private:
    // A captive portal answers the index's paths with its login page too.
    static TransferOutcome malformed(const std::string& body)
    {
        TransferOutcome outcome;
        // An HTML body records HtmlPage, anything else HttpStatus. Status 200 with
        // ERROR_INVALID_DATA shows that the server answered, but not with usable JSON.
        outcome.reason = looksLikeHtml(body) ? DropReason::HtmlPage : DropReason::HttpStatus;
        outcome.result = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
        outcome.httpStatus = HTTP_STATUS_OK;
        return outcome;
    }

    HttpClient& client_;
    std::wstring base_;
};

DropReason dropReasonOf(PackageVerdict verdict)
{
    // Every verdict not listed, a checksum mismatch included, records ChecksumMismatch.
    // fetchVerified calls this only after a verdict other than Verified.
    switch (verdict) {
    case PackageVerdict::EmptyBody: return DropReason::EmptyBody;
    case PackageVerdict::HtmlPage: return DropReason::HtmlPage;
    case PackageVerdict::SizeMismatch: return DropReason::SizeMismatch;
    case PackageVerdict::Unreadable: return DropReason::LocalFile;
    default: return DropReason::ChecksumMismatch;
    }
}

// The user's temporary folder, however long: a first call that finds the
// buffer too short says how long it must be.
HRESULT temporaryFolder(std::wstring& folder)
{
    std::vector<wchar_t> path(MAX_PATH + 1);
    DWORD length = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
    // When the buffer is too short, GetTempPathW returns the size it needs, counting the
    // terminator. Otherwise it returns the length without it. A 300-character path gives 301
    // first, then 300 after the resize.
    if (length > path.size()) {
        path.resize(length);
        length = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
    }
    if (length == 0) return HRESULT_FROM_WIN32(GetLastError());
    // Guards against the path growing between the two calls.
    if (length >= path.size()) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    // partPathFor adds its own backslash.
    folder = withoutTrailingSeparators(std::wstring(path.data(), length));
    return S_OK;
}

class Installation {
public:
    Installation(const InstallRequest& request, InstallProgress& progress)
        : request_(request), progress_(progress), client_(request.stallMilliseconds)
    {
    }

    InstallResult run()
    {
        // An option given on the command line beats the policy value. Both URLs are checked before
        // any request, so a refused one means nothing was sent.
        const std::wstring index = effectiveIndex(request_.indexOption, request_.policy.index);
        const std::wstring& mirror = request_.mirrorOption.empty() ? request_.policy.mirror : request_.mirrorOption;
        if (!isAllowedUrl(index)) return refused(index);
        if (!mirror.empty() && !isAllowedUrl(mirror)) return refused(mirror);
        // An empty request architecture means asking Windows.
        result_.architecture = request_.architecture.empty() ? machineArchitecture() : request_.architecture;
        result_.major = request_.major;

        Index indexServer(client_, index);
        progress_.onStep(InstallStep::Index, nullptr);
        JdkPackage package;
        // findPackage has already recorded why it failed.
        if (!findPackage(indexServer, package)) return result_;
        result_.javaVersion = package.openjdkVersion;
        // The package is refused before any byte is fetched, since there would be nothing to
        // verify against.
        if (package.checksum.empty()) return finish(InstallOutcome::NoChecksum, HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
        if (!isPlainFileName(package.name)) return indexFailed(index, HRESULT_FROM_WIN32(ERROR_INVALID_NAME));

        // Checked before the .part path and the download, so a rerun after an install costs only
        // the index requests.
        if (installedAlready(package)) return finish(InstallOutcome::AlreadyInstalled, S_OK);
        std::wstring partPath;
        const HRESULT placed = partPathFor(package, partPath);
        if (FAILED(placed)) return finish(InstallOutcome::NothingDelivered, placed);
        // fetchVerified sets the outcome itself on failure.
        if (!fetchVerified(package, partPath)) return result_;
        return unpack(package, partPath);
    }

private:
    // run returns a copy of the referenced result_, so the helpers can end with a return of
    // finish.
    InstallResult& finish(InstallOutcome outcome, HRESULT result)
    {
        result_.outcome = outcome;
        result_.result = result;
        return result_;
    }

    InstallResult& refused(const std::wstring& url)
    {
        result_.refusedUrl = url;
        return finish(InstallOutcome::RefusedUrl, E_ACCESSDENIED);
    }

    InstallResult& indexFailed(const std::wstring& index, const TransferOutcome& outcome)
    {
        // The index is recorded as a source attempt of kind Index, with its host and URL.
        result_.attempts.push_back({{SourceKind::Index, hostOf(index), index}, outcome.reason, outcome.result,
                                    outcome.httpStatus});
        return finish(InstallOutcome::IndexUnavailable, outcome.result);
    }

    // For failures that involve no transfer, such as an unusable package name; httpStatus keeps
    // its default.
    InstallResult& indexFailed(const std::wstring& index, HRESULT result)
    {
        TransferOutcome outcome;
        outcome.reason = DropReason::HttpStatus;
        outcome.result = result;
        return indexFailed(index, outcome);
    }

    bool findPackage(Index& index, JdkPackage& package)
    {
        AvailableReleases releases;
        // Major 0 asks for the newest LTS. The list is fetched only then and kept, so that
        // listMajorsWithBuild can reuse it.
        if (result_.major == 0) {
            const TransferOutcome listed = index.releases(releases);
            if (!listed.succeeded()) return indexFailed(index.base(), listed), false;
            result_.major = releases.mostRecentLts;
        }
        bool found = false;
        const TransferOutcome asked = index.package(result_.major, result_.architecture, package, found);
        if (!asked.succeeded()) return indexFailed(index.base(), asked), false;
        if (found) return true;
        // The outcome is NoBuild even if the listing below fails.
        listMajorsWithBuild(index, releases);
        finish(InstallOutcome::NoBuild, HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
        return false;
    }

    // Said when this machine's architecture has no build of the major asked for.
    void listMajorsWithBuild(Index& index, AvailableReleases& releases)
    {
        // The list is fetched here only if findPackage did not fetch it. If that fails,
        // majorsWithBuild stays empty.
        if (releases.ltsMajors.empty() && !index.releases(releases).succeeded()) return;
        // Reverse iterators sort descending: {8, 11, 17, 21} is tried as 21, 17, 11, 8, one
        // request per major. A failed request just leaves that major out.
        std::sort(releases.ltsMajors.rbegin(), releases.ltsMajors.rend());
        for (const int major : releases.ltsMajors) {
            JdkPackage package;
            bool found = false;
            if (index.package(major, result_.architecture, package, found).succeeded() && found)
                result_.majorsWithBuild.push_back(major);
        }
    }

    HRESULT partPathFor(const JdkPackage& package, std::wstring& path) const
    {
        std::wstring folder = request_.downloadFolder;
        if (folder.empty()) {
            const HRESULT found = temporaryFolder(folder);
            if (FAILED(found)) return found;
        }
        // The .part name depends only on the package name and folder, so a later run with the same
        // folder finds a part a cancel left behind.
        path = folder + L'\\' + utf16(package.name) + L".part";
        return S_OK;
    }

    // The options and policy values are passed separately, not merged, so downloadSources can make
    // its own choice of order.
    SourceChoice choiceFor(const JdkPackage& package) const
    {
        SourceChoice choice;
        choice.major = result_.major;
        choice.architecture = result_.architecture;
        choice.packageName = utf16(package.name);
        choice.link = utf16(package.link);
        choice.mirrorOption = request_.mirrorOption;
        choice.indexOption = request_.indexOption;
        choice.policyIndex = request_.policy.index;
        choice.policyMirror = request_.policy.mirror;
        choice.chineseUi = request_.chineseUi;
        return choice;
    }

    // Each source in turn until one delivers bytes that verify. A part cut
    // off by one source is resumed from the next, since the bytes are the
    // same file; bytes that fail verification are thrown away.
    bool fetchVerified(const JdkPackage& package, const std::wstring& partPath)
    {
        bool delivered = false;
        for (const DownloadSource& source : downloadSources(choiceFor(package))) {
            progress_.onStep(InstallStep::Download, &source);
            const TransferOutcome fetched = client_.download(source.url, partPath, package.size, progress_);
            // A cancel stops every source at once and keeps the .part file.
            if (fetched.reason == DropReason::Cancelled) return finish(InstallOutcome::Cancelled, E_ABORT), false;
            // A failed transfer leaves the part on disk, so the next source resumes it.
            if (!fetched.succeeded()) {
                result_.attempts.push_back({source, fetched.reason, fetched.result, fetched.httpStatus});
                continue;
            }
            delivered = true;
            progress_.onStep(InstallStep::Verify, &source);
            const PackageVerdict verdict = verifyPackage(partPath, package.size, package.checksum);
            if (verdict == PackageVerdict::Verified) return true;
            result_.attempts.push_back({source, dropReasonOf(verdict), HRESULT_FROM_WIN32(ERROR_INVALID_DATA),
                                        fetched.httpStatus});
            // Bytes that failed verification are removed, so the next source starts from zero.
            DeleteFileW(partPath.c_str());
        }
        // NothingVerified if any source delivered. Otherwise NothingDelivered with the last
        // attempt's HRESULT, or E_FAIL when no source was tried.
        if (delivered) return finish(InstallOutcome::NothingVerified, HRESULT_FROM_WIN32(ERROR_INVALID_DATA)), false;
        const HRESULT last = result_.attempts.empty() ? E_FAIL : result_.attempts.back().result;
        return finish(InstallOutcome::NothingDelivered, last), false;
    }

    HRESULT targetParent(std::wstring& parent) const
    {
        if (!request_.targetParent.empty()) {
            parent = request_.targetParent;
            return S_OK;
        }
        // Machine scope uses the JDK's architecture, not this process's, to pick the Program Files
        // folder.
        return request_.scope == InstallScope::User ? userJdksFolder(parent)
                                                    : machineJdksFolder(result_.architecture, parent);
    }

    // The index names the release, which is the archive's top folder at
    // Adoptium: a rerun after an install finds it without downloading again.
    // The archive's own top folder decides when the name does not match.
    bool installedAlready(const JdkPackage& package)
    {
        std::wstring parent;
        // An absent or unusable release name, or no target folder, just means a download. For
        // release "jdk-21.0.9+10" the home is <parent>\jdk-21.0.9+10, checked against
        // openjdkVersion.
        if (package.releaseName.empty() || !isPlainFileName(package.releaseName) || FAILED(targetParent(parent)))
            return false;
        const std::wstring home = parent + L'\\' + utf16(package.releaseName);
        if (!holdsJavaVersion(home, package.openjdkVersion)) return false;
        result_.home = home;
        return true;
    }

    InstallResult& unpack(const JdkPackage& package, const std::wstring& partPath)
    {
        progress_.onStep(InstallStep::Unpack, nullptr);
        std::wstring parent;
        const HRESULT located = targetParent(parent);
        // A target folder that cannot be found is reported as an archive refusal.
        if (FAILED(located)) return finish(InstallOutcome::ArchiveRefused, located);
        const ArchiveInstallResult installed = installArchive(partPath, parent, package.openjdkVersion, progress_);
        result_.archiveProblem = installed.problem;
        result_.home = installed.home;
        if (installed.problem == ArchiveProblem::Cancelled) return finish(InstallOutcome::Cancelled, E_ABORT);
        // Access denied on a write maps to exit code 2; any other archive problem is
        // ArchiveRefused.
        if (installed.problem == ArchiveProblem::WriteFailed && installed.result == E_ACCESSDENIED)
            return finish(InstallOutcome::NeedsAdministrator, installed.result);
        if (installed.problem != ArchiveProblem::None) return finish(InstallOutcome::ArchiveRefused, installed.result);
        // Only a successful install removes the download; on failure the part stays.
        DeleteFileW(partPath.c_str());
        // installArchive may itself find that version already in place under its archive's top
        // folder.
        return finish(installed.alreadyInstalled ? InstallOutcome::AlreadyInstalled : InstallOutcome::Installed, S_OK);
    }

    const InstallRequest& request_;
    InstallProgress& progress_;
    HttpClient client_;
    InstallResult result_;
};

}  // namespace

int InstallResult::exitCode() const
{
    // Every outcome not listed (IndexUnavailable, NoBuild, NothingDelivered, Cancelled) gives 10.
    switch (outcome) {
    case InstallOutcome::Installed:
    case InstallOutcome::AlreadyInstalled: return 0;
    case InstallOutcome::RefusedUrl: return 1;
    case InstallOutcome::NeedsAdministrator: return 2;
    case InstallOutcome::NoChecksum:
    case InstallOutcome::NothingVerified: return 11;
    case InstallOutcome::ArchiveRefused: return 12;
    default: return 10;
    }
}

InstallResult installJdk(const InstallRequest& request, InstallProgress& progress)
{
    return Installation(request, progress).run();
}

HRESULT fetchLtsReleases(const std::wstring& index, const std::wstring& architecture, DWORD stallMilliseconds,
                         std::vector<LtsRelease>& releases)
{
    releases.clear();
    // An empty policy is passed, so only the given index goes through effectiveIndex.
    const std::wstring base = effectiveIndex(index, std::wstring());
    if (!isAllowedUrl(base)) return E_ACCESSDENIED;
    HttpClient client(stallMilliseconds);
    Index server(client, base);
    AvailableReleases available;
    const TransferOutcome listed = server.releases(available);
    if (!listed.succeeded()) return listed.result;
    std::sort(available.ltsMajors.rbegin(), available.ltsMajors.rend());
    for (const int major : available.ltsMajors) {
        JdkPackage package;
        bool found = false;
        const TransferOutcome asked = server.package(major, architecture, package, found);
        // Unlike listMajorsWithBuild, one failed request ends the whole list, leaving releases
        // partly filled.
        if (!asked.succeeded()) return asked.result;
        if (!found) continue;
        releases.push_back({major, package.size, package.openjdkVersion, major == available.mostRecentLts});
    }
    return S_OK;
}
