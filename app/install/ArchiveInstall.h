#pragma once
// A JDK zip unpacked into place: the whole archive is checked first, then
// unpacked into a new folder beside the target, which is renamed to the
// target only when every entry came out whole. A failure or a cancel
// removes that folder, so no half-installed JDK is ever left.

#include "ProgressObserver.h"
#include "ZipArchive.h"

#include <windows.h>

#include <string>

struct ArchiveInstallResult {
    ArchiveProblem problem = ArchiveProblem::None;
    HRESULT result = S_OK;  // of the Windows call that failed, if one did
    std::wstring home;  // <parent>\<the archive's top folder>
    bool alreadyInstalled = false;  // the target held this version already
};

// `javaVersion`: the version the index gives (openjdk_version, "21.0.9+10-LTS");
// an existing target whose release file names the same version is taken as installed.
ArchiveInstallResult installArchive(const std::wstring& zipPath, const std::wstring& parent,
                                    const std::string& javaVersion, ProgressObserver& observer);

// The problems that a look at the archive finds before anything is written:
// entry names, links, methods, one top folder (returned in `top`).
ArchiveProblem checkEntries(const ZipArchive& archive, std::wstring& top);

// Whether `home` exists and its release file names `javaVersion`.
bool holdsJavaVersion(const std::wstring& home, const std::string& javaVersion);

// JAVA_VERSION of a JDK's release file, without its quotes; empty when absent.
std::string releaseJavaVersion(const std::wstring& home);
// "21.0.9+10-LTS" and JAVA_VERSION="21.0.9" name the same release.
bool sameJavaVersion(const std::string& indexVersion, const std::string& releaseVersion);
