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
    const size_t close = text.find(L'%', open + 1);
    return close != std::wstring::npos && close > open + 1;
}

}  // namespace

bool isBlank(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), isBlankCharacter);
}

FolderInputProblem checkFolderInput(const std::wstring& text)
{
    if (isBlank(text)) return FolderInputProblem::blank;
    if (text.find_first_of(L";\"") != std::wstring::npos) return FolderInputProblem::separator;
    if (holdsReference(text)) return FolderInputProblem::reference;
    return FolderInputProblem::none;
}

// Blanks around an absolute folder are kept as typed: the folder check has
// warned about them, and the user chose to write them.
std::wstring absoluteFolderInput(const std::wstring& folder)
{
    const size_t start = std::min(folder.find_first_not_of(L" \t"), folder.size());
    return isAbsolutePath(folder.substr(start)) ? folder : absolutePath(folder);
}
