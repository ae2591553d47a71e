#pragma once
// --install: a JDK downloaded, checked and unpacked by the install library,
// then configured like a typed folder, told in lines. Progress goes to the
// error stream while it happens, so the report on the output stays the
// same lines a script reads after a configuration.

#include "CommandLine.h"
#include "CommandOutput.h"
#include "ConfigureCommand.h"
#include "InstallFlow.h"

// Download and unpack progress as lines, at most one per tenth of each;
// nowhere when quiet or when there is no error stream.
class ProgressLines final : public InstallProgress {
public:
    explicit ProgressLines(bool quiet) : output_(quiet, STD_ERROR_HANDLE) {}

    void onStep(InstallStep step, const DownloadSource* source) override;
    void onProgress(uint64_t done, uint64_t total, uint64_t bytesPerSecond) override;
    bool cancelRequested() const override { return false; }

private:
    CommandOutput output_;
    InstallStep step_ = InstallStep::Index;
    uint64_t tenthsShown_ = 0;
};

struct InstalledJdk {
    // The version asked for, 0 for the newest LTS.
    unsigned major = 0;
    InstallAndConfigure run;
    // What the configuration told, when it ran.
    ConfiguredFolder configured;
};

InstalledJdk installAndConfigureJdk(const CommandLineOptions& options, InstallProgress& progress);

void writeText(CommandOutput& output, const InstalledJdk& installed);

int runInstall(const CommandLineOptions& options);
