#pragma once
// The download and install of a JDK with its progress in a task dialog: the
// install runs on a worker thread, and the dialog's timer shows what the
// worker last told (the source, megabytes done and total, the speed; then
// verifying and unpacking as their own steps). Cancel asks the worker to
// stop, which it does between two reads, and the dialog closes when it has.

#include "InstallFlow.h"

#include <cstdint>
#include <optional>
#include <string>

// What the worker last told.
struct ProgressSnapshot {
    InstallStep step = InstallStep::Index;
    std::wstring source;  // the source's name, while downloading and verifying
    uint64_t done = 0;
    uint64_t total = 0;
    uint64_t bytesPerSecond = 0;  // the last speed measured while downloading
};

// What the dialog shows of a snapshot.
struct ProgressView {
    std::wstring instruction;
    std::wstring content;
    int permille = 0;  // the bar's position, 0 to 1000
};

ProgressView progressView(const ProgressSnapshot& snapshot, int major);

// Megabytes with one decimal, rounded up so that a started download never shows 0.0.
std::wstring megabytesText(uint64_t bytes);

// The install's result, or nothing when the dialog could not be shown
// (no common controls 6); then nothing was fetched.
std::optional<InstallResult> installWithProgress(const InstallRequest& request);
