// --dry-run as a lab's detection script meets it: the deployment line run
// again with --dry-run tells by its exit code whether the machine is
// configured already (0), would be written (13), or would be refused as the
// real run would be refused; the environment and the undo records stay as
// they were, byte for byte.

#include "tests/e2e/CliRun.h"
#include "tests/e2e/InstalledJdksFixture.h"
#include "tests/support/Registry.h"
#include "tests/support/StandInSwitch.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using e2e::javaSuffix;
using e2e::windowsPath;
using testsupport::StoredValue;
using testsupport::systemEnvironment;
using testsupport::userEnvironment;

namespace {

// Every value below a key, with its subkey, name, type and bytes, in
// registry order; empty when the key is absent.
void collectKey(HKEY root, const std::wstring& path, std::vector<std::wstring>& entries)
{
    HKEY key = nullptr;
    // Opening for reading only means collecting never creates a key, so an absent record adds no
    // entries and two snapshots of a machine without one still compare equal.
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    wchar_t name[256];
    BYTE data[8192];
    for (DWORD index = 0;; ++index) {
        // The lengths are reset on each pass because RegEnumValueW writes back the size of the
        // value it just read; without the reset, a short value would shrink the buffer offered for
        // the next one.
        DWORD nameLength = 256, type = 0, size = sizeof data;
        // The loop stops at the first index that does not return ERROR_SUCCESS, which is
        // ERROR_NO_MORE_ITEMS once every value has been read.
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        // The bytes are read as size / 2 wide characters, so a REG_SZ keeps its terminating NUL:
        // "ab" stored as 6 bytes gives 3 characters. Because the fields are joined with '|', a
        // change in any one of them changes the entry.
        entries.push_back(path + L"|" + name + L"|" + std::to_wstring(type) + L"|" +
                          std::wstring(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t)));
    }
    // Subkey names are gathered first so the handle can be closed before recursing. A key's values
    // therefore come before its subkeys' values, and that order matters because snapshots compare
    // as ordered vectors.
    std::vector<std::wstring> subkeys;
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.emplace_back(name);
    }
    RegCloseKey(key);
    for (const std::wstring& subkey : subkeys) collectKey(root, path + L"\\" + subkey, entries);
}

// The six variables a run may touch and both undo records.
struct RegistryState {
    // There are six slots in a fixed order: machine JAVA_HOME, JRE_HOME and PATH, then the same
    // three for the user. Each holds what readValue returned, so two snapshots compare slot by
    // slot.
    std::vector<std::optional<StoredValue>> variables;
    // Every value under the machine record key comes first, then every value under the user one,
    // as collectKey formats them.
    std::vector<std::wstring> records;

    static RegistryState read()
    {
        RegistryState state;
        for (const auto* where : {&systemEnvironment, &userEnvironment}) {
            for (const wchar_t* name : {L"JAVA_HOME", L"JRE_HOME", L"PATH"}) {
                state.variables.push_back(testsupport::readValue(*where, name));
            }
        }
        collectKey(HKEY_LOCAL_MACHINE, L"Software\\Zovrel\\JavaEnv", state.records);
        collectKey(HKEY_CURRENT_USER, L"Software\\Zovrel\\JavaEnv", state.records);
        return state;
    }

    bool operator==(const RegistryState& other) const
    {
        // Two states are equal only if all six slots match and the record entries match in count,
        // order and content.
        return variables == other.variables && records == other.records;
    }
};

bool machineRecordExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Zovrel\\JavaEnv", 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

class DryRun : public e2e::InstalledJdks {
protected:
    // A folder holding another java.exe, put first on the machine PATH as
    // installers' shim folders are.
    void putAnotherJavaFirst()
    {
        // The shim holds a java.exe, so a PATH lookup for java finds one in that folder before the
        // Windows entries.
        ASSERT_TRUE(shim.writeFile(L"java.exe"));
        // The machine PATH is replaced outright, with the shim first and the Windows folders after
        // it, and stored as REG_EXPAND_SZ.
        ASSERT_EQ(writeValue(systemEnvironment, L"PATH", StoredValue{REG_EXPAND_SZ, shim.path() + L";" + windowsPath}),
                  ERROR_SUCCESS);
    }

    void configure(const std::wstring& arguments, DWORD exitCode)
    {
        const e2e::CliResult result = e2e::runRedirected(placed(arguments));
        ASSERT_EQ(result.exitCode, exitCode) << result.rawBytes;
    }

