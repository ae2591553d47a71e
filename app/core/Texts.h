#pragma once
// The texts a person reads, in the language chosen at start-up: --lang when
// given, else the user's UI language. "{name}", "{code}", "{folder}" and the
// other placeholders are filled in where the texts are used.

#include "TextIds.h"

#include <windows.h>

#include <string>

enum class TextLanguage { chinese, english };

// Any Chinese UI language reads Simplified Chinese, every other English.
TextLanguage userInterfaceLanguage();

// For the whole process, before the first text is asked for.
void useTextLanguage(TextLanguage language);
TextLanguage textLanguage();

// From the executable's string tables. A text missing in the chosen
// language comes in the other one rather than empty.
std::wstring text(TextId id);
