// A copy of the tool in a download folder next to DLLs someone planted
// there: whatever the tool does, and however it is run, it never loads one.
// Wine is told to prefer a native DLL for each planted name, as Windows does
// for any name outside its known DLLs, so a planted file that the loader
// looked at would be loaded and leave its mark.

#include "tests/e2e/AppDriver.h"
#include "tests/e2e/FolderDialog.h"
#include "tests/e2e/MachineEnvironmentFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace id = e2e::id;

namespace {

// The DLLs the tool's process loads under Wine (WINEDEBUG=+loaddll over the
// runs below) that Windows does not pin to System32. Left out, as only
// Wine's own system libraries import them: version.dll and zlib1.dll
// (Wine's user32, when the process starts; Windows' user32 imports
// neither), msimg32.dll (Wine's uxtheme, through its own delay loader),
// and Wine's kernelbase, win32u, ucrtbase and winex11.drv.
constexpr const wchar_t* plantedNames[] = {L"userenv", L"uxtheme", L"comctl32"};

// The marker DLL as built; planted copies of it write "<copy>.loaded".
std::wstring markerDll()
{
    return e2e::winePath(ZOVREL_MARKER_DLL_UNIX_PATH);
}

std::vector<std::wstring> marksIn(const std::wstring& folder)
{
    std::vector<std::wstring> marks;
    WIN32_FIND_DATAW found{};
    const UniqueFind search(FindFirstFileW((folder + L"\\*.loaded").c_str(), &found));
    if (!search) return marks;
    do {
        marks.push_back(found.cFileName);
    } while (FindNextFileW(search.get(), &found));
    return marks;
}

std::optional<std::wstring> environmentVariable(const wchar_t* name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, &value[0], size));
    return value;
}

// A variable of the test process, which the tool inherits, set for the
// owner's lifetime. Wine reads WINEDLLOVERRIDES when a process starts.
class InheritedVariable {
public:
    InheritedVariable(const wchar_t* name, const std::wstring& value) : name_(name), old_(environmentVariable(name))
    {
        SetEnvironmentVariableW(name_, value.c_str());
    }
    InheritedVariable(const InheritedVariable&) = delete;
    InheritedVariable& operator=(const InheritedVariable&) = delete;
    ~InheritedVariable() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }

private:
    const wchar_t* name_;
    std::optional<std::wstring> old_;
};

// The overrides the test run already has, plus "native first" for the planted names.
std::wstring nativeFirstForPlantedNames()
{
    std::wstring names;
    for (const wchar_t* name : plantedNames) names += (names.empty() ? L"" : L",") + std::wstring(name);
    const std::optional<std::wstring> existing = environmentVariable(L"WINEDLLOVERRIDES");
    return (existing && !existing->empty() ? *existing + L";" : L"") + names + L"=n,b";
}

// The full path of the module `name` in `process`, or an empty string.
std::wstring loadedModulePath(HANDLE process, const wchar_t* name)
{
    HMODULE modules[512];
    DWORD bytes = 0;
    if (!EnumProcessModules(process, modules, sizeof modules, &bytes)) return {};
    for (DWORD index = 0; index < bytes / sizeof(HMODULE) && index < std::size(modules); ++index) {
        wchar_t base[MAX_PATH];
        wchar_t path[MAX_PATH];
        if (GetModuleBaseNameW(process, modules[index], base, MAX_PATH) && lstrcmpiW(base, name) == 0 &&
            GetModuleFileNameExW(process, modules[index], path, MAX_PATH)) {
            return path;
        }
    }
    return {};
}

class PlantedDllTest : public e2e::MachineEnvironmentTest {
protected:
    void SetUp() override
    {
        MachineEnvironmentTest::SetUp();
        ASSERT_FALSE(downloads.path().empty());
        ASSERT_TRUE(CopyFileW(e2e::toolPath().c_str(), tool().c_str(), TRUE));
        ASSERT_TRUE(CopyFileW(e2e::companionPath().c_str(), companion().c_str(), TRUE));
        for (const wchar_t* name : plantedNames) {
            ASSERT_TRUE(CopyFileW(markerDll().c_str(), (downloads.path() + L"\\" + name + L".dll").c_str(), TRUE));
        }
    }

    std::wstring tool() const { return downloads.path() + L"\\zovrel-javaenv.exe"; }
    std::wstring companion() const { return downloads.path() + L"\\zovrel-javaenv.com"; }

