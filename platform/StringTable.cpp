#include "StringTable.h"

std::wstring_view tableString(HMODULE module, unsigned id, LANGID language)
{
    // FindResourceExW rather than LoadStringW, which takes the thread's
    // language and falls back on its own: the caller decides the language.
    HRSRC block = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!block) return {};
    const auto* entry = static_cast<const wchar_t*>(LockResource(LoadResource(module, block)));
    if (!entry) return {};
    const wchar_t* const end = entry + SizeofResource(module, block) / sizeof(wchar_t);
    for (unsigned skipped = 0; skipped < id % 16; ++skipped) {
        if (entry >= end) return {};
        entry += 1 + *entry;
    }
    if (entry >= end || *entry > end - entry - 1) return {};
    return {entry + 1, *entry};
}
