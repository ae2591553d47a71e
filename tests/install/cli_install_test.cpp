// The real executable's --install against jdk_server.py on 127.0.0.1 (its
// port in ZOVREL_JDK_SERVER_PORT): the JDK lands in the user's .jdks, the
// user scope is configured and --undo takes the variables back, and each of
// the install's own exit codes comes once. Each case names its server
// switches in the index path, followed by "~" and its own name, so the
// server's log shows which requests were its.

#include "HttpTransfer.h"
#include "InstallEnvironment.h"

#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace {

using testsupport::StoredValue;
using testsupport::systemEnvironment;
using testsupport::userEnvironment;

constexpr wchar_t top[] = L"jdk-21.0.9+10";
constexpr DWORD exitWaitMs = 120000;
const testsupport::RegistryLocation policy{HKEY_LOCAL_MACHINE, installPolicyKey};

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::wstring serverBase()
{
    const char* port = std::getenv("ZOVREL_JDK_SERVER_PORT");
    return port ? L"http://127.0.0.1:" + wide(port) : std::wstring();
}

std::wstring indexFor(const std::string& token)
{
    return serverBase() + L"/s/" + wide(token);
}

std::string serverLog()
{
    HttpClient client;
    std::string body;
    client.fetchText(serverBase() + L"/log", body);
    return body;
}

std::string fileBytes(const std::wstring& path)
{
    std::string bytes;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

std::wstring fromUtf8(const std::string& bytes)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(length > 0 ? length : 0, L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], length);
    return text;
}

// A run with its output and error streams in two files, as a deployment
// tool that keeps them apart starts it.
struct ToolRun {
    std::optional<DWORD> exitCode;
    std::wstring output;
    std::wstring errors;
};

ToolRun runTool(const std::wstring& arguments)
{
    const testsupport::TempFolder folder(L"zovrel install run");
    const std::wstring outputPath = folder.path() + L"\\out.txt";
    const std::wstring errorPath = folder.path() + L"\\err.txt";
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    ToolRun run;
    const HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                      0, nullptr);
    const HANDLE errors = CreateFileW(errorPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                      0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    std::wstring commandLine = L"\"" ZOVREL_EXE_PATH L"\" " + arguments;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
        DWORD code = 0;
        if (WaitForSingleObject(info.hProcess, exitWaitMs) == WAIT_OBJECT_0 && GetExitCodeProcess(info.hProcess, &code))
            run.exitCode = code;
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    CloseHandle(output);
    CloseHandle(errors);
    run.output = fromUtf8(fileBytes(outputPath));
    run.errors = fromUtf8(fileBytes(errorPath));
    return run;
}

void PrintTo(const ToolRun& run, std::ostream* out)
{
    *out << "exit " << (run.exitCode ? static_cast<long>(*run.exitCode) : -1L) << "\n"
         << testing::PrintToString(run.output) << "\n" << testing::PrintToString(run.errors);
}

void removeTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// Every archive the server sends has the same name whatever its content, so
// a part kept from another case (a refused archive keeps its download for a
// rerun) would be resumed into a mixture that never verifies.
void removeDownloadedParts()
{
    wchar_t folder[MAX_PATH + 1] = {};
    if (!GetTempPathW(MAX_PATH + 1, folder)) return;
    const std::wstring temporary = folder;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((temporary + L"OpenJDK*.zip.part").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        DeleteFileW((temporary + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

size_t occurrences(const std::wstring& text, const std::wstring& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The user's .jdks without this JDK, and a user scope without the three
// variables and any undo record, before and after each case; the values
// found are put back afterwards.
class CliInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(serverBase().empty()) << "run through run_with_server.py";
        ASSERT_TRUE(SUCCEEDED(userJdksFolder(jdks)));
        home = jdks + L"\\" + top;
        clear();
        ASSERT_FALSE(testsupport::pathExists(home));
    }

    void TearDown() override { clear(); }

    void clear()
    {
        removeTree(home);
        removeDownloadedParts();
        RemoveDirectoryW(jdks.c_str());  // only when this run left it empty
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Zovrel\\JavaEnv");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Zovrel\\JavaEnv");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, installPolicyKey);
        testsupport::deleteValue(userEnvironment, L"JAVA_HOME");
        testsupport::deleteValue(userEnvironment, L"JRE_HOME");
        testsupport::deleteValue(userEnvironment, L"PATH");
    }

    std::optional<StoredValue> user(const wchar_t* name) const { return testsupport::readValue(userEnvironment, name); }

    testsupport::SavedVariable savedJavaHome{userEnvironment, L"JAVA_HOME"};
    testsupport::SavedVariable savedJreHome{userEnvironment, L"JRE_HOME"};
    testsupport::SavedVariable savedPath{userEnvironment, L"PATH"};
    std::wstring jdks;
    std::wstring home;
};

TEST_F(CliInstall, InstallsConfiguresAndUndoesTheVariablesOnly)
{
    const ToolRun installed = runTool(L"--install 21 --user --index " + indexFor("ok~cli"));

    ASSERT_TRUE(installed.exitCode == 0u || installed.exitCode == 6u) << testing::PrintToString(installed);
    EXPECT_TRUE(testsupport::pathExists(home + L"\\bin\\java.exe"));
    EXPECT_TRUE(testsupport::pathExists(home + L"\\bin\\javac.exe"));
    EXPECT_EQ(user(L"JAVA_HOME"), (StoredValue{REG_SZ, home}));
    EXPECT_NE(installed.output.find(L"已安装 JDK 21.0.9+10-LTS：" + home), std::wstring::npos);
    EXPECT_NE(installed.output.find(L"当前用户的环境变量："), std::wstring::npos);
    // Progress on the error stream only, at most one line per tenth.
    EXPECT_NE(installed.errors.find(L"正在从 127.0.0.1 下载"), std::wstring::npos);
    EXPECT_NE(installed.errors.find(L"已下载 100%"), std::wstring::npos);
    EXPECT_LE(occurrences(installed.errors, L"已下载 "), 10u);
    EXPECT_LE(occurrences(installed.errors, L"已解压 "), 10u);
    EXPECT_EQ(installed.output.find(L"已下载"), std::wstring::npos);

    const ToolRun undone = runTool(L"--undo --user");

    EXPECT_EQ(undone.exitCode, 0u) << testing::PrintToString(undone);
    EXPECT_FALSE(user(L"JAVA_HOME"));
    EXPECT_FALSE(user(L"JRE_HOME"));
    EXPECT_TRUE(testsupport::pathExists(home + L"\\bin\\java.exe")) << "--undo keeps the installed JDK";
}

TEST_F(CliInstall, QuietPrintsNothingAnywhere)
{
    const ToolRun installed = runTool(L"--install lts --user --quiet --index " + indexFor("ok~quiet"));

    EXPECT_TRUE(installed.exitCode == 0u || installed.exitCode == 6u) << testing::PrintToString(installed);
    EXPECT_EQ(installed.output, L"");
    EXPECT_EQ(installed.errors, L"");
    EXPECT_TRUE(testsupport::pathExists(home + L"\\bin\\java.exe"));
    EXPECT_EQ(user(L"JAVA_HOME"), (StoredValue{REG_SZ, home}));
}

std::wstring programFiles()
{
    wchar_t folder[MAX_PATH] = {};
    GetEnvironmentVariableW(L"ProgramFiles", folder, MAX_PATH);
    return folder;
}

// Without --user: Program Files' Eclipse Adoptium (this 32-bit prefix has
// one Program Files; tests/wow64 covers the 64-bit one) and the machine
// scope; --undo takes the machine variables back and keeps the JDK.
TEST_F(CliInstall, MachineScopeInstallsIntoProgramFiles)
{
    const testsupport::SavedVariable savedMachineJavaHome{systemEnvironment, L"JAVA_HOME"};
    const testsupport::SavedVariable savedMachineJreHome{systemEnvironment, L"JRE_HOME"};
    const testsupport::SavedVariable savedMachinePath{systemEnvironment, L"PATH"};
    ASSERT_EQ(testsupport::deleteValue(systemEnvironment, L"JAVA_HOME"), ERROR_SUCCESS);
    const std::wstring adoptium = programFiles() + L"\\Eclipse Adoptium";
    const std::wstring machineHome = adoptium + L"\\" + top;
    removeTree(machineHome);

    const ToolRun installed = runTool(L"--install 21 --index " + indexFor("ok~machine"));
    const std::optional<StoredValue> javaHome = testsupport::readValue(systemEnvironment, L"JAVA_HOME");
    const ToolRun undone = runTool(L"--undo");
    const bool keptAfterUndo = testsupport::pathExists(machineHome + L"\\bin\\java.exe");
    removeTree(machineHome);
    RemoveDirectoryW(adoptium.c_str());

    EXPECT_TRUE(installed.exitCode == 0u || installed.exitCode == 6u) << testing::PrintToString(installed);
    EXPECT_NE(installed.output.find(L"系统环境变量："), std::wstring::npos) << testing::PrintToString(installed);
    EXPECT_EQ(javaHome, (StoredValue{REG_SZ, machineHome}));
    EXPECT_FALSE(testsupport::pathExists(home)) << "nothing in the user's .jdks";
    EXPECT_EQ(undone.exitCode, 0u) << testing::PrintToString(undone);
    EXPECT_FALSE(testsupport::readValue(systemEnvironment, L"JAVA_HOME"));
    EXPECT_TRUE(keptAfterUndo);
}

// The lab's policy names the index when the command line does not; an
// --index given wins over it.
TEST_F(CliInstall, ThePolicyIndexIsUsedAndTheOptionWins)
{
    ASSERT_EQ(testsupport::writeValue(policy, L"Index", StoredValue{REG_SZ, indexFor("ok~policy")}), ERROR_SUCCESS);
    const ToolRun byPolicy = runTool(L"--install 21 --user --quiet");
    EXPECT_TRUE(byPolicy.exitCode == 0u || byPolicy.exitCode == 6u) << testing::PrintToString(byPolicy);
    EXPECT_NE(serverLog().find("/s/ok~policy/upstream/"), std::string::npos);

    clear();
    ASSERT_EQ(testsupport::writeValue(policy, L"Index", StoredValue{REG_SZ, L"http://example.com"}), ERROR_SUCCESS);
    const ToolRun byOption = runTool(L"--install 21 --user --quiet --index " + indexFor("ok~optionwins"));
    EXPECT_TRUE(byOption.exitCode == 0u || byOption.exitCode == 6u) << testing::PrintToString(byOption);
    EXPECT_NE(serverLog().find("/s/ok~optionwins/upstream/"), std::string::npos);
}

// The policy's Mirror is tried before the index's link; a --mirror given
// wins over it, even over one that would be refused.
TEST_F(CliInstall, ThePolicyMirrorIsTriedFirstAndTheOptionWins)
{
    ASSERT_EQ(testsupport::writeValue(policy, L"Mirror", StoredValue{REG_SZ, indexFor("ok~polmirror") + L"/mirror"}),
              ERROR_SUCCESS);
    const ToolRun byPolicy = runTool(L"--install 21 --user --quiet --index " + indexFor("ok~polmirror"));
    EXPECT_TRUE(byPolicy.exitCode == 0u || byPolicy.exitCode == 6u) << testing::PrintToString(byPolicy);
    const std::string log = serverLog();
    EXPECT_NE(log.find("/s/ok~polmirror/mirror/21/jdk/"), std::string::npos);
    EXPECT_EQ(log.find("/s/ok~polmirror/upstream/"), std::string::npos) << "the mirror delivered";

    clear();
    ASSERT_EQ(testsupport::writeValue(policy, L"Mirror", StoredValue{REG_SZ, L"http://example.com/Adoptium"}),
              ERROR_SUCCESS);
    const ToolRun byOption = runTool(L"--install 21 --user --quiet --index " + indexFor("ok~mirrorwins") +
                                     L" --mirror " + indexFor("ok~mirrorwins") + L"/mirror");
    EXPECT_TRUE(byOption.exitCode == 0u || byOption.exitCode == 6u) << testing::PrintToString(byOption);
    EXPECT_NE(serverLog().find("/s/ok~mirrorwins/mirror/21/jdk/"), std::string::npos);
}

struct FailedInstall {
    const char* token;
    DWORD exitCode;
    const wchar_t* why;  // part of the line that tells why
    bool namesDroppedSource;
};

void PrintTo(const FailedInstall& row, std::ostream* out)
{
    *out << row.token;
}

class FailedCliInstall : public CliInstall, public ::testing::WithParamInterface<FailedInstall> {};

// Nothing installed and nothing written; the dropped source is named with
// its reason.
TEST_P(FailedCliInstall, EndsWithItsCodeAndWritesNothing)
{
    const FailedInstall& row = GetParam();
    const ToolRun run = runTool(L"--install 21 --user --index " + indexFor(row.token));

    EXPECT_EQ(run.exitCode, row.exitCode) << testing::PrintToString(run);
    EXPECT_NE(run.output.find(row.why), std::wstring::npos) << testing::PrintToString(run);
    const std::wstring dropped = L"下载源 127.0.0.1（" + indexFor(row.token) + L"/upstream/";
    EXPECT_EQ(run.output.find(dropped) != std::wstring::npos, row.namesDroppedSource) << testing::PrintToString(run);
    EXPECT_NE(run.output.find(L"没有写入任何环境变量。"), std::wstring::npos);
    EXPECT_FALSE(testsupport::pathExists(home));
    EXPECT_FALSE(user(L"JAVA_HOME"));
}

const FailedInstall failedInstalls[] = {
    {"upstream500~cli", 10, L"服务器答复 HTTP 500，已放弃。", true},
    {"badsum~cli", 11, L"SHA-256 校验值与索引不符，已放弃。", true},
    {"dotdot~cli", 12, L"无法安装下载的压缩包：压缩包已损坏或含有不安全的内容", false},
};

INSTANTIATE_TEST_SUITE_P(Server, FailedCliInstall, testing::ValuesIn(failedInstalls));

struct RefusedUrlCase {
    const char* label;
    std::wstring (*arguments)();
    const char* untouchedToken;  // no request of this case may reach the server
};

void PrintTo(const RefusedUrlCase& row, std::ostream* out)
{
    *out << row.label;
}

class RefusedUrl : public CliInstall, public ::testing::WithParamInterface<RefusedUrlCase> {};

// A plain-http URL to any host but this machine is refused before anything
// is sent, to it or to the other server given.
TEST_P(RefusedUrl, ExitsOneWithNothingSent)
{
    const ToolRun run = runTool(GetParam().arguments());

    EXPECT_EQ(run.exitCode, 1u) << testing::PrintToString(run);
    EXPECT_NE(run.output.find(L"拒绝使用地址 http://example.com"), std::wstring::npos) << testing::PrintToString(run);
    EXPECT_EQ(serverLog().find(GetParam().untouchedToken), std::string::npos);
    EXPECT_FALSE(testsupport::pathExists(home));
}

const RefusedUrlCase refusedUrls[] = {
    {"index", [] { return L"--install 21 --user --index http://example.com --mirror " + indexFor("ok~refused1"); },
     "~refused1"},
    {"mirror",
     [] { return L"--install 21 --user --mirror http://example.com/Adoptium --index " + indexFor("ok~refused2"); },
     "~refused2"},
};

INSTANTIATE_TEST_SUITE_P(Urls, RefusedUrl, testing::ValuesIn(refusedUrls));

}  // namespace
