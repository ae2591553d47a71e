// The command-line mode as a deployment script meets it: the real executable
// started with arguments, its exit code, the lines it prints on a console or
// into a redirected file, its message box when there is no console, and the
// machine environment in the registry afterwards.

#include "tests/e2e/CliRun.h"
#include "tests/e2e/MachineEnvironmentFixture.h"
#include "tests/support/Registry.h"
#include "tests/support/StandInSwitch.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using e2e::javaSuffix;
using e2e::replaced;
using e2e::windowsPath;
using testsupport::StoredValue;
using testsupport::systemEnvironment;
using testsupport::userEnvironment;

namespace {

// The machine and user variables a run may touch, put back afterwards, and a
// JDK-shaped folder (bin\java.exe) whose name holds blanks and Chinese characters.
using CommandLineRun = e2e::MachineEnvironmentTest;

// Each changed variable's line names its old value and its new one.
std::wstring writtenLines(const std::wstring& home)
{
    return L"系统环境变量：\nJAVA_HOME：（未设置） -> " + home + L"\nJRE_HOME：（未设置） -> %JAVA_HOME%\nPATH：" + e2e::windowsPath +
           L" -> " + e2e::windowsPath + e2e::javaSuffix + L"\n";
}
const std::wstring javaHomeWins = L"新打开的命令行窗口会运行 {jdk}\\bin\\java.exe，即 JAVA_HOME 的 bin 文件夹中的 Java。";
const std::wstring refusedCause =
    L"系统拒绝修改系统环境变量：需要管理员权限。请关闭本工具，右键点击它并选择“以管理员身份运行”，再配置一次。";
const std::wstring usageFirstLine = L"用法：";

struct RunCase {
    const char* label;
    const wchar_t* arguments;
    const wchar_t* standInSwitch;  // nullptr: none
    bool removeMachinePath;
    DWORD exitCode;
    std::wstring outputStart;      // the output begins with this ("{jdk}" placed)
    bool writesJavaHome;
};

std::ostream& operator<<(std::ostream& out, const RunCase& c)
{
    return out << c.label;
}

const RunCase runCases[] = {
    {"help", L"--help", nullptr, false, 0, usageFirstLine, false},
    {"unknown option", L"--bogus", nullptr, false, 1, L"无法识别的参数或缺少参数值：--bogus\n" + usageFirstLine, false},
    {"missing folder value", L"--java-home", nullptr, false, 1, L"无法识别的参数或缺少参数值：--java-home\n", false},
    {"force without a folder", L"--force", nullptr, false, 1, L"无法识别的参数或缺少参数值：--force\n", false},
    {"empty folder", L"--java-home \"\"", nullptr, false, 1, L"请先选择JDK的文件夹", false},
    {"blank folder", L"--java-home \"   \"", nullptr, false, 1, L"请先选择JDK的文件夹", false},
    {"a folder with a semicolon", L"--java-home \"C:\\a;b\"", nullptr, false, 1, L"JDK文件夹的路径中含有分号", false},
    {"a folder with a quote (cmd's trailing-backslash trap)", L"--java-home \"C:\\jdk\\\" --force", nullptr, false, 1,
     L"JDK文件夹的路径中含有分号（;）或引号", false},
    {"a folder with a reference", L"--java-home \"C:\\%USERNAME%\\jdk\" --force", nullptr, false, 1,
     L"JDK文件夹的路径中含有成对的百分号", false},
    // A bin folder or a java.exe can never work: the home above it is written, and said so.
    {"the JDK's bin folder", L"--java-home \"{jdk}\\bin\"", nullptr, false, 0,
     L"“{jdk}\\bin”是JDK的 bin 文件夹或其中的 java 程序，JDK的文件夹是它上一级的“{jdk}”。\n"
     L"改为配置上一级的JDK文件夹：{jdk}\n" + writtenLines(L"{jdk}") + javaHomeWins,
     true},
    {"the JDK's java.exe", L"--java-home \"{jdk}\\bin\\java.exe\"", nullptr, false, 0,
     L"“{jdk}\\bin\\java.exe”是JDK的 bin 文件夹或其中的 java 程序，JDK的文件夹是它上一级的“{jdk}”。\n"
     L"改为配置上一级的JDK文件夹：{jdk}\n" + writtenLines(L"{jdk}"),
     true},
    {"a missing folder", L"--java-home \"{root}\\nothing\"", nullptr, false, 5, L"文件夹“{root}\\nothing”不存在。\n",
     false},
    {"a folder without bin\\java.exe", L"--java-home \"{root}\"", nullptr, false, 5,
     L"文件夹“{root}”中没有 bin\\java.exe，它不是JDK的文件夹。\n", false},
    // A new console finds no java.exe: everything written, exit 6.
    {"a missing folder, forced", L"--java-home \"{root}\\nothing\" --force", nullptr, false, 6,
     writtenLines(L"{root}\\nothing") + L"新打开的命令行窗口找不到 java.exe：PATH 中没有一个文件夹含有它。", true},
    {"a JDK home", L"--java-home \"{jdk}\"", nullptr, false, 0, writtenLines(L"{jdk}") + javaHomeWins, true},
    {"a JDK home, forced", L"--force --java-home \"{jdk}\"", nullptr, false, 0, writtenLines(L"{jdk}") + javaHomeWins,
     true},
    {"system writes refused", L"--java-home \"{jdk}\"", standin::refuseSystemWrites, false, 2,
     L"系统环境变量：\nJAVA_HOME：未写入。" + refusedCause + L"\nJRE_HOME：未写入。" + refusedCause, false},
    {"shell object unavailable", L"--java-home \"{jdk}\"", standin::unavailable, false, 3, L"系统环境变量：\nJAVA_HOME：未写入。无法创建",
     false},
    // The folder check comes before the shell object is needed.
    {"folder check before the shell object", L"--java-home \"{root}\\nothing\"", standin::unavailable, false, 5,
     L"文件夹“{root}\\nothing”不存在。", false},
    {"machine PATH missing: written in part", L"--java-home \"{jdk}\"", nullptr, true, 4,
     L"系统环境变量：\nJAVA_HOME：（未设置） -> {jdk}\nJRE_HOME：（未设置） -> %JAVA_HOME%\nPATH：未写入。系统变量 PATH 为空或不存在。",
     true},
    // In the configuration's lines; an absent user PATH is （未设置）.
    {"show", L"--show", nullptr, false, 0, L"系统环境变量：\nJAVA_HOME：（未设置）\nJRE_HOME：（未设置）\nPATH：\n"
     L"  %SystemRoot%\\system32\n  %SystemRoot%\n当前用户的环境变量：\nJAVA_HOME：（未设置）\nJRE_HOME：（未设置）\n"
     L"PATH：（未设置）\n", false},
    // The values first; the cause follows them (see cli_show_test.cpp).
    {"show without the shell object", L"--show", standin::unavailable, false, 3, L"系统环境变量：\nJAVA_HOME：（未设置）\n", false},
    // --show reads the registry, not the shell object's listing, which Wine's
    // own object cannot give.
    {"show with a failing listing", L"--show", standin::failNewEnum, false, 0, L"系统环境变量：\nJAVA_HOME：（未设置）", false},
};

class CommandLineForms : public CommandLineRun, public testing::WithParamInterface<RunCase> {};

TEST_P(CommandLineForms, ExitCodeOutputAndRegistry)
{
    const RunCase& c = GetParam();
    std::optional<testsupport::StandInSwitch> standInSwitch;
    if (c.standInSwitch) standInSwitch.emplace(c.standInSwitch);
    if (c.removeMachinePath) {
        ASSERT_EQ(testsupport::deleteValue(systemEnvironment, L"PATH"), ERROR_SUCCESS);
    }

    const e2e::CliResult result = e2e::runRedirected(placed(c.arguments));

    ASSERT_TRUE(result.exitCode.has_value()) << "the tool did not end";
    EXPECT_EQ(*result.exitCode, c.exitCode);
    const std::wstring expectedStart = placed(c.outputStart);
    EXPECT_EQ(result.output.substr(0, expectedStart.size()), expectedStart) << "whole output:\n" << result.rawBytes;
    if (c.writesJavaHome) {
        EXPECT_TRUE(machine(L"JAVA_HOME").has_value());
    } else if (!c.removeMachinePath) {
        EXPECT_TRUE(machineUnchanged());
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, CommandLineForms, testing::ValuesIn(runCases));

TEST_F(CommandLineRun, WritesWhatTheButtonWrites)
{
    const e2e::CliResult result = e2e::runRedirected(placed(L"--java-home \"{jdk}\""));
    ASSERT_EQ(result.exitCode, 0u);
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk.home()}));
    EXPECT_EQ(machine(L"JRE_HOME"), (StoredValue{REG_EXPAND_SZ, L"%JAVA_HOME%"}));
    EXPECT_EQ(machine(L"PATH"), (StoredValue{REG_EXPAND_SZ, windowsPath + javaSuffix}));

    // A second run finds everything in place and writes nothing, so it
    // succeeds even where the machine scope refuses writes.
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
    const e2e::CliResult again = e2e::runRedirected(placed(L"--java-home \"{jdk}\""));
    ASSERT_EQ(again.exitCode, 0u);
    EXPECT_EQ(e2e::linesOf(again.output).at(3), L"PATH：已是要写入的值，未修改。");
    EXPECT_EQ(machine(L"PATH"), (StoredValue{REG_EXPAND_SZ, windowsPath + javaSuffix}));
}

