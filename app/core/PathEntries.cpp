/*
 * Splits a PATH value on ';' and compares entries by the folder they name, ignoring surrounding
 * blanks and quotes, letter case and one trailing backslash. It also builds new PATH values that
 * hold the two Java entries. splitPathEntries feeds containsPathEntry, which missingJavaEntries
 * asks about each Java entry in turn. withJavaEntries appends only what is missing.
 * withJavaEntriesBefore drops every copy of either Java entry and puts both back just before the
 * first remaining entry the caller's predicate flags.
 */
#include "PathEntries.h"

#include "TextCompare.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool isBlankOrQuote(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'"';
}

// Strips at most one backslash, so "C:\a\\" becomes "C:\a\" and still differs from "C:\a".
std::wstring withoutOneTrailingBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

}  // namespace

std::vector<std::wstring> splitPathEntries(const std::wstring& pathValue)
{
    std::vector<std::wstring> entries;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = pathValue.find(L';', start);
        // When no ';' is left, end is npos and the count wraps, but substr clamps it, so the last
        // piece runs to the end: "a;;b" gives "a", "", "b", and "" gives one empty entry.
        entries.push_back(pathValue.substr(start, end - start));
        if (end == std::wstring::npos) return entries;
        start = end + 1;
    }
}

std::wstring pathEntryFolder(const std::wstring& entry)
{
    const auto first = std::find_if_not(entry.begin(), entry.end(), isBlankOrQuote);
    // base() turns the reverse hit into an iterator just past the last kept character; for an
    // all-blank entry first reaches end while last stays at begin, so the test below yields an
    // empty folder.
    const auto last = std::find_if_not(entry.rbegin(), entry.rend(), isBlankOrQuote).base();
    return first < last ? std::wstring(first, last) : std::wstring();
}

bool samePathEntry(const std::wstring& a, const std::wstring& b)
{
    const std::wstring left = withoutOneTrailingBackslash(pathEntryFolder(a));
    const std::wstring right = withoutOneTrailingBackslash(pathEntryFolder(b));
    return equalIgnoringCase(left, right);
}

bool containsPathEntry(const std::wstring& pathValue, const std::wstring& entry)
{
    const std::vector<std::wstring> entries = splitPathEntries(pathValue);
    return std::any_of(entries.begin(), entries.end(),
                       [&entry](const std::wstring& present) { return samePathEntry(present, entry); });
}

std::vector<std::wstring> missingJavaEntries(const std::wstring& pathValue)
{
    std::vector<std::wstring> missing;
    // This order fixes both the order of the result and the append order: the JAVA_HOME entry
    // always comes before the JRE_HOME one.
    for (const wchar_t* entry : {javaBinEntry, jreBinEntry}) {
        if (!containsPathEntry(pathValue, entry)) missing.push_back(entry);
    }
    return missing;
}

std::wstring withJavaEntries(const std::wstring& pathValue)
{
    std::wstring extended = pathValue;
    // Each missing entry gets its own separator unless PATH is empty; "C:\x" missing both becomes
    // "C:\x;%JAVA_HOME%\bin;%JRE_HOME%\bin".
    for (const std::wstring& entry : missingJavaEntries(pathValue)) {
        // A PATH that ends in ';' already has the separator: no empty entry.
        if (!extended.empty() && extended.back() != L';') extended += L';';
        extended += entry;
    }
    return extended;
}

std::wstring withJavaEntriesBefore(const std::wstring& pathValue,
                                   const std::function<bool(const std::wstring&)>& holdsOtherJava)
{
    std::vector<std::wstring> entries;
    for (const std::wstring& entry : splitPathEntries(pathValue)) {
        // Every existing copy is removed, however it is quoted or cased, so the entries move
        // instead of appearing twice.
        if (!samePathEntry(entry, javaBinEntry) && !samePathEntry(entry, jreBinEntry)) entries.push_back(entry);
    }
    // A PATH that ended in ';' keeps its ending, and no empty entry is added.
    const bool endsWithSeparator = entries.size() > 1 && entries.back().empty();
    if (endsWithSeparator) entries.pop_back();
    // find_if gives end when no entry holds another java, so the insert below appends.
    const auto first = std::find_if(entries.begin(), entries.end(), holdsOtherJava);
    entries.insert(first, {javaBinEntry, jreBinEntry});
    std::wstring joined;
    // The ';' goes between entries only, never before the first.
    for (size_t index = 0; index < entries.size(); ++index) joined += (index == 0 ? L"" : L";") + entries[index];
    return endsWithSeparator ? joined + L";" : joined;
}