    std::wstring placed(const std::wstring& text) const
    {
        // The fixture's own placement runs first and then {shim} is replaced, so a case's text may
        // name both the JDK and the shim folder.
        return e2e::replaced(MachineEnvironmentTest::placed(text), L"{shim}", shim.path());
    }

    testsupport::TempFolder shim{L"zovrel javapath"};
};

enum class Before {
    fresh,
    configured,
    configuredForTheUser,
    anotherJavaFirst,
    configuredBehindAnotherJava,
    pathNearTheLimit,
    noMachinePath,
    installedJdks,
};

struct DryRunCase {
    const char* label;
    Before before;
    const wchar_t* arguments;
    const wchar_t* standInSwitch;  // nullptr: none
    // This is compared with the tool's exit code by EXPECT, so the expected lines are still
    // checked when the code differs.
    DWORD exitCode;
    // An empty list checks only the exit code and the unchanged registry.
    std::vector<std::wstring> lines;  // each must be a whole line of the output ("{jdk}", "{shim}" placed)
};

std::ostream& operator<<(std::ostream& out, const DryRunCase& c)
{
    return out << c.label;
}

const std::wstring dryRunLine = L"试运行：没有修改任何内容。";
const std::wstring afterChange = L"按此修改之后：";
const std::wstring jdkWins = L"新打开的命令行窗口会运行 {jdk}\\bin\\java.exe，即 JAVA_HOME 的 bin 文件夹中的 Java。";
const std::wstring shimWins = L"新打开的命令行窗口会运行 {shim}\\java.exe：PATH 中的这个文件夹排在 %JAVA_HOME%\\bin "
                              L"之前，请把它从系统变量 PATH 中删除或移到后面。";
// This is the planned PATH for a fresh machine: the Windows entries unchanged, with the Java
// suffix appended.
const std::wstring freshPathLine =
    L"PATH：" + windowsPath + L" -> " + windowsPath + javaSuffix + L"（将会写入）";