// Every way of giving a JDK home that people use ends with the clean home
// written: the home above a bin folder or a java.exe, without the quotes and
// blanks "copy as path" adds, and the trailing backslash of a quoted bin.
TEST_F(CommandLineRun, WritesTheCleanHomeHoweverItIsGiven)
{
    for (const wchar_t* given : {L"\"{jdk}\\bin\"", L"\"{jdk}\\bin\\java.exe\"", L"\" \\\"{jdk}\\\" \"",
                                 L"\"\\\"{jdk}\\bin\\\\\"\""}) {
        const e2e::CliResult result = e2e::runRedirected(L"--java-home " + placed(given));
        EXPECT_EQ(result.exitCode, 0u) << result.rawBytes;
        EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk.home()})) << result.rawBytes;
        ASSERT_EQ(testsupport::deleteValue(systemEnvironment, L"JAVA_HOME"), ERROR_SUCCESS);
    }
}

// A JRE runs programs but compiles none: the command line writes it, and says so.
TEST_F(CommandLineRun, WritesAJreAndSaysItIsNoJdk)
{
    const testsupport::TempFolder root{L"zovrel jre"};
    ASSERT_TRUE(root.writeFile(L"jre-21\\bin\\java.exe"));
    const std::wstring jre = root.path() + L"\\jre-21";

    const e2e::CliResult result = e2e::runRedirected(L"--java-home \"" + jre + L"\"");

    EXPECT_EQ(result.exitCode, 0u) << result.rawBytes;
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jre}));
    const std::vector<std::wstring> lines = e2e::linesOf(result.output);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"“" + jre + L"”是 JRE，不是 JDK：其中没有 javac.exe，能运行 Java 程序，却不能编译。学习和开发 Java 需要 JDK。");
    EXPECT_EQ(lines[1], L"仍按该文件夹写入；要编译 Java 程序，请安装 JDK 后重新配置。");
}

