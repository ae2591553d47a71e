#pragma once
// What the machine itself says about an install: the lab's policy values,
// the processor Windows runs on, and where JDKs go.

#include <windows.h>

#include <string>

inline constexpr wchar_t installPolicyKey[] = L"Software\\Policies\\Zovrel\\JavaEnv";

// REG_SZ Index and Mirror under HKLM\Software\Policies\Zovrel\JavaEnv, read
// by both front ends; empty when not set. Options given on the command line win.
struct InstallPolicy {
    std::wstring index;
    std::wstring mirror;
};
InstallPolicy readInstallPolicy();

// The machine's own architecture as the index spells it (x64, x86, aarch64),
// asked of Windows: the tool is a 32-bit process, which on a 64-bit or Arm
// machine runs under WoW64. Empty for a processor the index has no name for.
std::wstring machineArchitecture();

// %USERPROFILE%\.jdks, where IDEs and the tool's discovery look.
HRESULT userJdksFolder(std::wstring& folder);
// <Program Files of the JDK's architecture>\Eclipse Adoptium: the 64-bit
// Program Files for x64 and aarch64, also from this 32-bit process.
HRESULT machineJdksFolder(const std::wstring& architecture, std::wstring& folder);
