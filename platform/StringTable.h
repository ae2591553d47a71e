#pragma once
// One string of a module's string tables, in one language exactly. A table
// block holds sixteen strings, each a length and that many UTF-16 units with
// no terminator; block n holds ids 16 * (n - 1) to 16 * n - 1.

#include <windows.h>

#include <string_view>

// Empty when the module has no such string in that language.
std::wstring_view tableString(HMODULE module, unsigned id, LANGID language);
