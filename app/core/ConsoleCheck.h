#pragma once
// What a console opened after a configuration will run when the user types
// "java": the environment a newly started process of this user gets from the
// registry (not this process's own, inherited one), and the first java.exe on
// its PATH. The commonest complaint after "success" is that an installer's
// folder earlier on PATH, or a user-scope variable, still wins.

#include "NewProcessEnvironment.h"
#include "StoredEnvironment.h"

#include <optional>
#include <string>
#include <vector>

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
