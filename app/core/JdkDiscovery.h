#pragma once
// Every JDK and JRE installed on the machine, found from where installers,
// IDEs and build tools put them and from what is configured already, without
// starting any java.exe: a registry read and a few folder listings cost less
// than starting one, and run no code from the folders found.

#include "JavaRelease.h"

#include <windows.h>

#include <string>
#include <vector>

// Which sources named a home; a home named by several has several bits.
namespace javasource {
inline constexpr unsigned registry = 1u << 0;
inline constexpr unsigned programFiles = 1u << 1;
inline constexpr unsigned perUserInstall = 1u << 2;
inline constexpr unsigned ideDownload = 1u << 3;
inline constexpr unsigned buildTool = 1u << 4;
inline constexpr unsigned scoop = 1u << 5;
inline constexpr unsigned machineJavaHome = 1u << 6;
inline constexpr unsigned userJavaHome = 1u << 7;
inline constexpr unsigned machinePath = 1u << 8;
inline constexpr unsigned userPath = 1u << 9;
}  // namespace javasource

enum class JavaKind { jdk, jre };

struct JavaHome {
    // As the first source named it: full, no trailing backslash.
    std::wstring folder;
    JavaKind kind = JavaKind::jre;
    JavaRelease release;
    unsigned sources = 0;
    // In this user's profile: other users cannot read it, so it is no
    // choice for the machine scope.
    bool perUser = false;
    // In another user's profile (named by a machine PATH entry, or by a
    // registry key whose path leads there): no choice for any scope here.
    bool otherProfile = false;
};

// A SOFTWARE key to look for the vendors' keys in, in one registry view.
struct RegistryRoot {
    HKEY hive;
    std::wstring software;
    // KEY_WOW64_64KEY or KEY_WOW64_32KEY.
    REGSAM view;
};

enum class FolderLayout {
    // Each folder one level below is a candidate home.
    homesBelow,
    // Scoop's apps folder: each <app>\current is a candidate home.
    scoopApps,
};

struct FolderRoot {
    std::wstring folder;
    FolderLayout layout;
    unsigned source;
};

// Where to look. The machine's own come from machineSources(); tests build
// their own over fixtures.
struct DiscoverySources {
    std::vector<RegistryRoot> registry;
    std::vector<FolderRoot> folders;
    // Expanded values as the registry environment holds them.
    std::wstring machineJavaHome;
    std::wstring userJavaHome;
    std::vector<std::wstring> machinePath;
    std::vector<std::wstring> userPath;
    // A home under one of these is per-user.
    std::vector<std::wstring> userFolders;
    // Every user profile on the machine and the folder that holds them: a
    // home under one of these, and not under `userFolders`, is another user's.
    std::vector<std::wstring> profileFolders;
    JavaArch nativeArch = JavaArch::unknown;
};

DiscoverySources machineSources();

// Each home once, newest version first, then the native architecture, then
// JDKs before JREs, then by folder.
std::vector<JavaHome> discoverJavaHomes(const DiscoverySources& sources);

// The first JDK that suits the scope (per-user homes suit only the user
// scope, another user's none) and, unless `major` is 0, has that feature
// version; nullptr if none.
const JavaHome* firstEligibleJdk(const std::vector<JavaHome>& homes, unsigned major, bool userScope);

// The Java homes exactly one level below `folder`, in the same order: for a
// picked folder such as C:\Program Files\Java that holds JDKs itself.
std::vector<JavaHome> javaHomesBelow(const std::wstring& folder, const DiscoverySources& sources);
