// Prints what the install library finds about the machine it runs on, one
// "name=value" line each (UTF-8), for install_wow64_test.py: the 32-bit
// process must see the native machine, the native Program Files and the
// policy values of the native registry view.

#include "InstallEnvironment.h"

#include <windows.h>

#include <string>

namespace {

void printLine(const char* name, const std::wstring& value)
{
    std::string line = std::string(name) + "=";
    const int length = WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), &bytes[0], length, nullptr,
                            nullptr);
    line += bytes + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::wstring machineFolder(const wchar_t* architecture)
{
    std::wstring folder;
    return SUCCEEDED(machineJdksFolder(architecture, folder)) ? folder : L"<failed>";
}

}  // namespace

int main()
{
    const InstallPolicy policy = readInstallPolicy();
    printLine("architecture", machineArchitecture());
    printLine("machine-x64", machineFolder(L"x64"));
    printLine("machine-aarch64", machineFolder(L"aarch64"));
    printLine("machine-x86", machineFolder(L"x86"));
    printLine("policy-index", policy.index);
    printLine("policy-mirror", policy.mirror);
    return 0;
}
