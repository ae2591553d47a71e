// A DLL that stands for a planted one: whatever name it is copied under, a
// process that loads it leaves "<its own path>.loaded" behind, so a test can
// tell afterwards that the process ran code from that file.

#include <windows.h>

#include <string>

namespace {

void leaveMark(HINSTANCE self)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return;
    const std::wstring mark = std::wstring(path, length) + L".loaded";
    const HANDLE file = CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) leaveMark(self);
    return TRUE;
}
