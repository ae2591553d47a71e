#pragma once
// --java-home and --jdk: the configuration the button makes, with --force
// answering the folder check, told in lines.

#include "CommandLine.h"
#include "CommandOutput.h"
#include "Configuration.h"
#include "ConfigureFlow.h"
#include "ConsoleCheck.h"
#include "JdkCheck.h"
#include "JdkDiscovery.h"
#include "PreviewConfiguration.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The folder check failed and --force was not given.
struct FolderRefusal {
    std::wstring folder;
    JdkFolderCheck check;
};

// The writes made, and what a new console will run when JAVA_HOME was written.
struct WrittenOutcome {
    ConfigurationOutcome outcome;
    std::optional<ConsoleJavaVerdict> verdict;
    EnvironmentScope scope = EnvironmentScope::machine;
};

// What a configuration came to. A run ends in at most one of the three:
// refused before the folder check, refused by it, or written (in whole, in
// part or not at all).
struct ConfiguredFolder {
    // What the folder check changed or let pass with a warning, before any of the three.
    std::vector<std::wstring> notices;
    std::optional<std::wstring> refusal;
    std::optional<FolderRefusal> folderRefusal;
    std::optional<WrittenOutcome> written;
    // --dry-run, past the checks: what the run would write, instead of `written`.
    std::optional<ConfigurationPreview> preview;
    int exitCode = 0;
};

// --jdk: what was found, the home chosen among it, and its configuration.
struct ConfiguredFoundJdk {
    // The feature version asked for, 0 for the newest.
    unsigned major = 0;
    std::vector<JavaHome> found;
    // Nothing when no home suits; then nothing is configured.
    std::optional<std::wstring> chosen;
    ConfiguredFolder configured;
};

ConfiguredFolder configureFolder(const std::wstring& folder, const CommandLineOptions& options);

// The command line's side of a configuration: `force` answers the folder
// check, it never elevates, and what the flow tells is kept in `result`.
std::unique_ptr<ConfigureConversation> commandLineConversation(ConfiguredFolder& result, bool force);
ConfiguredFoundJdk configureFoundJdk(const CommandLineOptions& options);

void writeText(CommandOutput& output, const ConfiguredFolder& configured);
void writeText(CommandOutput& output, const ConfiguredFoundJdk& configured);

// 7 when no home suits, else the configuration's own.
int exitCodeOf(const ConfiguredFoundJdk& configured);

int runConfigure(const CommandLineOptions& options);
int runConfigureFound(const CommandLineOptions& options);