const DryRunCase dryRunCases[] = {
    {"a fresh machine would be written",
     Before::fresh,
     L"--java-home \"{jdk}\" --dry-run",
     nullptr,
     13,
     {dryRunLine, L"系统环境变量：", L"JAVA_HOME：（未设置） -> {jdk}（将会写入）",
      L"JRE_HOME：（未设置） -> %JAVA_HOME%（将会写入）", freshPathLine, afterChange, jdkWins}},
    {"a configured machine needs nothing",
     Before::configured,
     L"--dry-run --java-home \"{jdk}\"",
     nullptr,
     0,
     {dryRunLine, L"JAVA_HOME：已是要写入的值，无需修改。", L"JRE_HOME：已是要写入的值，无需修改。",
      L"PATH：已是要写入的值，无需修改。", afterChange, jdkWins}},
    {"configured, but another java comes first",
     Before::configuredBehindAnotherJava,
     L"--java-home \"{jdk}\" --dry-run",
     nullptr,
     6,
     {L"PATH：已是要写入的值，无需修改。", afterChange, shimWins}},
    // The verdict is judged on the planned values, not on today's machine.
    {"fresh, another java first: the verdict after the change names it",
     Before::anotherJavaFirst,
     L"--java-home \"{jdk}\" --dry-run",
     nullptr,
     13,
     {L"JAVA_HOME：（未设置） -> {jdk}（将会写入）", afterChange, shimWins}},
    {"fresh, another java first, with --java-first",
     Before::anotherJavaFirst,
     L"--java-home \"{jdk}\" --java-first --dry-run",
     nullptr,
     13,
     {L"PATH：{shim};" + windowsPath + L" -> %JAVA_HOME%\\bin;%JRE_HOME%\\bin;{shim};" + windowsPath + L"（将会写入）",
      afterChange, jdkWins}},
    // Without trying, a dry run cannot know the shell object will refuse.
    {"system writes refused by the shell object",
     Before::fresh,
     L"--java-home \"{jdk}\" --dry-run",
     standin::refuseSystemWrites,
     13,
     {L"JAVA_HOME：（未设置） -> {jdk}（将会写入）"}},
    {"the user scope, fresh",
     Before::fresh,
     L"--java-home \"{jdk}\" --user --dry-run",
     nullptr,
     13,
     {L"当前用户的环境变量：", L"PATH：（未设置） -> %JAVA_HOME%\\bin;%JRE_HOME%\\bin（将会写入）"}},
    {"the user scope, configured",
     Before::configuredForTheUser,
     L"--java-home \"{jdk}\" --user --dry-run",
     nullptr,
     0,
     {L"当前用户的环境变量：", L"PATH：已是要写入的值，无需修改。"}},
    {"--jdk chooses as the real run does",
     Before::installedJdks,
     L"--jdk 17 --dry-run",
     nullptr,
     13,
     {dryRunLine, L"JRE_HOME：（未设置） -> %JAVA_HOME%（将会写入）"}},
    {"machine PATH missing: the rest would be written", Before::noMachinePath, L"--java-home \"{jdk}\" --dry-run",
     nullptr, 13, {L"PATH：不会写入。系统变量 PATH 为空或不存在。为避免用 Java 的条目替换整个 PATH，没有写入它。"}},
    {"blank folder", Before::fresh, L"--java-home \" \" --dry-run", nullptr, 1, {}},
    {"folder check", Before::fresh, L"--dry-run --java-home \"{jdk}\\nothing\"", nullptr, 5,
     {L"没有写入任何环境变量。如确实要配置该路径，请加上 --force。"}},
    {"folder check, forced", Before::fresh, L"--dry-run --force --java-home \"{jdk}\\nothing\"", nullptr, 13,
     {L"JAVA_HOME：（未设置） -> {jdk}\\nothing（将会写入）"}},
    // A bin folder is never written: the run would take the home above it.
    {"bin folder", Before::fresh, L"--dry-run --java-home \"{jdk}\\bin\"", nullptr, 13,
     {L"改为配置上一级的JDK文件夹：{jdk}", L"JAVA_HOME：（未设置） -> {jdk}（将会写入）"}},
    {"no such JDK", Before::installedJdks, L"--jdk 99 --dry-run", nullptr, 7, {}},
    {"PATH would pass the limit", Before::pathNearTheLimit, L"--java-home \"{jdk}\" --dry-run", nullptr, 8, {}},
    {"shell object unavailable", Before::fresh, L"--java-home \"{jdk}\" --dry-run", standin::unavailable, 3, {}},
    {"nothing to undo", Before::fresh, L"--undo --dry-run", nullptr, 9, {L"没有可以撤销的配置。"}},
    {"undo would restore", Before::configured, L"--undo --dry-run", nullptr, 13,
     {dryRunLine, L"系统环境变量：", L"JAVA_HOME：将恢复为 （未设置）", L"PATH：将恢复为 " + windowsPath}},
    {"undo of the user scope", Before::configuredForTheUser, L"--undo --user --dry-run", nullptr, 13,
     {L"当前用户的环境变量：", L"PATH：将恢复为 （未设置）"}},
    {"--dry-run alone", Before::fresh, L"--dry-run", nullptr, 1, {L"无法识别的参数或缺少参数值：--dry-run"}},
    {"--dry-run with --show", Before::fresh, L"--show --dry-run", nullptr, 1, {}},
};

class DryRunCases : public DryRun, public testing::WithParamInterface<DryRunCase> {
protected:
    void prepare(Before before)
    {
        switch (before) {
        case Before::fresh:
            break;
        case Before::configured:
            // A real run writes the variables and the machine undo record, so the dry run finds
            // everything up to date and the undo cases have a record.
            return configure(L"--java-home \"{jdk}\"", 0);
        case Before::configuredForTheUser:
            return configure(L"--java-home \"{jdk}\" --user", 0);
        case Before::anotherJavaFirst:
            return putAnotherJavaFirst();
        case Before::configuredBehindAnotherJava:
            // The real run is expected to exit 6 here, the same code the dry-run case for this
            // setup expects.
            putAnotherJavaFirst();
            return configure(L"--java-home \"{jdk}\"", 6);
        case Before::pathNearTheLimit: {
            // Each appended entry adds 31 characters, so the loop ends with a PATH of at least
            // 32760 and under 32791 characters. The matching case expects exit 8.
            std::wstring longPath = windowsPath;
            while (longPath.size() < 32760) longPath += L";C:\\Program Files\\Some Tool\\bin";
            ASSERT_EQ(writeValue(systemEnvironment, L"PATH", StoredValue{REG_EXPAND_SZ, longPath}), ERROR_SUCCESS);
            break;
        }
        case Before::noMachinePath:
            // Without a machine PATH the tool plans the other variables but not PATH, as the
            // matching case's expected line shows.
            ASSERT_EQ(testsupport::deleteValue(systemEnvironment, L"PATH"), ERROR_SUCCESS);
            break;
        case Before::installedJdks:
            return install();
        }
    }
};

