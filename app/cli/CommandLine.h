#pragma once
// The command-line mode for unattended deployment (start-up scripts, Intune,
// SCCM, a lab administrator's batch file): the options, the exit codes and
// where the output goes.
//
//   zovrel-javaenv.exe --java-home <folder> [--user | --java-first] [--force] [--quiet]
//   zovrel-javaenv.exe --jdk <major>|newest [--user | --java-first] [--force] [--quiet]
//   zovrel-javaenv.exe --install <major>|lts [--user | --java-first] [--mirror BASE] [--index URL] [--quiet]
//   zovrel-javaenv.exe --list
//   zovrel-javaenv.exe --undo [--user] [--quiet]
//   (--dry-run with --java-home, --jdk and --undo: nothing written;
//    --json with all of them, --list and --show: one JSON document)
//   zovrel-javaenv.exe --show
//   zovrel-javaenv.exe --help
//   (--lang zh-CN|en with any of them, or alone for the window: the texts' language)

#include "OptionNames.h"
#include "Texts.h"

#include <optional>
#include <string>
#include <vector>

enum class CommandMode {
    // No argument at all: the window, as always.
    window,
    configure,
    // Configure the first eligible installed JDK of a version.
    configureFound,
    // Download a JDK, install it and configure it.
    install,
    list,
    undo,
    show,
    help,
    // An unknown option, a missing value or options that do not go together.
    usageError,
};

struct CommandLineOptions {
    CommandMode mode = CommandMode::window;
    std::wstring javaHome;
    // For configureFound: the feature version asked for, 0 for the newest;
    // for install, 0 for the index's newest LTS.
    unsigned jdkMajor = 0;
    // Configure even when the folder check fails.
    bool force = false;
    // Print nothing and show no box; only the exit code tells.
    bool quiet = false;
    // The current user's environment instead of the machine's; never elevates.
    bool user = false;
    // Put the Java entries before the first machine PATH entry that holds another java.
    bool javaFirst = false;
    // Decide as the run would, write nothing, and tell what it would write.
    bool dryRun = false;
    // One JSON document on the standard output instead of lines.
    bool json = false;
    // For install: the mirror and the index given, empty when not.
    std::wstring mirror;
    std::wstring index;
    // For usageError: the argument that was wrong.
    std::wstring offendingArgument;
};

// `arguments` without the program's own name.
CommandLineOptions parseCommandLine(const std::vector<std::wstring>& arguments);

// The language --lang names, wherever it stands: even a usage error in
// front of it is told in that language. Nothing when not given or not valid.
std::optional<TextLanguage> requestedLanguage(const std::vector<std::wstring>& arguments);

// This process's arguments as CommandLineToArgvW splits them, without the
// program's own name.
std::vector<std::wstring> processArguments();