    // As Explorer starts a program: its own folder as the current directory.
    e2e::StartOptions fromDownloads() const { return {tool(), downloads.path(), {}}; }

    testsupport::TempFolder downloads{L"zovrel 下载"};
    InheritedVariable overrides{L"WINEDLLOVERRIDES", nativeFirstForPlantedNames()};
};

// The marker itself: loaded, it leaves its mark (else the test below could not fail).
TEST_F(PlantedDllTest, MarkerLeavesItsMarkWhenLoaded)
{
    const std::wstring copy = downloads.path() + L"\\preload-check.dll";
    ASSERT_TRUE(CopyFileW(markerDll().c_str(), copy.c_str(), TRUE));
    const UniqueModule loaded(LoadLibraryExW(copy.c_str(), nullptr, 0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(marksIn(downloads.path()), std::vector<std::wstring>{L"preload-check.dll.loaded"});
}

struct Run {
    const char* name;
    // Drives the tool started as `start` says; a configuration uses `jdkHome`.
    void (*drive)(const e2e::StartOptions& start, const std::wstring& jdkHome);
};

void PrintTo(const Run& run, std::ostream* out)
{
    *out << run.name;
}

void startWindow(const e2e::StartOptions& start, const std::wstring&)
{
    const e2e::AppDriver app(start);
    ASSERT_TRUE(app.ready()) << "the tool's window did not appear";
    // Still common controls 6, from the side-by-side store.
    const std::wstring commonControls = loadedModulePath(app.process(), L"comctl32.dll");
    std::wstring lower = commonControls;
    CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    EXPECT_NE(lower.find(L"\\winsxs\\x86_microsoft.windows.common-controls_"), std::wstring::npos)
        << testing::PrintToString(commonControls);
}

void configure(const e2e::StartOptions& start, const std::wstring& jdkHome)
{
    const e2e::AppDriver app(start);
    ASSERT_TRUE(app.ready()) << "the tool's window did not appear";
    ASSERT_TRUE(app.setText(id::folderEdit, jdkHome));
    app.click(id::configureButton);
    const HWND box = app.waitForMessageBox();
    ASSERT_NE(box, nullptr) << "no message box after the click";
    EXPECT_EQ(e2e::readMessageBox(box).text, L"配置Java环境成功！");
    e2e::pressDialogButton(box, IDOK);
    EXPECT_TRUE(e2e::waitUntil([&] { return !IsWindow(box); }));
}

void browse(const e2e::StartOptions& start, const std::wstring&)
{
    const e2e::AppDriver app(start);
    ASSERT_TRUE(app.ready()) << "the tool's window did not appear";
    app.click(id::browseButton);
    const e2e::FolderDialog dialog(app);
    ASSERT_TRUE(dialog.found()) << "no folder dialog";
    ASSERT_NE(dialog.computerItem(), nullptr) << "the dialog's tree shows no computer";
    EXPECT_TRUE(dialog.cancel());
}

void commandLine(const e2e::StartOptions& start, const std::wstring& jdkHome)
{
    e2e::StartOptions withArguments = start;
    withArguments.arguments = L"--java-home \"" + jdkHome + L"\" --quiet";
    const e2e::AppDriver run(withArguments);
    EXPECT_EQ(run.waitForExit(), std::optional<DWORD>(0));
}

// The same through the console companion, which starts the executable beside it.
void companionCommandLine(const e2e::StartOptions& start, const std::wstring& jdkHome)
{
    e2e::StartOptions throughCompanion = start;
    throughCompanion.executable = start.currentDirectory + L"\\zovrel-javaenv.com";
    commandLine(throughCompanion, jdkHome);
}

class PlantedDllRunTest : public PlantedDllTest, public ::testing::WithParamInterface<Run> {};

TEST_P(PlantedDllRunTest, LoadsNone)
{
    GetParam().drive(fromDownloads(), jdk.home());
    EXPECT_EQ(marksIn(downloads.path()), std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(Runs, PlantedDllRunTest,
                         ::testing::Values(Run{"StartUp", startWindow}, Run{"ConfigureClick", configure},
                                           Run{"FolderDialog", browse}, Run{"CommandLine", commandLine},
                                           Run{"CompanionCommandLine", companionCommandLine}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