TEST_P(DryRunCases, ExitsAsTheRealRunWouldAndChangesNothing)
{
    const DryRunCase& c = GetParam();
    prepare(c.before);
    std::optional<testsupport::StandInSwitch> standInSwitch;
    // The switch is set only for cases that name one, and only after prepare, so the setup runs
    // are never affected by it.
    if (c.standInSwitch) standInSwitch.emplace(c.standInSwitch);
    const RegistryState before = RegistryState::read();

    const e2e::CliResult result = e2e::runRedirected(placed(c.arguments));

    ASSERT_TRUE(result.exitCode.has_value()) << "the tool did not end";
    EXPECT_EQ(*result.exitCode, c.exitCode) << result.rawBytes;
    EXPECT_TRUE(RegistryState::read() == before) << "the dry run changed the registry";
    const std::vector<std::wstring> lines = e2e::linesOf(result.output);
    for (const std::wstring& line : c.lines) {
        // Each expected line is placed like the arguments and must equal one whole output line;
        // the order of the lines is not checked.
        EXPECT_NE(std::find(lines.begin(), lines.end(), placed(line)), lines.end())
            << "missing line; whole output:\n"
            << result.rawBytes;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DryRunCases, testing::ValuesIn(dryRunCases));

// The detection rule end to end: 13 before, the real run, 0 after; and no
// undo record appears from a dry run alone.
TEST_F(DryRun, TellsWhetherTheRealRunIsStillNeeded)
{
    // The same line serves all three runs, so --quiet applies to each of them, and the last run
    // checks that a dry run under --quiet prints nothing.
    const std::wstring line = placed(L"--java-home \"{jdk}\" --quiet");
    EXPECT_EQ(e2e::runRedirected(line + L" --dry-run").exitCode, 13u);
    EXPECT_FALSE(machineRecordExists());
    EXPECT_TRUE(machineUnchanged());

    ASSERT_EQ(e2e::runRedirected(line).exitCode, 0u);
    EXPECT_TRUE(machineRecordExists());

    const e2e::CliResult again = e2e::runRedirected(line + L" --dry-run");
    // After the real run, the same dry run exits 0, which tells a detection script that no run is
    // needed.
    EXPECT_EQ(again.exitCode, 0u);
    EXPECT_EQ(again.rawBytes, "") << "--quiet holds for a dry run too";
}

// A dry run of --undo decides as --undo does: a variable changed since is
// named and left alone, and the record stays for the real undo.
TEST_F(DryRun, UndoNamesAVariableChangedSinceAndKeepsTheRecord)
{
    configure(L"--java-home \"{jdk}\"", 0);
    // PATH now holds the written value plus one more entry, so it no longer matches what the run
    // wrote.
    const StoredValue changed{REG_EXPAND_SZ, windowsPath + javaSuffix + L";C:\\Installed Later"};
    ASSERT_EQ(writeValue(systemEnvironment, L"PATH", changed), ERROR_SUCCESS);

    const e2e::CliResult preview = e2e::runRedirected(L"--undo --dry-run");

    // The exit is 13 because JAVA_HOME and JRE_HOME would still be restored, even though PATH is
    // kept.
    EXPECT_EQ(preview.exitCode, 13u);
    const std::vector<std::wstring> lines = e2e::linesOf(preview.output);
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"PATH：配置之后又被修改过，保持不变。"), lines.end())
        << preview.rawBytes;
    // Both variables still hold what the configuring run and the test wrote, so the preview
    // touched neither.
    EXPECT_EQ(machine(L"PATH"), changed);
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk.home()}));
    // The record left in place by the preview lets the real undo run; with PATH kept, it exits 4.
    EXPECT_EQ(e2e::runRedirected(L"--undo").exitCode, 4u) << "the real undo still finds its record";
    EXPECT_FALSE(machine(L"JAVA_HOME").has_value());
}

}  // namespace
