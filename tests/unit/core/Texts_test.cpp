// The texts as the tool reads them from its own string tables, which this
// test executable links in as the tool does.

#include "StringTable.h"
#include "Texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts the language back, so no other test meets the one a case chose.
class TextsTest : public testing::Test {
protected:
    void TearDown() override { useTextLanguage(TextLanguage::chinese); }
};

struct TextCase {
    TextId id;
    const wchar_t* chinese;
    const wchar_t* english;
};

// The first id of the tables, one at a block's first and last place, and the
// last one: the loader must walk the length-prefixed strings of a block.
const TextCase textCases[] = {
    {IDS_CONFIGURE_CAPTION, L"信息：", L"Zovrel JavaEnv"},
    {IDS_CONFIGURE_SUCCEEDED, L"配置Java环境成功！", L"Java is set up: JAVA_HOME, JRE_HOME and PATH are written."},
    {IDS_CAUSE_SHELL_UNAVAILABLE,
     L"无法创建 Windows 脚本宿主（Windows Script Host）的 WScript.Shell 对象，它可能未安装或已被禁用，因此无法写入环境变量。",
     L"The WScript.Shell object of Windows Script Host cannot be created; Windows Script Host may be missing or "
     L"turned off, so no environment variable can be written."},
    {IDS_CAUSE_PATH_UNREADABLE, L"无法读取系统变量 PATH（错误代码 {code}）。为避免破坏 PATH，没有写入它。",
     L"The system PATH could not be read (error {code}). To keep PATH intact, it was not written."},
    {IDS_SOURCE_TSINGHUA, L"清华大学开源软件镜像站", L"Tsinghua University open source mirror"},
};

TEST_F(TextsTest, ComeInTheLanguageChosen)
{
    for (const TextCase& c : textCases) {
        useTextLanguage(TextLanguage::chinese);
        EXPECT_EQ(text(c.id), c.chinese);
        useTextLanguage(TextLanguage::english);
        EXPECT_EQ(text(c.id), c.english);
    }
}

TEST_F(TextsTest, NoIdOfTheTablesIsEmptyInEitherLanguage)
{
    const unsigned last = static_cast<unsigned>(IDS_SOURCE_TSINGHUA);
    for (unsigned id = 1; id <= last; ++id) {
        for (LANGID language : {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED),
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
            EXPECT_FALSE(tableString(GetModuleHandleW(nullptr), id, language).empty())
                << "id " << id << ", language " << std::hex << language;
        }
    }
}

TEST_F(TextsTest, ATableTheModuleLacksGivesNothing)
{
    HMODULE executable = GetModuleHandleW(nullptr);
    EXPECT_TRUE(tableString(executable, 3, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)).empty());
    EXPECT_TRUE(tableString(executable, 60000, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)).empty());
}

}  // namespace
