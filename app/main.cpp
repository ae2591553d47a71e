// The process entry: start-up, the message loop and shutdown.

#include "CommandLine.h"
#include "CommandLineMode.h"
#include "FolderPaths.h"
#include "MainWindow.h"
#include "MessagePump.h"
#include "Texts.h"

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

namespace {

// OLE for the GUI thread from start-up to shutdown; the shell object calls
// and the folder dialog rely on it. A failure is not fatal to the window,
// but only a successful call (S_OK, or S_FALSE when already initialised) is
// balanced: uninitialising after a failure would take away a reference the
// session never had.
class OleSession {
public:
    OleSession() : result_(OleInitialize(nullptr)) {}
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;
    ~OleSession()
    {
        if (SUCCEEDED(result_)) OleUninitialize();
    }

private:
    HRESULT result_;
};

// The folder that holds the executable becomes the current directory. Cutting
// the wide path at its last backslash cannot mistake the second byte of a
// double-byte character for one, as a cut of the ANSI path could.
void enterExecutableFolder()
{
    const std::wstring path = ownExecutablePath();
    const size_t lastBackslash = path.rfind(L'\\');
    if (lastBackslash == std::wstring::npos) return;
    SetCurrentDirectoryW(path.substr(0, lastBackslash).c_str());
}

int runMessageLoop()
{
    MSG msg{};
    BOOL result;
    while ((result = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        processMessage(msg);
    }
    return result == 0 ? static_cast<int>(msg.wParam) : -1;
}

int runMainWindow(HINSTANCE instance)
{
    MainWindow window;
    if (!window.create(instance)) {
        MessageBoxW(nullptr, text(IDS_WINDOW_FAILED_TEXT).c_str(), text(IDS_WINDOW_FAILED_CAPTION).c_str(),
                    MB_OK | MB_ICONERROR);
        return -1;
    }
    return runMessageLoop();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // Before anything can load a DLL by name (the theme library, the shell's
    // helpers, image codecs): from System32 only, never from the folder the
    // executable was downloaded to.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    OleSession ole;
    // Any argument but --lang means a deployment script or an administrator
    // at a prompt: no window. The caller's current directory stays, so a folder
    // given relative to it is checked where the caller meant it.
    const std::vector<std::wstring> arguments = processArguments();
    useTextLanguage(requestedLanguage(arguments).value_or(userInterfaceLanguage()));
    const CommandLineOptions options = parseCommandLine(arguments);
    if (options.mode != CommandMode::window) return runCommandLine(options);
    enterExecutableFolder();
    return runMainWindow(instance);
}
