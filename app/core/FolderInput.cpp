/*
 * Cleans and checks the folder text a user types or pastes before anything is written. Pasted text
 * loses its surrounding blanks, including no-break and full-width spaces, and one pair of quotes.
 * checkFolderInput then refuses blank text, separators and %NAME% references, in that order.
 */
#include "FolderInput.h"

#include "FolderPaths.h"

#include <algorithm>

namespace {

bool isBlankCharacter(wchar_t c)
{
    // U+3000 is the full-width space a Chinese input method types.
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' ||
           c == L'\u00A0' || c == L'\u3000';
}

bool holdsReference(const std::wstring& text)
{
    const size_t open = text.find(L'%');
    if (open == std::wstring::npos) return false;
    // Only a second '%' with at least one character between the two counts: a lone '%' or "%%" is
    // let through.
    const size_t close = text.find(L'%', open + 1);
    return close != std::wstring::npos && close > open + 1;
}

std::wstring trimmed(const std::wstring& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), isBlankCharacter);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlankCharacter).base();
    // Text made only of blanks yields an empty string.
    return first < last ? std::wstring(first, last) : std::wstring();
}

bool isDriveRoot(const std::wstring& folder)
{
    return folder.size() == 3 && folder[1] == L':' && folder[2] == L'\\';
}

}  // namespace

std::wstring pastedFolderInput(const std::wstring& text)
{
    const std::wstring clean = trimmed(text);
    const bool quoted = clean.size() >= 2 && clean.front() == L'"' && clean.back() == L'"';
    // The quotes are dropped only as a pair, and the inside is trimmed again: a pasted ` "C:\jdk "
    // ` gives C:\jdk.
    return quoted ? trimmed(clean.substr(1, clean.size() - 2)) : clean;
}

std::wstring withoutTrailingBackslash(const std::wstring& folder)
{
    if (folder.empty() || folder.back() != L'\\' || isDriveRoot(folder)) return folder;
    return folder.substr(0, folder.size() - 1);
}

bool isBlank(const std::wstring& text)
{
    // Empty text is blank as well, since there is nothing that fails the test.
    return std::all_of(text.begin(), text.end(), isBlankCharacter);
}

FolderInputProblem checkFolderInput(const std::wstring& text)
{
    if (isBlank(text)) return FolderInputProblem::blank;
    // Blank text is reported first, so an empty field never reaches the later checks.
    if (text.find_first_of(L";\"") != std::wstring::npos) return FolderInputProblem::separator;
    if (holdsReference(text)) return FolderInputProblem::reference;
    return FolderInputProblem::none;
}

std::wstring absoluteFolderInput(const std::wstring& folder)
{
    return isAbsolutePath(folder) ? folder : absolutePath(folder);
}
