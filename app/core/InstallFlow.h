#pragma once
// --install: a JDK fetched by the install library, then configured on the
// very road a typed folder takes (runConfiguration), so its checks, plan,
// read-back, verdict and undo record are the same.

#include "ConfigureFlow.h"
#include "JdkInstaller.h"

struct InstallAndConfigure {
    InstallResult installed;
    // False when no folder came to configure; then the install's code stands.
    bool configured = false;
    int exitCode = 0;
};

// The request the command line makes: the lab's policy read here, the
// built-in mirror's order taken from the user's UI language.
InstallRequest installRequestFor(int major, bool user, const std::wstring& mirrorOption,
                                 const std::wstring& indexOption);

// Installs, and configures `configuration.scope` with the folder installed
// (or found installed already). The exit code is the install's (1, 2, 10,
// 11, 12) when it failed, else the configuration's.
InstallAndConfigure installAndConfigure(const InstallRequest& request, InstallProgress& progress,
                                        ConfigurationRequest configuration, ConfigureConversation& conversation);

// What both front ends say of an install, in the texts' language: a source
// by its name (the built-in mirror by the name people know it by), why a
// source was dropped, what was wrong with a refused archive.
std::wstring sourceName(const DownloadSource& source);
std::wstring dropReasonText(const SourceAttempt& attempt);
std::wstring archiveProblemText(const InstallResult& result);