// cmd does not wait for a window program: --help says how to get the exit code.
TEST_F(CommandLineRun, HelpSaysStartWaitGivesTheExitCode)
{
    const e2e::CliResult result = e2e::runRedirected(L"--help");
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_NE(result.output.find(L"请用 start /wait zovrel-javaenv.exe ... 运行，再查看 %ERRORLEVEL%"), std::wstring::npos)
        << result.rawBytes;
    EXPECT_NE(result.output.find(L"（可用 --java-first 让它优先）"), std::wstring::npos) << result.rawBytes;
}

// --- Taking a configuration back ---------------------------------------------

// An old JAVA_HOME with its own type, an absent JRE_HOME and a PATH with
// entries outside code page 936 all come back exactly.
TEST_F(CommandLineRun, UndoRestoresWhatTheConfigurationChanged)
{
    const StoredValue oldJavaHome{REG_EXPAND_SZ, L"%SystemDrive%\\old jdk"};
    const StoredValue oldPath{REG_EXPAND_SZ, windowsPath + L";C:\\\u0E44\u0E17\u0E22;D:\\\uD55C\uAE00\\\U0001F600"};
    ASSERT_EQ(writeValue(systemEnvironment, L"JAVA_HOME", oldJavaHome), ERROR_SUCCESS);
    ASSERT_EQ(writeValue(systemEnvironment, L"PATH", oldPath), ERROR_SUCCESS);
    ASSERT_EQ(e2e::runRedirected(placed(L"--java-home \"{jdk}\"")).exitCode, 0u);
    ASSERT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk.home()}));

    const e2e::CliResult undone = e2e::runRedirected(L"--undo");

    ASSERT_EQ(undone.exitCode, 0u) << undone.rawBytes;
    EXPECT_EQ(machine(L"JAVA_HOME"), oldJavaHome);
    EXPECT_FALSE(machine(L"JRE_HOME").has_value());
    EXPECT_EQ(machine(L"PATH"), oldPath);
    const std::vector<std::wstring> lines = e2e::linesOf(undone.output);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], L"系统环境变量：");
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"JAVA_HOME：已恢复为 %SystemDrive%\\old jdk"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"JRE_HOME：已恢复为 （未设置）"), lines.end());

    const e2e::CliResult again = e2e::runRedirected(L"--undo");
    EXPECT_EQ(again.exitCode, 9u);
    EXPECT_EQ(again.output, L"没有可以撤销的配置。");
}

