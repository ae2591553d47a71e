// --json as a deployment tool reads it: the redirected output is one JSON
// document and nothing else, parsed here with rapidjson's Document, and its
// fields say what the lines say, in names that never change with the
// language. Values with quotes, backslashes, control characters and
// characters outside the BMP come through whole.

#include "tests/e2e/CliRun.h"
#include "tests/e2e/InstalledJdksFixture.h"
#include "tests/support/Registry.h"
#include "tests/support/StandInSwitch.h"
#include "tests/support/TempFolder.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <gtest/gtest.h>

#include <string>

using e2e::javaSuffix;
using e2e::windowsPath;
using testsupport::StoredValue;
using testsupport::systemEnvironment;

namespace {

std::string utf8(const std::wstring& text)
{
    if (text.empty()) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// The whole redirected output as one document; rapidjson refuses anything
// but whitespace after it, and unescaped control characters in a string.
testing::AssertionResult parsed(const e2e::CliResult& result, rapidjson::Document& document)
{
    document.Parse(result.rawBytes.c_str(), result.rawBytes.size());
    if (document.HasParseError()) {
        return testing::AssertionFailure() << rapidjson::GetParseError_En(document.GetParseError()) << " at "
                                           << document.GetErrorOffset() << " in:\n"
                                           << result.rawBytes;
    }
    if (!document.IsObject()) return testing::AssertionFailure() << "not an object:\n" << result.rawBytes;
    return testing::AssertionSuccess();
}

std::string text(const rapidjson::Value& value)
{
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string("<not a string>");
}

// The variable object of `name` in a run's "variables".
const rapidjson::Value* variable(const rapidjson::Document& document, const char* name)
{
    for (const rapidjson::Value& item : document["variables"].GetArray()) {
        if (text(item["name"]) == name) return &item;
    }
    return nullptr;
}

void expectHeader(const rapidjson::Document& document, const char* command, int exitCode, const char* exitName)
{
    EXPECT_EQ(document["schema"].GetInt(), 1);
    EXPECT_EQ(text(document["command"]), command);
    EXPECT_EQ(document["exitCode"].GetInt(), exitCode);
    EXPECT_EQ(text(document["exitName"]), exitName);
}

class JsonOutput : public e2e::InstalledJdks {
protected:
    void TearDown() override
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\JavaSoft\\JDK\\77.0.1");
        InstalledJdks::TearDown();
    }

    e2e::CliResult run(const std::wstring& arguments) const
    {
        return e2e::runRedirected(e2e::replaced(placed(arguments), L"{emoji}", emojiJdk.home()));
    }

    // A JDK whose folder name holds a character outside the BMP.
    testsupport::JdkFolder emojiJdk{L"jdk \U0001F600 \u6D4B\u8BD5"};
};

TEST_F(JsonOutput, DryRunNamesEachVariableAndTheVerdictAfterTheChange)
{
    ASSERT_FALSE(emojiJdk.home().empty());
    const e2e::CliResult result = run(L"--java-home \"{emoji}\" --dry-run --json");

    rapidjson::Document document;
    ASSERT_TRUE(parsed(result, document));
    EXPECT_EQ(result.exitCode, 13u);
    expectHeader(document, "javaHome", 13, "wouldWrite");
    EXPECT_TRUE(document["dryRun"].GetBool());
    EXPECT_EQ(text(document["scope"]), "machine");
    EXPECT_TRUE(document["refusal"].IsNull());
    const rapidjson::Value* javaHome = variable(document, "JAVA_HOME");
    ASSERT_NE(javaHome, nullptr);
    EXPECT_TRUE((*javaHome)["old"].IsNull());
    EXPECT_EQ(text((*javaHome)["new"]["value"]), utf8(emojiJdk.home()));
    EXPECT_EQ(text((*javaHome)["new"]["type"]), "REG_SZ");
    EXPECT_EQ(text((*javaHome)["state"]), "wouldWrite");
    EXPECT_EQ(text((*javaHome)["cause"]), "none");
    const rapidjson::Value* path = variable(document, "PATH");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(text((*path)["old"]["value"]), utf8(windowsPath));
    EXPECT_EQ(text((*path)["old"]["type"]), "REG_EXPAND_SZ");
    EXPECT_EQ(text((*path)["new"]["value"]), utf8(windowsPath + javaSuffix));
    EXPECT_EQ(text(document["verdict"]["winner"]), "javaHomeBin");
    EXPECT_EQ(text(document["verdict"]["java"]), utf8(emojiJdk.home() + L"\\bin\\java.exe"));
    EXPECT_TRUE(machineUnchanged());
}

// The states of a real run, then of a second one that finds everything in
// place, then of one refused by the machine scope.
TEST_F(JsonOutput, RunsTellWrittenUpToDateAndRefused)
{
    rapidjson::Document written;
    const e2e::CliResult first = run(L"--json --java-home \"{jdk}\"");
    ASSERT_TRUE(parsed(first, written));
    expectHeader(written, "javaHome", 0, "allWritten");
    EXPECT_FALSE(written["dryRun"].GetBool());
    for (const char* name : {"JAVA_HOME", "JRE_HOME", "PATH"}) {
        ASSERT_NE(variable(written, name), nullptr) << name;
        EXPECT_EQ(text((*variable(written, name))["state"]), "written") << name;
    }

    rapidjson::Document again;
    ASSERT_TRUE(parsed(run(L"--java-home \"{jdk}\" --dry-run --json"), again));
    expectHeader(again, "javaHome", 0, "allWritten");
    EXPECT_EQ(text((*variable(again, "PATH"))["state"]), "upToDate");

    ASSERT_EQ(testsupport::deleteValue(systemEnvironment, L"JAVA_HOME"), ERROR_SUCCESS);
    const testsupport::StandInSwitch refusal(standin::refuseSystemWrites);
    rapidjson::Document refused;
    ASSERT_TRUE(parsed(run(L"--java-home \"{jdk}\" --json"), refused));
    expectHeader(refused, "javaHome", 2, "nothingWritten");
    EXPECT_EQ(text((*variable(refused, "JAVA_HOME"))["state"]), "refused");
    EXPECT_EQ(text((*variable(refused, "JAVA_HOME"))["cause"]), "accessDenied");
    EXPECT_EQ(text((*variable(refused, "JAVA_HOME"))["error"]), "0x80070005");
    EXPECT_EQ(text((*variable(refused, "PATH"))["state"]), "upToDate");
    EXPECT_TRUE(refused["verdict"].IsNull());
}

TEST_F(JsonOutput, AFolderCheckRefusalNamesTheFolderAndWhatWasFound)
{
    rapidjson::Document document;
    const e2e::CliResult result = run(L"--java-home \"{emoji}\\nothing\" --json --dry-run");
    ASSERT_TRUE(parsed(result, document));
    expectHeader(document, "javaHome", 5, "folderCheckFailed");
    EXPECT_EQ(text(document["refusal"]["reason"]), "folderCheckFailed");
    EXPECT_EQ(text(document["refusal"]["folder"]), utf8(emojiJdk.home() + L"\\nothing"));
    EXPECT_EQ(text(document["refusal"]["folderCheck"]), "missing");
    EXPECT_EQ(document["variables"].Size(), 0u);
    EXPECT_TRUE(document["verdict"].IsNull());
}

// A quoted PATH entry, a backslash before the quote, a tab, a control
// character and a character outside the BMP: escaped where JSON wants it,
// and the parsed value is the stored one.
TEST_F(JsonOutput, ShowCarriesAnyStoredValueWhole)
{
    const std::wstring path =
        windowsPath + L";\"C:\\Program Files\\quoted\\\";D:\\\U0001F600;C:\\tab\there\x01\x1F;C:\\end\\";
    ASSERT_EQ(writeValue(systemEnvironment, L"PATH", StoredValue{REG_EXPAND_SZ, path}), ERROR_SUCCESS);

    rapidjson::Document document;
    const e2e::CliResult result = run(L"--show --json");
    ASSERT_TRUE(parsed(result, document));
    expectHeader(document, "show", 0, "allWritten");
    EXPECT_EQ(text(document["machine"]["PATH"]["value"]), utf8(path));
    EXPECT_EQ(text(document["machine"]["PATH"]["type"]), "REG_EXPAND_SZ");
    EXPECT_TRUE(document["machine"]["JAVA_HOME"].IsNull());
    EXPECT_TRUE(document["user"]["PATH"].IsNull());
    EXPECT_TRUE(document["machine"]["complete"].GetBool());
    EXPECT_TRUE(document["shellAvailable"].GetBool());
    EXPECT_EQ(text(document["verdict"]["winner"]), "none");
    EXPECT_NE(result.rawBytes.find("\\t"), std::string::npos) << "a tab is escaped";
    EXPECT_NE(result.rawBytes.find("\\u0001"), std::string::npos) << "a control character is escaped";
}

// A release file whose vendor holds a quote, a backslash, control characters
// and a character outside the BMP, in a folder named with one too. The value
// is written unquoted, so the quote is part of it; the control characters
// come out as blanks, as --list prints them.
TEST_F(JsonOutput, ListGivesTheColumnsOfEachHome)
{
    ASSERT_TRUE(emojiJdk.home().size() > 0);
    // A JRE: the folder without its javac.exe.
    ASSERT_TRUE(DeleteFileW((emojiJdk.home() + L"\\bin\\javac.exe").c_str()));
    const std::string vendor = "Ven\"dor\\x\t\x01\x1F \xF0\x9F\x98\x80";
    ASSERT_EQ(testsupport::writeValue({HKEY_LOCAL_MACHINE, L"SOFTWARE\\JavaSoft\\JDK\\77.0.1"}, L"JavaHome",
                                      StoredValue{REG_SZ, emojiJdk.home()}),
              ERROR_SUCCESS);
    HANDLE file = CreateFileW((emojiJdk.home() + L"\\release").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string content = "IMPLEMENTOR=" + vendor + "\nJAVA_VERSION=\"77.0.1\"\nOS_ARCH=\"x86\"\n";
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);

    rapidjson::Document document;
    const e2e::CliResult result = run(L"--list --json");
    ASSERT_TRUE(parsed(result, document));
    expectHeader(document, "list", 0, "allWritten");
    const rapidjson::Value* found = nullptr;
    for (const rapidjson::Value& home : document["homes"].GetArray()) {
        if (text(home["folder"]) == utf8(emojiJdk.home())) found = &home;
    }
    ASSERT_NE(found, nullptr) << result.rawBytes;
    EXPECT_EQ(text((*found)["vendor"]), "Ven\"dor\\x    \xF0\x9F\x98\x80");
    EXPECT_EQ(text((*found)["version"]), "77.0.1");
    EXPECT_EQ(text((*found)["arch"]), "x86");
    EXPECT_EQ(text((*found)["kind"]), "JRE") << "no javac.exe";
    EXPECT_TRUE((*found)["perUser"].GetBool()) << "the folder is in this user's Temp folder";
    EXPECT_TRUE((*found)["javaHome"].IsNull());
}

TEST_F(JsonOutput, JdkNamesWhatWasFoundAndChosen)
{
    install();
    rapidjson::Document document;
    ASSERT_TRUE(parsed(run(L"--jdk 17 --json --dry-run"), document));
    expectHeader(document, "jdk", 13, "wouldWrite");
    EXPECT_EQ(document["asked"].GetInt(), 17);
    EXPECT_EQ(text(document["chosen"]), utf8(jdk17()));
    EXPECT_EQ(document["found"].Size(), 4u);
    EXPECT_EQ(text((*variable(document, "JAVA_HOME"))["new"]["value"]), utf8(jdk17()));

    rapidjson::Document none;
    ASSERT_TRUE(parsed(run(L"--jdk 99 --json"), none));
    expectHeader(none, "jdk", 7, "noMatchingJdk");
    EXPECT_TRUE(none["chosen"].IsNull());
    EXPECT_TRUE(machineUnchanged());
}

TEST_F(JsonOutput, UndoTellsWhatItWouldRestoreAndWhatItRestored)
{
    rapidjson::Document nothing;
    ASSERT_TRUE(parsed(run(L"--undo --json"), nothing));
    expectHeader(nothing, "undo", 9, "nothingToUndo");
    EXPECT_FALSE(nothing["recordFound"].GetBool());

    ASSERT_EQ(run(L"--java-home \"{jdk}\" --quiet").exitCode, 0u);
    rapidjson::Document preview;
    ASSERT_TRUE(parsed(run(L"--undo --dry-run --json"), preview));
    expectHeader(preview, "undo", 13, "wouldWrite");
    EXPECT_TRUE(preview["dryRun"].GetBool());
    EXPECT_EQ(text((*variable(preview, "PATH"))["result"]), "wouldRestore");
    EXPECT_EQ(text((*variable(preview, "PATH"))["value"]["value"]), utf8(windowsPath));

    rapidjson::Document undone;
    ASSERT_TRUE(parsed(run(L"--undo --json"), undone));
    expectHeader(undone, "undo", 0, "allWritten");
    EXPECT_EQ(text(undone["recordProblem"]), "none");
    EXPECT_EQ(text((*variable(undone, "JAVA_HOME"))["result"]), "restored");
    EXPECT_TRUE((*variable(undone, "JAVA_HOME"))["value"].IsNull());
    EXPECT_TRUE(machineUnchanged());
}

// On a console the document goes through WriteConsoleW. The screen's rows
// are joined again here: rapidjson writes no blank outside a string, and
// this document's strings hold none, so a wrapped row loses nothing.
TEST_F(JsonOutput, OnAConsoleTheDocumentIsTheSameText)
{
    const e2e::CliResult onConsole = e2e::runOnConsole(L"--undo --dry-run --json");
    EXPECT_EQ(onConsole.exitCode, 9u);
    e2e::CliResult joined;
    joined.rawBytes = utf8(e2e::replaced(onConsole.output, L"\n", L""));

    rapidjson::Document document;
    ASSERT_TRUE(parsed(joined, document));
    expectHeader(document, "undo", 9, "nothingToUndo");
    EXPECT_TRUE(document["dryRun"].GetBool());
}

}  // namespace
