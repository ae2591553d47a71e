#pragma once
// The exit codes of the command line, which the window's elevated instance
// answers with too. Scripts and deployment tools read them: a code never
// changes its meaning, and new ones take new numbers.

// Decided in this order: the first that applies is returned.
namespace exitcode {
inline constexpr int allWritten = 0;
inline constexpr int usageOrInput = 1;
// --jdk found no JDK of the version asked for. Nothing written.
inline constexpr int noMatchingJdk = 7;
// --install: no source delivered the package (nor the index its answer).
inline constexpr int nothingDelivered = 10;
// --install: bytes came, but none matched the index's size and checksum.
inline constexpr int nothingVerified = 11;
// --install: the archive could not be installed (refused content, too
// little disk space, a target folder holding something else).
inline constexpr int archiveNotInstalled = 12;
inline constexpr int folderCheckFailed = 5;
inline constexpr int shellUnavailable = 3;
// The machine PATH, or its expansion in a new console, would pass 32,767 characters.
inline constexpr int pathTooLong = 8;
inline constexpr int nothingWritten = 2;
inline constexpr int partlyWritten = 4;
// Everything written, but a new console would run another java, or none.
inline constexpr int otherJavaRuns = 6;
// --undo found no record of a configuration to take back.
inline constexpr int nothingToUndo = 9;
// --undo found a record unfit to act on (another variable, a value that is
// not a string or too long, another scope): nothing written.
inline constexpr int undoRecordInvalid = 14;
// --dry-run: the run without it would write something. Nothing written.
inline constexpr int wouldWrite = 13;
}  // namespace exitcode