// An installer changed PATH after the configuration: PATH is left as it is
// now and named; the rest is taken back.
TEST_F(CommandLineRun, UndoLeavesAVariableChangedSince)
{
    ASSERT_EQ(e2e::runRedirected(placed(L"--java-home \"{jdk}\"")).exitCode, 0u);
    const StoredValue changed{REG_EXPAND_SZ, windowsPath + javaSuffix + L";C:\\Program Files\\Installed Later"};
    ASSERT_EQ(writeValue(systemEnvironment, L"PATH", changed), ERROR_SUCCESS);

    const e2e::CliResult undone = e2e::runRedirected(L"--undo");

    EXPECT_EQ(undone.exitCode, 4u);
    EXPECT_EQ(machine(L"PATH"), changed);
    EXPECT_FALSE(machine(L"JAVA_HOME").has_value());
    const std::vector<std::wstring> lines = e2e::linesOf(undone.output);
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"PATH：配置之后又被修改过，保持不变。"), lines.end())
        << undone.rawBytes;
}

TEST_F(CommandLineRun, ARefusedRunLeavesNothingToUndo)
{
    {
        const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
        ASSERT_EQ(e2e::runRedirected(placed(L"--java-home \"{jdk}\"")).exitCode, 2u);
    }
    EXPECT_EQ(e2e::runRedirected(L"--undo").exitCode, 9u);
}

// The user scope needs no rights, keeps its own record, and an absent user
// PATH is created and taken away again.
TEST_F(CommandLineRun, UserScopeIsWrittenAndTakenBackOnItsOwn)
{
    const e2e::CliResult result = e2e::runRedirected(placed(L"--java-home \"{jdk}\" --user"));
    ASSERT_EQ(result.exitCode, 0u) << result.rawBytes;
    EXPECT_EQ(e2e::linesOf(result.output).at(0), L"当前用户的环境变量：");
    EXPECT_EQ(testsupport::readValue(userEnvironment, L"JAVA_HOME"), (StoredValue{REG_SZ, jdk.home()}));
    EXPECT_EQ(testsupport::readValue(userEnvironment, L"PATH"),
              (StoredValue{REG_EXPAND_SZ, L"%JAVA_HOME%\\bin;%JRE_HOME%\\bin"}));
    EXPECT_TRUE(machineUnchanged());
    EXPECT_EQ(e2e::runRedirected(L"--undo").exitCode, 9u) << "the machine scope has no record";

    EXPECT_EQ(e2e::runRedirected(L"--undo --user").exitCode, 0u);
    EXPECT_FALSE(testsupport::readValue(userEnvironment, L"JAVA_HOME").has_value());
    EXPECT_FALSE(testsupport::readValue(userEnvironment, L"PATH").has_value());
}

