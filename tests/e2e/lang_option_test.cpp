// --lang en on a Chinese Windows: the window and the command line speak
// English; a language the tool does not offer is a usage error. The English
// suite (english/) shows the other way round.

#include "tests/e2e/AppDriver.h"
#include "tests/e2e/CliRun.h"
#include "tests/support/ParamPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

TEST(LanguageOption, EnglishWindowOnAChineseWindows)
{
    e2e::StartOptions options;
    options.arguments = L"--lang en";
    options.title = e2e::englishWindowTitle;
    const e2e::AppDriver app(options);
    ASSERT_TRUE(app.ready()) << "no window titled in English";
    EXPECT_EQ(app.text(e2e::id::configureButton), L"Set up Java");
    EXPECT_EQ(app.text(e2e::id::browseButton), L"Open folder");
}

TEST(LanguageOption, EnglishLinesOnAChineseWindows)
{
    const e2e::CliResult result = e2e::runRedirected(L"--help --lang en");
    EXPECT_EQ(result.exitCode, std::optional<DWORD>(0));
    EXPECT_EQ(result.output.rfind(L"Usage:\n", 0), 0u) << testsupport::brief(result.output);
    const auto isChinese = [](wchar_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF); };
    const bool chinese = std::any_of(result.output.begin(), result.output.end(), isChinese);
    EXPECT_FALSE(chinese) << testsupport::brief(result.output);
}

// A usage error after --lang, and one before it, both in the language asked for.
TEST(LanguageOption, UsageErrorsSpeakTheLanguageAskedFor)
{
    const e2e::CliResult before = e2e::runRedirected(L"--bogus --lang en");
    EXPECT_EQ(before.exitCode, std::optional<DWORD>(1));
    EXPECT_EQ(before.output.rfind(L"Unknown argument or missing value: --bogus\nUsage:", 0), 0u)
        << testsupport::brief(before.output);
    const e2e::CliResult unknown = e2e::runRedirected(L"--show --lang de");
    EXPECT_EQ(unknown.exitCode, std::optional<DWORD>(1));
    EXPECT_EQ(unknown.output.rfind(L"无法识别的参数或缺少参数值：de\n用法：", 0), 0u)
        << testsupport::brief(unknown.output);
}

}  // namespace
