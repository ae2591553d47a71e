// --show as a user sent there by the window's error texts meets it: the
// values exactly as the registry stores them, whatever script a PATH entry
// is in, redirected into a file (UTF-8) and on a console; the exit code
// when the shell object is missing or a value cannot be read.

#include "tests/e2e/CliRun.h"
#include "tests/e2e/MachineEnvironmentFixture.h"
#include "tests/support/Registry.h"
#include "tests/support/StandInSwitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using e2e::windowsPath;
using testsupport::StoredValue;
using testsupport::systemEnvironment;
using testsupport::userEnvironment;

namespace {

using ShowRun = e2e::MachineEnvironmentTest;

// Outside code page 936: Thai letters, and a character beyond the BMP
// (a surrogate pair in UTF-16).
const std::wstring thaiEntry = L"C:\\\u0E01\u0E02\u0E03\\bin";
const std::wstring astralEntry = L"D:\\tools \U0001F600\\bin";
const std::wstring thaiJreHome = L"C:\\\u0E44\u0E17\u0E22 jre";

const std::wstring noJavaVerdict = L"新打开的命令行窗口找不到 java.exe：PATH 中没有一个文件夹含有它。";

// The machine PATH with both entries, the machine JRE_HOME in Thai, a user
// PATH with the Thai entry.
void storeEntriesOutsideTheCodePage()
{
    ASSERT_EQ(writeValue(systemEnvironment, L"PATH",
                         StoredValue{REG_EXPAND_SZ, windowsPath + L";" + thaiEntry + L";" + astralEntry}),
              ERROR_SUCCESS);
    ASSERT_EQ(writeValue(systemEnvironment, L"JRE_HOME", StoredValue{REG_SZ, thaiJreHome}), ERROR_SUCCESS);
    ASSERT_EQ(writeValue(userEnvironment, L"PATH", StoredValue{REG_SZ, thaiEntry}), ERROR_SUCCESS);
}

std::wstring shownValues()
{
    return L"系统环境变量：\nJAVA_HOME：（未设置）\nJRE_HOME：" + thaiJreHome +
           L"\nPATH：\n  %SystemRoot%\\system32\n  %SystemRoot%\n  " + thaiEntry + L"\n  " + astralEntry +
           L"\n当前用户的环境变量：\nJAVA_HOME：（未设置）\nJRE_HOME：（未设置）\nPATH：\n  " + thaiEntry + L"\n";
}

struct OutputCase {
    const char* name;
    e2e::CliResult (*run)(const std::wstring& arguments);
};

const OutputCase outputCases[] = {
    {"Redirected", e2e::runRedirected},
    {"Console", e2e::runOnConsole},
};

// CTest names a case after what googletest prints for it: the name alone.
std::ostream& operator<<(std::ostream& out, const OutputCase& c)
{
    return out << c.name;
}

class ShowOutput : public ShowRun, public testing::WithParamInterface<OutputCase> {};

TEST_P(ShowOutput, PrintsEntriesOutsideTheCodePageAsStored)
{
    storeEntriesOutsideTheCodePage();

    const e2e::CliResult result = GetParam().run(L"--show");

    ASSERT_TRUE(result.exitCode.has_value()) << "the tool did not end";
    EXPECT_EQ(*result.exitCode, 0u);
    EXPECT_EQ(result.output, shownValues() + noJavaVerdict) << result.rawBytes;
}

INSTANTIATE_TEST_SUITE_P(Destinations, ShowOutput, testing::ValuesIn(outputCases),
                         [](const testing::TestParamInfo<OutputCase>& row) { return std::string(row.param.name); });

TEST_F(ShowRun, RedirectedEntriesAreUtf8)
{
    storeEntriesOutsideTheCodePage();

    const e2e::CliResult result = e2e::runRedirected(L"--show");

    ASSERT_EQ(result.exitCode, 0u);
    // "  C:\กขฃ\bin" and "  D:\tools 😀\bin", each a line of its own.
    EXPECT_NE(result.rawBytes.find("\r\n  C:\\\xE0\xB8\x81\xE0\xB8\x82\xE0\xB8\x83\\bin\r\n"), std::string::npos)
        << result.rawBytes;
    EXPECT_NE(result.rawBytes.find("\r\n  D:\\tools \xF0\x9F\x98\x80\\bin\r\n"), std::string::npos) << result.rawBytes;
}

// The tool cannot write without the shell object, but it can still show.
TEST_F(ShowRun, WithoutTheShellObjectShowsTheValuesThenTheCause)
{
    storeEntriesOutsideTheCodePage();
    const testsupport::StandInSwitch unavailable(standin::unavailable);

    const e2e::CliResult result = e2e::runRedirected(L"--show");

    ASSERT_EQ(result.exitCode, 3u);
    EXPECT_EQ(result.output, shownValues() + noJavaVerdict +
                                 L"\n无法创建 Windows 脚本宿主（Windows Script Host）的 WScript.Shell 对象，"
                                 L"它可能未安装或已被禁用，因此无法写入环境变量。");
}

// A value that is there but holds no text (a REG_BINARY JAVA_HOME) cannot be
// shown as text: its type is named, the scope is incomplete, and the output
// says so.
struct UnreadableCase {
    const char* name;
    const testsupport::RegistryLocation* scope;
    const wchar_t* variable;
    const wchar_t* shownLine;
};

const UnreadableCase unreadableCases[] = {
    {"MachineJreHome", &systemEnvironment, L"JRE_HOME", L"JRE_HOME：（类型是 REG_BINARY，不是字符串）"},
    {"UserJavaHome", &userEnvironment, L"JAVA_HOME", L"JAVA_HOME：（类型是 REG_BINARY，不是字符串）"},
};

std::ostream& operator<<(std::ostream& out, const UnreadableCase& c)
{
    return out << c.name;
}

class UnreadableValue : public ShowRun, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableValue, MakesTheListingIncomplete)
{
    const UnreadableCase& c = GetParam();
    ASSERT_EQ(writeValue(*c.scope, c.variable, StoredValue{REG_BINARY, L"\x4A00\x0041"}), ERROR_SUCCESS);

    const e2e::CliResult result = e2e::runRedirected(L"--show");

    ASSERT_EQ(result.exitCode, 4u) << result.rawBytes;
    const std::vector<std::wstring> lines = e2e::linesOf(result.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.shownLine), lines.end()) << result.rawBytes;
    EXPECT_EQ(lines.back(), L"无法完整列出环境变量，以上内容可能不全。");
}

INSTANTIATE_TEST_SUITE_P(Values, UnreadableValue, testing::ValuesIn(unreadableCases),
                         [](const testing::TestParamInfo<UnreadableCase>& row) { return std::string(row.param.name); });

}  // namespace