TEST_F(CommandLineRun, RefusesAPathThatWouldPassTheLimitAndWritesNothing)
{
    std::wstring longPath = windowsPath;
    while (longPath.size() < 32760) longPath += L";C:\\Program Files\\Some Tool\\bin";
    ASSERT_EQ(writeValue(systemEnvironment, L"PATH", StoredValue{REG_EXPAND_SZ, longPath}), ERROR_SUCCESS);

    const e2e::CliResult result = e2e::runRedirected(placed(L"--java-home \"{jdk}\""));

    ASSERT_EQ(result.exitCode, 8u);
    EXPECT_NE(result.output.find(L"32767"), std::wstring::npos) << result.rawBytes;
    EXPECT_EQ(machine(L"PATH"), (StoredValue{REG_EXPAND_SZ, longPath}));
    EXPECT_FALSE(machine(L"JAVA_HOME").has_value());
}

// The trailing backslash arrives, and is dropped before the write.
TEST_F(CommandLineRun, FolderWithBlanksChineseAndATrailingBackslashIsWrittenClean)
{
    // CommandLineToArgvW rules: the backslash before the closing quote is doubled.
    const e2e::CliResult result = e2e::runRedirected(L"--java-home \"" + jdk.home() + L"\\\\\"");
    ASSERT_EQ(result.exitCode, 0u) << result.rawBytes;
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk.home()}));
}

TEST_F(CommandLineRun, RedirectedOutputIsUtf8WithCrLfAndNoByteOrderMark)
{
    const e2e::CliResult result = e2e::runRedirected(placed(L"--java-home \"{jdk}\""));
    ASSERT_EQ(result.exitCode, 0u);
    // "系统环境变量：", then "JAVA_HOME：（未设置） -> " in UTF-8, and the next line after a CRLF.
    const std::string firstLine = "\xE7\xB3\xBB\xE7\xBB\x9F\xE7\x8E\xAF\xE5\xA2\x83\xE5\x8F\x98\xE9\x87\x8F\xEF\xBC\x9A\r\nJAVA_HOME\xEF\xBC\x9A\xEF\xBC\x88\xE6\x9C\xAA\xE8\xAE\xBE\xE7\xBD\xAE\xEF\xBC\x89 -> ";
    EXPECT_EQ(result.rawBytes.substr(0, firstLine.size()), firstLine);
    EXPECT_NE(result.rawBytes.find("\r\nJRE_HOME"), std::string::npos);
    EXPECT_EQ(result.rawBytes.substr(result.rawBytes.size() - 2), "\r\n");
}

TEST_F(CommandLineRun, OnAConsoleTheLinesAppearThere)
{
    const e2e::CliResult result = e2e::runOnConsole(placed(L"--java-home \"{jdk}\""));
    ASSERT_EQ(result.exitCode, 0u);
    EXPECT_EQ(result.output, placed(writtenLines(L"{jdk}") + javaHomeWins));
}

TEST_F(CommandLineRun, WithoutAConsoleOneMessageBoxTellsTheSame)
{
    const e2e::BoxedResult result = e2e::runWithoutConsole(placed(L"--java-home \"{jdk}\""));
    ASSERT_TRUE(result.sawBox);
    EXPECT_EQ(result.caption, L"信息：");
    EXPECT_EQ(result.text, replaced(placed(writtenLines(L"{jdk}") + javaHomeWins), L"\n", L"\r\n") + L"\r\n");
    EXPECT_EQ(result.exitCode, 0u);
}

TEST_F(CommandLineRun, FolderCheckRefusalWithoutAConsoleIsABoxToo)
{
    const e2e::BoxedResult result = e2e::runWithoutConsole(placed(L"--java-home \"{root}\\nothing\""));
    ASSERT_TRUE(result.sawBox);
    EXPECT_NE(result.text.find(L"没有写入任何环境变量"), std::wstring::npos) << result.text.c_str();
    EXPECT_EQ(result.exitCode, 5u);
    EXPECT_TRUE(machineUnchanged());
}

// --quiet: nothing anywhere, only the exit code and the registry tell.
struct QuietCase {
    const char* label;
    const wchar_t* arguments;
    DWORD exitCode;
};

std::ostream& operator<<(std::ostream& out, const QuietCase& c)
{
    return out << c.label;
}

const QuietCase quietCases[] = {
    {"configured", L"--java-home \"{jdk}\" --quiet", 0},
    {"folder check refused", L"--quiet --java-home \"{root}\\nothing\"", 5},
    {"blank folder", L"--java-home \" \" --quiet", 1},
};

