/*
 * Each conversion runs the Win32 call twice, first to size the result and then to fill it.
 * Explicit lengths mean no terminator is counted, so embedded NULs pass through.
 */
#include "TextConversion.h"

std::wstring toWide(const char* bytes, size_t count, UINT codePage)
{
    const int byteCount = static_cast<int>(count);
    // An empty input skips the call, which rejects a zero length, and gives the empty string
    // directly.
    const int unitCount = byteCount == 0 ? 0 : MultiByteToWideChar(codePage, 0, bytes, byteCount, nullptr, 0);
    if (unitCount <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(unitCount), L'\0');
    MultiByteToWideChar(codePage, 0, bytes, byteCount, &wide[0], unitCount);
    return wide;
}

std::wstring toWide(const std::string& bytes, UINT codePage)
{
    return toWide(bytes.data(), bytes.size(), codePage);
}

std::string toText(const wchar_t* units, size_t count, UINT codePage, DWORD flags)
{
    const int unitCount = static_cast<int>(count);
    const int byteCount =
        unitCount == 0 ? 0 : WideCharToMultiByte(codePage, flags, units, unitCount, nullptr, 0, nullptr, nullptr);
    if (byteCount <= 0) return std::string();
    std::string text(static_cast<size_t>(byteCount), '\0');
    WideCharToMultiByte(codePage, flags, units, unitCount, &text[0], byteCount, nullptr, nullptr);
    return text;
}

std::string toText(const std::wstring& wide, UINT codePage, DWORD flags)
{
    return toText(wide.data(), wide.size(), codePage, flags);
}
