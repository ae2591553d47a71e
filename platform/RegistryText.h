#pragma once
// The registry reads every part of the tool makes, in one place: a string
// value as stored, and the names of a key's subkeys.

#include <windows.h>

#include <string>
#include <vector>

// A REG_SZ or REG_EXPAND_SZ value of `key` (or of its `subKey`), unexpanded.
// ERROR_SUCCESS with its type and text, or the registry's status:
// ERROR_FILE_NOT_FOUND when absent, ERROR_UNSUPPORTED_TYPE for another type.
LONG readRegistryText(HKEY key, const wchar_t* subKey, const wchar_t* name, DWORD& type, std::wstring& text);

// The names of `key`'s subkeys. Stops at the first status other than success:
// a key deleted while it is listed (an uninstaller running meanwhile) answers
// ERROR_KEY_DELETED for every index, so waiting for ERROR_NO_MORE_ITEMS alone
// would never end. ERROR_SUCCESS when the list is complete.
LONG listSubkeys(HKEY key, std::vector<std::wstring>& names);
