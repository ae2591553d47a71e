#include "InstallEnvironment.h"

#include "SystemLibraries.h"
#include "Unique.h"

#include <shlobj.h>

namespace {

// A REG_SZ value, or empty when it is absent or of another type.
std::wstring readStringValue(HKEY key, const wchar_t* name)
{
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ) return {};
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value[0]), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    value.resize(bytes / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return value;
}

// Registry values of the native view: a 32-bit process on 64-bit Windows
// would otherwise read WOW6432Node.
std::wstring readNativeMachineValue(const wchar_t* keyName, const wchar_t* valueName)
{
    UniqueRegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.put()) != ERROR_SUCCESS)
        return {};
    return readStringValue(key.get(), valueName);
}

const wchar_t* architectureOfMachine(USHORT machine)
{
    switch (machine) {
    case IMAGE_FILE_MACHINE_AMD64: return L"x64";
    case IMAGE_FILE_MACHINE_ARM64: return L"aarch64";
    case IMAGE_FILE_MACHINE_I386: return L"x86";
    default: return L"";
    }
}

const wchar_t* architectureOfProcessor(WORD processor)
{
    switch (processor) {
    case PROCESSOR_ARCHITECTURE_AMD64: return L"x64";
    case PROCESSOR_ARCHITECTURE_ARM64: return L"aarch64";
    case PROCESSOR_ARCHITECTURE_INTEL: return L"x86";
    default: return L"";
    }
}

using IsWow64Process2Function = BOOL WINAPI(HANDLE, USHORT*, USHORT*);

}  // namespace

InstallPolicy readInstallPolicy()
{
    InstallPolicy policy;
    policy.index = readNativeMachineValue(installPolicyKey, L"Index");
    policy.mirror = readNativeMachineValue(installPolicyKey, L"Mirror");
    return policy;
}

std::wstring machineArchitecture()
{
    // Windows 10 1709 and later name the native machine, Arm included; on Arm,
    // GetNativeSystemInfo in an x86 process answers x86 or AMD64.
    const SystemLibrary kernel32(L"kernel32.dll");
    if (const auto isWow64Process2 = kernel32.function<IsWow64Process2Function>("IsWow64Process2")) {
        USHORT processMachine = 0;
        USHORT nativeMachine = 0;
        if (isWow64Process2(GetCurrentProcess(), &processMachine, &nativeMachine))
            return architectureOfMachine(nativeMachine);
    }
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    return architectureOfProcessor(system.wProcessorArchitecture);
}

HRESULT userJdksFolder(std::wstring& folder)
{
    wchar_t* profile = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DONT_VERIFY, nullptr, &profile);
    if (SUCCEEDED(result)) folder = std::wstring(profile) + L"\\.jdks";
    CoTaskMemFree(profile);
    return result;
}

HRESULT machineJdksFolder(const std::wstring& architecture, std::wstring& folder)
{
    // The shell's own record of both Program Files folders; a 32-bit process
    // asking SHGetKnownFolderPath for FOLDERID_ProgramFiles gets the x86 one.
    constexpr wchar_t currentVersion[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    std::wstring programFiles;
    if (architecture == L"x86") programFiles = readNativeMachineValue(currentVersion, L"ProgramFilesDir (x86)");
    if (programFiles.empty()) programFiles = readNativeMachineValue(currentVersion, L"ProgramFilesDir");
    if (programFiles.empty()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    folder = programFiles + L"\\Eclipse Adoptium";
    return S_OK;
}
