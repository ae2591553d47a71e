#pragma once
// What a console opened after a configuration will run when the user types
// "java": the environment a newly started process of this user gets from the
// registry (not this process's own, inherited one), and the first java.exe on
// its PATH. The commonest complaint after "success" is that an installer's
// folder earlier on PATH, or a user-scope variable, still wins.

#include "StoredEnvironment.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// One value of an environment key as stored.
struct EnvironmentValue {
    std::wstring name;
    std::wstring data;
    bool expandable = false;  // REG_EXPAND_SZ
};

// The raw material of a new process's environment.
struct EnvironmentSources {
    // Variables Windows supplies outside the two environment keys (SystemRoot,
    // USERPROFILE, ProgramFiles...), which stored values may reference.
    std::vector<EnvironmentValue> base;
    std::vector<EnvironmentValue> machine;
    std::vector<EnvironmentValue> user;
};

enum class PathScope { machine, user };

struct ConsolePathEntry {
    std::wstring folder;  // as the new process sees it
    PathScope scope;
};

// Windows' order: machine REG_SZ values, machine REG_EXPAND_SZ values, then
// the user's in the same two passes, the user PATH appended to the machine
// one. A REG_EXPAND_SZ value sees only what earlier values defined, so a
// machine PATH entry "%JAVA_HOME%\bin" takes the machine JAVA_HOME even when
// the user scope has its own.
class NewProcessEnvironment {
public:
    explicit NewProcessEnvironment(const EnvironmentSources& sources);

    std::optional<std::wstring> variable(const std::wstring& name) const;
    const std::vector<ConsolePathEntry>& path() const { return path_; }

private:
    void apply(const std::vector<EnvironmentValue>& values, bool expandable, PathScope scope);
    void appendPath(const std::wstring& value, PathScope scope);
    std::wstring& slot(const std::wstring& name);

    // Name in upper case, then value. An environment holds a few dozen
    // variables, so a plain list serves as well as a map, with less code.
    std::vector<std::pair<std::wstring, std::wstring>> variables_;
    std::vector<ConsolePathEntry> path_;
};

// Replaces each %NAME% that `environment` defines; an undefined reference
// stays as written, as Windows leaves it.
std::wstring expandReferences(const std::wstring& text, const NewProcessEnvironment& environment);

enum class ConsoleJavaWinner {
    // java.exe in the machine JAVA_HOME's bin folder: the configuration works.
    javaHomeBin,
    // A machine PATH entry before ours holds a java program.
    earlierPathEntry,
    // The first java program is in a user PATH entry.
    userPathEntry,
    // No PATH entry holds one.
    none,
};

struct ConsoleJavaVerdict {
    ConsoleJavaWinner winner = ConsoleJavaWinner::none;
    // The PATH entry's folder whose program runs, and the program itself
    // (java.exe, or an earlier java.cmd or java.bat); empty for none.
    std::wstring folder;
    std::wstring file;
    // The user scope's own JAVA_HOME, when it differs from the machine's:
    // tools that read JAVA_HOME get it, whatever PATH finds.
    std::wstring userJavaHome;
    // PATH entries on network drives, which were not looked into.
    std::vector<std::wstring> skipped;
    // The scope whose JAVA_HOME the configuration wrote.
    EnvironmentScope scope = EnvironmentScope::machine;

    bool javaHomeWins() const { return winner == ConsoleJavaWinner::javaHomeBin; }
};

// The verdict for these sources, looking at the file system for java.exe.
// `scope` is the one the configuration wrote: for the machine scope the
// java.exe that must win is the machine JAVA_HOME's, for the user scope the
// one of the JAVA_HOME a new console sees.
ConsoleJavaVerdict judgeConsoleJava(const EnvironmentSources& sources,
                                    EnvironmentScope scope = EnvironmentScope::machine);

// The sources as they stand now: both environment keys, and the base
// variables from CreateEnvironmentBlock for this process's user.
EnvironmentSources readEnvironmentSources();

// judgeConsoleJava(readEnvironmentSources(), scope).
ConsoleJavaVerdict checkNewConsoleJava(EnvironmentScope scope = EnvironmentScope::machine);

// The same folder, whatever the case, a trailing backslash or "." and "..".
bool isSameFolder(const std::wstring& a, const std::wstring& b);

// Where a 32-bit process must look for what a 64-bit console finds in
// `folder`: System32 is redirected to SysWOW64 under WoW64, and Sysnative
// reaches the real one.
std::wstring folderToProbe(const std::wstring& folder, const std::wstring& windowsFolder, bool wow64);

// A UNC path or a folder on a mapped network drive.
bool isNetworkFolder(const std::wstring& folder);

// True when `folder` holds a program cmd would run for "java" in `console`
// (java plus one of its PATHEXT extensions). Network folders are not probed.
bool holdsJavaProgram(const std::wstring& folder, const NewProcessEnvironment& console);
