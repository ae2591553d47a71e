/*
 * Chooses one destination for the command's lines when a CommandOutput is built, and keeps it for
 * the object's lifetime. The constructor tries these in order: a console on the given standard
 * handle; a file, pipe or character device on that handle; the parent's console opened through
 * CONOUT$; and, for standard output only, a message box. With quiet, the destination stays
 * nowhere. writeLine and writeDocument write to the chosen destination, and finish shows whatever
 * was collected for the box.
 */
#include "CommandOutput.h"

#include "TextConversion.h"
#include "Texts.h"

namespace {

bool isUsable(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return isUsable(handle) && GetConsoleMode(handle, &mode);
}

bool isFileOrPipe(HANDLE handle)
{
    if (!isUsable(handle)) return false;
    const DWORD type = GetFileType(handle);
    // A character device that is not a console, such as NUL, counts as redirected and receives
    // UTF-8 bytes.
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

// Windows attaches a GUI program to no console; Wine already has it attached
// to its parent's and answers ERROR_ACCESS_DENIED.
bool attachToParentConsole()
{
    return AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED;
}

UniqueFile openConsoleOutput()
{
    return UniqueFile(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
}

}  // namespace

std::string toUtf8(const std::wstring& text)
{
    return toText(text, CP_UTF8);
}

CommandOutput::CommandOutput(bool quiet, DWORD standardHandle)
{
    if (quiet) return;
    const bool attached = attachToParentConsole();
    // A redirection made by the parent arrives as the standard output handle.
    const HANDLE standardOutput = GetStdHandle(standardHandle);
    if (isConsole(standardOutput)) {
        destination_ = Destination::console;
        handle_ = standardOutput;
    } else if (isFileOrPipe(standardOutput)) {
        destination_ = Destination::redirected;
        handle_ = standardOutput;
    } else if (attached && (ownConsole_ = openConsoleOutput())) {
        destination_ = Destination::console;
        handle_ = ownConsole_.get();
    } else if (standardHandle == STD_OUTPUT_HANDLE) {
        destination_ = Destination::messageBox;
    }
}

void CommandOutput::writeLine(const std::wstring& line)
{
    // CRLF is added here, so callers pass lines without endings. A console gets UTF-16 text; a
    // redirected handle gets the UTF-8 bytes.
    const std::wstring text = line + L"\r\n";
    DWORD written = 0;
    switch (destination_) {
    case Destination::console:
        WriteConsoleW(handle_, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
        break;
    case Destination::redirected: {
        const std::string bytes = toUtf8(text);
        WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        break;
    }
    case Destination::messageBox:
        collected_ += text;
        break;
    case Destination::nowhere:
        break;
    }
}

void CommandOutput::writeDocument(const std::string& utf8)
{
    // Outside redirection, the UTF-8 document is turned back into UTF-16 and passed to writeLine,
    // so a console shows it and a message box collects it.
    if (destination_ != Destination::redirected) return writeLine(toWide(utf8, CP_UTF8));
    const std::string bytes = utf8 + "\r\n";
    DWORD written = 0;
    WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void CommandOutput::finish(UINT icon)
{
    // If nothing was collected, as in a run that printed no line, no box appears.
    if (destination_ != Destination::messageBox || collected_.empty()) return;
    MessageBoxW(nullptr, collected_.c_str(), text(IDS_CONFIGURE_CAPTION).c_str(), MB_OK | MB_SETFOREGROUND | icon);
}
