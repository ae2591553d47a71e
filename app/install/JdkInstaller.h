#pragma once
// app/install: getting a JDK onto a machine that has none.
//
// The library asks an index of JDK builds (the Adoptium API's v3 shape, or a
// lab's own server answering the same two paths) which package fits this
// machine, fetches it over WinHTTP from the sources it may use (a given
// mirror, the Tsinghua mirror, the index's own link; see DownloadSources.h),
// checks every delivery against the size and SHA-256 the index gives, and
// unpacks the zip into %USERPROFILE%\.jdks or the Program Files of the JDK's
// architecture, all or nothing. It writes no environment variable: the
// front ends hand the installed folder to the same configuration as a
// typed one.
//
//   JdkIndex         the index's JSON (no Windows types; fuzzed natively)
//   DownloadSources  which URLs, in which order, and which URLs at all
//   InstallEnvironment  policy values, the machine's architecture, target folders
//   HttpTransfer     WinHTTP from System32: redirects, resumption, stalls
//   PackageCheck     size, SHA-256 (CryptoAPI), HTML and empty bodies
//   ZipArchive       the central directory and raw inflate (zlib)
//   ArchiveInstall   refusing bad archives, unpacking beside the target, renaming
//   JdkInstaller     this file: the whole run, and the LTS list for a choice
//
// It uses only syshelper's general Win32 pieces; nothing of core, gui or cli.

#include "ArchiveInstall.h"
#include "DownloadSources.h"
#include "HttpTransfer.h"
#include "InstallEnvironment.h"
#include "PackageCheck.h"

#include <windows.h>

#include <string>
#include <vector>

enum class InstallScope { User, Machine };
enum class InstallStep { Index, Download, Verify, Unpack };

class InstallProgress : public ProgressObserver {
public:
    // `source` is the one being tried, for Download and Verify; null otherwise.
    virtual void onStep(InstallStep step, const DownloadSource* source) = 0;

protected:
    ~InstallProgress() = default;
};

struct InstallRequest {
    int major = 0;  // a feature version; 0 for the newest LTS ("lts")
    InstallScope scope = InstallScope::User;
    std::wstring mirrorOption;  // --mirror
    std::wstring indexOption;  // --index
    InstallPolicy policy;  // readInstallPolicy(), passed in so tests choose their own
    bool chineseUi = false;
    std::wstring architecture;  // empty: machineArchitecture()
    std::wstring downloadFolder;  // for <name>.part; empty: the user's temporary folder
    std::wstring targetParent;  // empty: userJdksFolder() or machineJdksFolder() by scope
    DWORD stallMilliseconds = defaultStallMilliseconds;
};

enum class InstallOutcome {
    Installed,
    AlreadyInstalled,  // the target folder held this very version
    RefusedUrl,  // the index or the mirror is neither https nor loopback http; nothing sent
    IndexUnavailable,
    NoBuild,  // no package for this architecture; majorsWithBuild names those that have one
    NoChecksum,  // the index gives no checksum: the package is refused unfetched
    NothingDelivered,
    NothingVerified,  // bytes came, none matched the index
    ArchiveRefused,  // see archiveProblem
    NeedsAdministrator,  // the machine target refused the write
    Cancelled,  // only the .part file stays, for a later resumption
};

struct SourceAttempt {
    DownloadSource source;
    DropReason reason = DropReason::None;
    HRESULT result = S_OK;
    DWORD httpStatus = 0;
};

struct InstallResult {
    InstallOutcome outcome = InstallOutcome::IndexUnavailable;
    HRESULT result = S_OK;
    std::wstring home;  // the installed JDK's folder
    int major = 0;
    std::string javaVersion;  // version.openjdk_version
    std::wstring architecture;
    std::wstring refusedUrl;
    std::vector<SourceAttempt> attempts;  // every source tried, in order, and why each was dropped
    ArchiveProblem archiveProblem = ArchiveProblem::None;
    std::vector<int> majorsWithBuild;

    // The command line's code: 0 installed; 1 a refused URL; 10 no source
    // delivered the package (the index included); 11 bytes came but none
    // verified (or could be: no checksum); 12 the archive could not be
    // installed; 2 the machine scope refused, as in a configuration. A
    // cancel happens only in the window and counts as 10.
    int exitCode() const;
};

InstallResult installJdk(const InstallRequest& request, InstallProgress& progress);

struct LtsRelease {
    int major = 0;
    uint64_t packageSize = 0;
    std::string javaVersion;
    bool recommended = false;  // the index's most recent LTS
};

// The LTS majors that have a package for `architecture`, newest first, with
// the size to download; one request for the list and one per major.
HRESULT fetchLtsReleases(const std::wstring& index, const std::wstring& architecture, DWORD stallMilliseconds,
                         std::vector<LtsRelease>& releases);
