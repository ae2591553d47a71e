#pragma once
// Names Windows treats without regard to case (environment variables, file
// and folder names, registry keys) compared the way Windows compares them:
// ordinally, upper-casing both sides, independent of the user's locale.

#include <windows.h>

#include <string>

inline bool equalIgnoringCase(const wchar_t* a, size_t aLength, const wchar_t* b, size_t bLength)
{
    return CompareStringOrdinal(a, static_cast<int>(aLength), b, static_cast<int>(bLength), TRUE) == CSTR_EQUAL;
}

inline bool equalIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return equalIgnoringCase(a.c_str(), a.size(), b.c_str(), b.size());
}

// Negative, 0 or positive, as for the rest of the sorting in the tool.
inline int compareIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    const int order = CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                           static_cast<int>(b.size()), TRUE);
    return order == CSTR_EQUAL ? 0 : order == CSTR_LESS_THAN ? -1 : 1;
}