class QuietRun : public CommandLineRun, public testing::WithParamInterface<QuietCase> {};

TEST_P(QuietRun, PrintsNothingRedirected)
{
    const e2e::CliResult result = e2e::runRedirected(placed(GetParam().arguments));
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_EQ(result.rawBytes, "");
}

TEST_P(QuietRun, PrintsNothingOnAConsole)
{
    const e2e::CliResult result = e2e::runOnConsole(placed(GetParam().arguments));
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_EQ(result.output, L"");
}

TEST_P(QuietRun, ShowsNoBoxWithoutAConsole)
{
    const e2e::BoxedResult result = e2e::runWithoutConsole(placed(GetParam().arguments));
    EXPECT_FALSE(result.sawBox) << result.text.c_str();
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Quiet, QuietRun, testing::ValuesIn(quietCases));

// What a new console would run, as the configure run reports it.
TEST_F(CommandLineRun, NamesAnEarlierMachinePathEntryThatWins)
{
    const testsupport::TempFolder shim(L"zovrel javapath");
    ASSERT_TRUE(shim.writeFile(L"java.exe"));
    ASSERT_EQ(writeValue(systemEnvironment, L"PATH", StoredValue{REG_EXPAND_SZ, shim.path() + L";" + windowsPath}),
              ERROR_SUCCESS);

    const e2e::CliResult result = e2e::runRedirected(placed(L"--java-home \"{jdk}\""));
    ASSERT_EQ(result.exitCode, 6u) << "written, but another java runs";
    const std::vector<std::wstring> lines = e2e::linesOf(result.output);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              L"新打开的命令行窗口会运行 " + shim.path() +
                  L"\\java.exe：PATH 中的这个文件夹排在 %JAVA_HOME%\\bin 之前，请把它从系统变量 PATH 中删除或移到后面。");
    // Exit 6 names the option that puts Java first.
    EXPECT_EQ(lines.back(),
              L"加上 --java-first 再配置一次，可以把 %JAVA_HOME%\\bin 和 %JRE_HOME%\\bin 移到这个文件夹之前。");
}

// The machine PATH's %JAVA_HOME%\bin takes the machine value, so the machine
// JDK's java.exe runs; tools that read JAVA_HOME get the user's.
TEST_F(CommandLineRun, NamesAUserJavaHomeApart)
{
    const testsupport::JdkFolder other(L"other jdk");
    ASSERT_EQ(writeValue(userEnvironment, L"JAVA_HOME", StoredValue{REG_SZ, other.home()}), ERROR_SUCCESS);

    const e2e::CliResult result = e2e::runRedirected(placed(L"--java-home \"{jdk}\""));
    ASSERT_EQ(result.exitCode, 0u);
    EXPECT_EQ(e2e::linesOf(result.output).back(),
              placed(javaHomeWins) + L"另外，用户环境变量 JAVA_HOME 是 " + other.home() +
                  L"，它优先于系统变量：读取 JAVA_HOME 的工具（Maven、Gradle、IDE、Tomcat 等）会使用它。");
}

TEST_F(CommandLineRun, ShowListsBothScopesAndTheWinner)
{
    ASSERT_EQ(e2e::runRedirected(placed(L"--java-home \"{jdk}\" --quiet")).exitCode, 0u);
    ASSERT_EQ(writeValue(userEnvironment, L"PATH", StoredValue{REG_SZ, L"C:\\user tools"}), ERROR_SUCCESS);

    const e2e::CliResult result = e2e::runRedirected(L"--show");
    ASSERT_EQ(result.exitCode, 0u);
    const std::wstring expected = placed(
        L"系统环境变量：\nJAVA_HOME：{jdk}\nJRE_HOME：%JAVA_HOME%\nPATH：\n  %SystemRoot%\\system32\n"
        L"  %SystemRoot%\n  %JAVA_HOME%\\bin\n  %JRE_HOME%\\bin\n当前用户的环境变量：\nJAVA_HOME：（未设置）\n"
        L"JRE_HOME：（未设置）\nPATH：\n  C:\\user tools\n" + javaHomeWins);
    EXPECT_EQ(result.output, expected);
}

}  // namespace
