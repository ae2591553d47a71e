// Stands in for zovrel-javaenv.exe beside the console companion: a window
// program, as the tool is, that tells what it was given. It writes to its
// standard output the name of the program that started it and its command
// line's tail between brackets, one line to its standard error, and ends
// with the exit code that its first argument names ("exit=42").

#include "Unique.h"

#include <windows.h>
#include <tlhelp32.h>

#include <string>

namespace {

std::string utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

void writeLine(DWORD standardHandle, const std::wstring& line)
{
    const std::string bytes = utf8(line + L"\r\n");
    DWORD written = 0;
    WriteFile(GetStdHandle(standardHandle), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring parentName()
{
    const UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return L"?";
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
    }
    std::wstring name = L"?";
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == parent) name = entry.szExeFile;
    }
    return name;
}

// The tail after the program name, as CommandLineToArgvW ends that name.
std::wstring commandLineTail()
{
    const std::wstring line = GetCommandLineW();
    size_t position = 0;
    if (!line.empty() && line[0] == L'"') {
        position = line.find(L'"', 1);
        position = position == std::wstring::npos ? line.size() : position + 1;
    }
    while (position < line.size() && line[position] != L' ' && line[position] != L'\t') ++position;
    return line.substr(position);
}

int requestedExitCode(const std::wstring& tail)
{
    const size_t start = tail.find(L"exit=");
    return start == std::wstring::npos ? 0 : _wtoi(tail.c_str() + start + 5);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring tail = commandLineTail();
    writeLine(STD_OUTPUT_HANDLE, L"parent=" + parentName());
    writeLine(STD_OUTPUT_HANDLE, L"tail=[" + tail + L"]");
    writeLine(STD_ERROR_HANDLE, L"standard error");
    return requestedExitCode(tail);
}
