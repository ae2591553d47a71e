/*
 * Picks the language for every displayed text and reads texts from the executable's string tables,
 * trying the chosen language first and then the other one.
 */
#include "Texts.h"

#include "StringTable.h"

namespace {

// Stays Chinese until useTextLanguage sets it; text reads it on every call.
TextLanguage chosenLanguage = TextLanguage::chinese;

LANGID tableLanguage(TextLanguage language)
{
    return language == TextLanguage::chinese ? MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)
                                             : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

TextLanguage otherLanguage(TextLanguage language)
{
    return language == TextLanguage::chinese ? TextLanguage::english : TextLanguage::chinese;
}

}  // namespace

TextLanguage userInterfaceLanguage()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? TextLanguage::chinese : TextLanguage::english;
}

void useTextLanguage(TextLanguage language)
{
    chosenLanguage = language;
}

TextLanguage textLanguage()
{
    return chosenLanguage;
}

std::wstring text(TextId id)
{
    HMODULE executable = GetModuleHandleW(nullptr);
    const unsigned number = static_cast<unsigned>(id);
    std::wstring_view found = tableString(executable, number, tableLanguage(chosenLanguage));
    // When the chosen language's table yields nothing, the other language is tried, so the result
    // is empty only when both yield nothing.
    if (found.empty()) found = tableString(executable, number, tableLanguage(otherLanguage(chosenLanguage)));
    return std::wstring(found);
}
