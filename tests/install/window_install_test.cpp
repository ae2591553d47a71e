// The window's way to a JDK on a machine that has none, against jdk_server.py
// on 127.0.0.1 (its port in ZOVREL_JDK_SERVER_PORT), which the lab policy's
// Index names, as a lab points its machines at its own server. The real
// executable is driven with real messages: the offer beside the warning,
// the version choice, the progress dialog, the configuration's own boxes
// after it; a cancel halfway, a Program Files that refuses the JDK, sources
// that all fail, and the chooser's download row.
//
// The suites run in three ctest entries (tests/install/CMakeLists.txt):
// WindowInstallWithoutRights needs Program Files' Eclipse Adoptium made
// unwritable around it, WindowInstallConsole leaves what it configured for
// the driver that then asks a new console (tests/newconsole), and the rest
// need neither.

#include "HttpTransfer.h"
#include "InstallEnvironment.h"

#include "tests/e2e/AppDriver.h"
#include "tests/e2e/MachineEnvironmentFixture.h"
#include "tests/support/ParamPrint.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using e2e::AppDriver;
using testsupport::StoredValue;
using testsupport::systemEnvironment;
using testsupport::userEnvironment;

// The ids of the window's install dialogs, written out as a test reads them.
constexpr int offerButton = 1001;
constexpr int newestVersion = 2000;
constexpr int asAdministrator = 1001;
constexpr int forThisUser = 1002;
constexpr int writeNothing = 1003;
constexpr int chooserList = 1002;

constexpr wchar_t top[] = L"jdk-21.0.9+10";
constexpr DWORD installWaitMs = 90000;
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

// Every child's text, one per line: what a dialog shows.
BOOL CALLBACK appendText(HWND child, LPARAM texts)
{
    *reinterpret_cast<std::wstring*>(texts) += e2e::windowText(child) + L"\n";
    return TRUE;
}

std::wstring shownText(HWND dialog)
{
    std::wstring shown;
    EnumChildWindows(dialog, appendText, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

bool contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

HWND progressBar(HWND dialog)
{
    return FindWindowExW(dialog, nullptr, PROGRESS_CLASSW, nullptr);
}

int progressPosition(HWND dialog)
{
    return static_cast<int>(SendMessageW(progressBar(dialog), PBM_GETPOS, 0, 0));
}

uint64_t fileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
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

// The names in a folder, "." and ".." left out; none when it is absent.
std::vector<std::wstring> entriesOf(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::wstring temporaryFolder()
{
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    return folder;
}

// The parts of earlier downloads: every archive the server sends has the
// same name, and a part of another case's content would be resumed.
std::vector<std::wstring> downloadedParts()
{
    std::vector<std::wstring> parts;
    for (const std::wstring& name : entriesOf(temporaryFolder())) {
        if (name.rfind(L"OpenJDK", 0) == 0 && name.size() > 9 && name.substr(name.size() - 9) == L".zip.part")
            parts.push_back(temporaryFolder() + name);
    }
    return parts;
}

// The size the index gives for the newest LTS package, as a test case's
// token makes the server answer.
uint64_t packageSize(const std::wstring& index)
{
    HttpClient client;
    std::string body;
    client.fetchText(index + L"/v3/assets/latest/21/hotspot?architecture=" + machineArchitecture(), body);
    const size_t at = body.find("\"size\": ");
    return at == std::string::npos ? 0 : std::strtoull(body.c_str() + at + 8, nullptr, 10);
}

// One tenth of a megabyte, rounded up, as the window shows sizes.
std::wstring megabytes(uint64_t bytes)
{
    const uint64_t tenths = (bytes * 10 + 1024 * 1024 - 1) / (1024 * 1024);
    return std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10);
}

// Drives one case: the policy names the server by the case's token; the
// user's .jdks and Program Files hold no JDK of the server's and the
// temporary folder no part, before and after. `Base` decides what else is
// set up and put back.
template <typename Base, bool english = false>
class InstallDriver : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_FALSE(serverBase().empty()) << "run through run_with_server.py";
        ASSERT_TRUE(SUCCEEDED(userJdksFolder(userJdks)));
        ASSERT_TRUE(SUCCEEDED(machineJdksFolder(machineArchitecture(), machineJdks)));
        clear();
    }

    void clear()
    {
        removeTree(userJdks + L"\\" + top);
        RemoveDirectoryW(userJdks.c_str());  // only when nothing else is in it
        removeTree(machineJdks + L"\\" + top);
        for (const std::wstring& part : downloadedParts()) DeleteFileW(part.c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, installPolicyKey);
    }

    // The index (and, when asked, the mirror) of the server for `token`.
    std::wstring pointPolicyAt(const std::string& token, bool mirror = false)
    {
        const std::wstring index = serverBase() + L"/s/" + wide(token);
        EXPECT_EQ(writeValue(policy, L"Index", StoredValue{REG_SZ, index}), ERROR_SUCCESS);
        if (mirror) {
            EXPECT_EQ(writeValue(policy, L"Mirror", StoredValue{REG_SZ, index + L"/mirror"}), ERROR_SUCCESS);
        }
        return index;
    }

    // An empty box, a click, the offer taken: the version choice.
    HWND versionChoice()
    {
        app.click(e2e::id::configureButton);
        HWND offer = app.waitForDialogWith(offerButton);
        if (!offer) return nullptr;
        e2e::pressDialogButton(offer, offerButton);
        return app.waitForDialogWith(newestVersion);
    }

    // The newest version taken: the progress dialog.
    HWND progressDialog()
    {
        HWND choice = versionChoice();
        if (!choice) return nullptr;
        e2e::pressDialogButton(choice, IDOK);
        return waitForProgress();
    }

    HWND waitForProgress()
    {
        HWND dialog = nullptr;
        e2e::waitUntil([&] {
            dialog = e2e::findTopLevel(app.processId(), [](HWND w) { return progressBar(w) != nullptr; });
            return dialog != nullptr;
        });
        return dialog;
    }

    // The message box that follows, read and answered with OK.
    std::wstring nextBox(DWORD timeoutMs = installWaitMs)
    {
        HWND box = app.waitForMessageBox(timeoutMs);
        if (!box) return L"(no box)";
        const std::wstring text = e2e::readMessageBox(box).text;
        e2e::pressDialogButton(box, IDOK);
        return text;
    }

    static e2e::StartOptions startOptions()
    {
        e2e::StartOptions options;
        if (english) {
            options.arguments = L"--lang en";
            options.title = e2e::englishWindowTitle;
        }
        return options;
    }

    std::wstring userJdks;
    std::wstring machineJdks;
    AppDriver app{startOptions()};
};

// The machine and user scopes as MachineEnvironmentTest sets them and puts them back.
class WindowInstall : public InstallDriver<e2e::MachineEnvironmentTest> {
protected:
    void TearDown() override
    {
        clear();
        MachineEnvironmentTest::TearDown();
    }

    std::optional<StoredValue> user(const wchar_t* name) const { return testsupport::readValue(userEnvironment, name); }
};

TEST_F(WindowInstall, TheVersionChoiceListsTheLtsMajorsNewestFirstWithTheirSize)
{
    const std::wstring index = pointPolicyAt("ok~versions");
    const uint64_t size = packageSize(index);
    ASSERT_GT(size, 0u);
    ASSERT_TRUE(app.ready());

    HWND choice = versionChoice();

    ASSERT_NE(choice, nullptr) << "no version choice after the offer";
    const std::wstring size21 = megabytes(size);
    EXPECT_EQ(e2e::windowText(GetDlgItem(choice, newestVersion)), L"JDK 21（推荐）   下载 " + size21 + L" MB");
    EXPECT_EQ(e2e::windowText(GetDlgItem(choice, newestVersion + 1)), L"JDK 17   下载 " + size21 + L" MB");
    EXPECT_EQ(e2e::windowText(GetDlgItem(choice, newestVersion + 2)), L"JDK 11   下载 " + size21 + L" MB");
    EXPECT_EQ(e2e::windowText(GetDlgItem(choice, newestVersion + 3)), L"JDK 8   下载 " + size21 + L" MB");
    EXPECT_EQ(GetDlgItem(choice, newestVersion + 4), nullptr) << "four LTS majors, no more";
    EXPECT_EQ(SendMessageW(GetDlgItem(choice, newestVersion), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(app.window())) << "modal like the other boxes";
    e2e::pressDialogButton(choice, IDCANCEL);
    EXPECT_TRUE(e2e::waitUntil([&] { return !IsWindow(choice); }));
    EXPECT_TRUE(downloadedParts().empty()) << "nothing fetched before the choice";
    EXPECT_TRUE(machineUnchanged());
}

// The chooser's last row leads to the same choice.
TEST_F(WindowInstall, TheChoosersLastRowReachesTheVersionChoice)
{
    pointPolicyAt("ok~chooser");
    ASSERT_EQ(writeValue(systemEnvironment, L"JAVA_HOME", StoredValue{REG_SZ, jdk.home()}), ERROR_SUCCESS);
    ASSERT_TRUE(app.ready());
    app.click(e2e::id::configureButton);
    HWND chooser = app.waitForDialogWith(chooserList);
    ASSERT_NE(chooser, nullptr) << "no chooser for the JDK that JAVA_HOME names";
    HWND list = GetDlgItem(chooser, chooserList);
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2) << "the home found, then the download row";

    ASSERT_TRUE(app.bringToFront());
    ASSERT_TRUE(app.press({VK_END}));
    ASSERT_TRUE(app.press({VK_RETURN}));
    HWND choice = app.waitForDialogWith(newestVersion);

    ASSERT_NE(choice, nullptr) << "the last row does not lead to the version choice";
    EXPECT_FALSE(IsWindow(chooser));
    EXPECT_EQ(e2e::windowText(GetDlgItem(choice, newestVersion)).rfind(L"JDK 21（推荐）", 0), 0u);
    e2e::pressDialogButton(choice, IDCANCEL);
}

// The package comes slowly: the dialog names the source and counts
// megabytes; Cancel ends it long before the rest would have come, and only
// the part stays, for a later resumption.
TEST_F(WindowInstall, CancelHalfwayLeavesOnlyThePart)
{
    const std::wstring index = pointPolicyAt("slow~cancel");
    const uint64_t size = packageSize(index);
    ASSERT_TRUE(app.ready());
    HWND dialog = progressDialog();
    ASSERT_NE(dialog, nullptr) << "no progress dialog";

    ASSERT_TRUE(e2e::waitUntil([&] { return progressPosition(dialog) >= 200; }, 30000))
        << "the bar did not move: " << testsupport::brief(shownText(dialog));
    const std::wstring shown = shownText(dialog);
    EXPECT_TRUE(contains(shown, L"正在下载 JDK 21")) << testsupport::brief(shown);
    EXPECT_TRUE(contains(shown, L"下载源：127.0.0.1")) << testsupport::brief(shown);
    EXPECT_TRUE(contains(shown, L" MB / " + megabytes(size) + L" MB，")) << testsupport::brief(shown);
    EXPECT_TRUE(contains(shown, L" MB/秒")) << "the speed: " << testsupport::brief(shown);
    EXPECT_LT(progressPosition(dialog), 900) << "the cancel must come halfway";

    e2e::pressDialogButton(dialog, IDCANCEL);
    // The rest of the package takes seconds more to come.
    EXPECT_TRUE(e2e::waitUntil([&] { return !IsWindow(dialog); }, 3000)) << "Cancel did not end the download";
    const std::wstring told = nextBox(10000);

    EXPECT_EQ(told.rfind(L"已取消安装，没有写入任何环境变量。", 0), 0u) << testsupport::brief(told);
    const std::vector<std::wstring> parts = downloadedParts();
    ASSERT_EQ(parts.size(), 1u) << "the part stays for a resumption";
    EXPECT_GT(fileSize(parts[0]), 0u);
    EXPECT_LT(fileSize(parts[0]), size);
    EXPECT_EQ(entriesOf(machineJdks), std::vector<std::wstring>()) << "no JDK folder, no temporary folder";
    EXPECT_TRUE(machineUnchanged());
    EXPECT_EQ(app.text(e2e::id::folderEdit), L"");
}

struct FailureCase {
    const char* token;  // the server's switches
    const wchar_t* outcome;  // the box's first line
    const wchar_t* mirrorReason;
    const wchar_t* upstreamReason;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c)
{
    return out << c.token;
}

const FailureCase failureCases[] = {
    {"mirror404+upstream500", L"没有一个下载源提供了安装包。", L"服务器答复 HTTP 404", L"服务器答复 HTTP 500"},
    {"mirrorhtml+badsum", L"收到了文件，但没有一个通过校验。",
     L"收到的是网页而不是安装包（可能需要先登录网络，或镜像有误）", L"SHA-256 校验值与索引不符"},
};

class FailedWindowInstall : public WindowInstall, public testing::WithParamInterface<FailureCase> {};

// One box names each source, its address and why it was dropped.
TEST_P(FailedWindowInstall, NamesEverySourceInOneBox)
{
    const std::wstring index = pointPolicyAt(std::string(GetParam().token) + "~failure", true);
    ASSERT_TRUE(app.ready());
    ASSERT_NE(progressDialog(), nullptr);

    HWND box = app.waitForMessageBox(installWaitMs);

    ASSERT_NE(box, nullptr) << "no box after the failure";
    const e2e::MessageBoxContent content = e2e::readMessageBox(box);
    const std::wstring name = L"OpenJDK21U-jdk_" + machineArchitecture() + L"_windows_hotspot_21.0.9_10.zip";
    const std::wstring mirror = index + L"/mirror/21/jdk/" + machineArchitecture() + L"/windows/" + name;
    const std::wstring upstream = index + L"/upstream/" + name;
    EXPECT_EQ(content.text, std::wstring(GetParam().outcome) + L"\n\n尝试过的下载源：" + L"\n• 127.0.0.1（" + mirror +
                                L"）：" + GetParam().mirrorReason + L"\n• 127.0.0.1（" + upstream + L"）：" +
                                GetParam().upstreamReason + L"\n\n没有写入任何环境变量。");
    EXPECT_TRUE(content.hasIcon);
    e2e::pressDialogButton(box, IDOK);
    EXPECT_EQ(entriesOf(machineJdks), std::vector<std::wstring>());
    EXPECT_TRUE(machineUnchanged());
}

INSTANTIATE_TEST_SUITE_P(Server, FailedWindowInstall, testing::ValuesIn(failureCases));

// No character of the Han script, of CJK punctuation or of the full-width forms.
bool holdsNoChinese(const std::wstring& shown)
{
    for (const wchar_t unit : shown) {
        if ((unit >= 0x2E80 && unit <= 0x9FFF) || (unit >= 0x3000 && unit <= 0x303F) || (unit >= 0xFF00 && unit <= 0xFFEF)) {
            return false;
        }
    }
    return true;
}

class EnglishWindowInstall : public InstallDriver<e2e::MachineEnvironmentTest, true> {
protected:
    void TearDown() override
    {
        clear();
        MachineEnvironmentTest::TearDown();
    }
};

// In English from the offer to the failure box: the version rows, the
// progress and every source's reason.
TEST_F(EnglishWindowInstall, SpeaksEnglishFromTheOfferToTheFailure)
{
    const std::wstring index = pointPolicyAt("mirror404+upstream500~english", true);
    const std::wstring size = megabytes(packageSize(index));
    ASSERT_TRUE(app.ready());

    HWND choice = versionChoice();

    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(e2e::windowText(GetDlgItem(choice, newestVersion)), L"JDK 21 (recommended)   " + size + L" MB to download");
    EXPECT_TRUE(holdsNoChinese(e2e::windowText(choice)));
    e2e::pressDialogButton(choice, IDOK);
    HWND box = app.waitForMessageBox(installWaitMs);
    ASSERT_NE(box, nullptr) << "no box after the failure";
    const e2e::MessageBoxContent content = e2e::readMessageBox(box);
    EXPECT_EQ(content.text.rfind(L"No download source delivered the package.\n\nDownload sources tried:", 0), 0u)
        << testsupport::brief(content.text);
    EXPECT_NE(content.text.find(L"HTTP 404"), std::wstring::npos) << testsupport::brief(content.text);
    EXPECT_TRUE(holdsNoChinese(content.text + e2e::windowText(box))) << testsupport::brief(content.text);
    e2e::pressDialogButton(box, IDOK);
    EXPECT_TRUE(machineUnchanged());
}

// Run with Program Files' Eclipse Adoptium unwritable, as it is for a user
// without administrator rights.
class WindowInstallWithoutRights : public WindowInstall {
protected:
    // The dialog with the three ways on, once Program Files refused the JDK.
    HWND waysOn()
    {
        if (!progressDialog()) return nullptr;
        HWND ways = nullptr;
        e2e::waitUntil([&] {
            ways = e2e::findTopLevel(app.processId(), [](HWND w) { return GetDlgItem(w, forThisUser) != nullptr; });
            return ways != nullptr;
        }, installWaitMs);
        return ways;
    }
};

TEST_F(WindowInstallWithoutRights, ThisUserInstallsIntoJdksAndConfiguresTheUserScope)
{
    pointPolicyAt("ok~thisuser");
    ASSERT_TRUE(app.ready());
    HWND ways = waysOn();
    ASSERT_NE(ways, nullptr) << "no ways on after Program Files refused the JDK";
    EXPECT_EQ(e2e::windowText(GetDlgItem(ways, asAdministrator)).rfind(L"以管理员身份重试", 0), 0u);
    EXPECT_EQ(e2e::windowText(GetDlgItem(ways, forThisUser)).rfind(L"只为当前用户配置", 0), 0u);
    EXPECT_EQ(e2e::windowText(GetDlgItem(ways, writeNothing)).rfind(L"不配置", 0), 0u);
    EXPECT_TRUE(contains(shownText(ways), L"安装到 Program Files 需要管理员权限")) << testsupport::brief(shownText(ways));
    EXPECT_EQ(entriesOf(machineJdks), std::vector<std::wstring>());

    e2e::pressDialogButton(ways, forThisUser);
    const std::wstring told = nextBox();

    const std::wstring home = userJdks + L"\\" + top;
    EXPECT_TRUE(contains(told, L"配置Java环境成功！")) << testsupport::brief(told);
    EXPECT_TRUE(testsupport::pathExists(home + L"\\bin\\java.exe"));
    EXPECT_EQ(user(L"JAVA_HOME"), (StoredValue{REG_SZ, home}));
    EXPECT_EQ(user(L"JRE_HOME"), (StoredValue{REG_EXPAND_SZ, L"%JAVA_HOME%"}));
    EXPECT_EQ(user(L"PATH"), (StoredValue{REG_EXPAND_SZ, L"%JAVA_HOME%\\bin;%JRE_HOME%\\bin"}));
    EXPECT_TRUE(machineUnchanged());
    EXPECT_EQ(app.text(e2e::id::folderEdit), home) << "the box shows what was configured";
    EXPECT_TRUE(downloadedParts().empty()) << "the archive goes once installed";
}

// Under Wine "runas" runs the instance as it is, and Program Files refuses it too.
TEST_F(WindowInstallWithoutRights, AsAdministratorTheElevatedInstallSaysWhenItIsRefusedToo)
{
    pointPolicyAt("ok~administrator");
    ASSERT_TRUE(app.ready());
    HWND ways = waysOn();
    ASSERT_NE(ways, nullptr);

    e2e::pressDialogButton(ways, asAdministrator);
    const std::wstring told = nextBox();

    EXPECT_EQ(told, L"以管理员身份运行后，仍然无法安装到 Program Files，没有写入任何环境变量。"
                    L"常见的原因是安全软件拦截了写入。也可以再试一次，选择“只为当前用户配置”。");
    EXPECT_EQ(entriesOf(machineJdks), std::vector<std::wstring>());
    EXPECT_FALSE(testsupport::pathExists(userJdks + L"\\" + top));
    EXPECT_TRUE(machineUnchanged());
}

// The whole way on a machine without a JDK, for the machine scope. Only
// under new_console_window_install_test.py, which sets the machine scope up
// before, leaves this process nothing to put back (it does so itself, after
// a new console has run the installed java.exe), and removes the JDK.
class WindowInstallConsole : public InstallDriver<testing::Test> {
protected:
    void SetUp() override
    {
        if (!std::getenv("ZOVREL_CONSOLE_DRIVER")) GTEST_SKIP() << "run by new_console_window_install_test.py";
        InstallDriver::SetUp();
    }

    void TearDown() override { RegDeleteTreeW(HKEY_LOCAL_MACHINE, installPolicyKey); }

    static std::optional<StoredValue> machine(const wchar_t* name)
    {
        return testsupport::readValue(systemEnvironment, name);
    }
};

TEST_F(WindowInstallConsole, FromAnEmptyBoxToAWorkingJava)
{
    const std::wstring index = pointPolicyAt("slow~console");
    const uint64_t size = packageSize(index);
    ASSERT_TRUE(app.ready());
    app.click(e2e::id::configureButton);

    HWND offer = app.waitForDialogWith(offerButton);
    ASSERT_NE(offer, nullptr) << "no offer beside the warning";
    EXPECT_TRUE(contains(shownText(offer), L"没有在本机找到已安装的JDK。")) << testsupport::brief(shownText(offer));
    EXPECT_EQ(e2e::windowText(GetDlgItem(offer, offerButton)).rfind(L"下载并安装 JDK", 0), 0u);
    e2e::pressDialogButton(offer, offerButton);

    HWND choice = app.waitForDialogWith(newestVersion);
    ASSERT_NE(choice, nullptr) << "no version choice";
    EXPECT_EQ(e2e::windowText(GetDlgItem(choice, newestVersion)), L"JDK 21（推荐）   下载 " + megabytes(size) + L" MB");
    e2e::pressDialogButton(choice, IDOK);

    HWND progress = waitForProgress();
    ASSERT_NE(progress, nullptr) << "no progress dialog";
    EXPECT_TRUE(e2e::waitUntil([&] { return contains(shownText(progress), L"下载源：127.0.0.1"); }))
        << testsupport::brief(shownText(progress));
    const std::wstring told = nextBox();

    const std::wstring home = machineJdks + L"\\" + top;
    EXPECT_FALSE(IsWindow(progress));
    EXPECT_EQ(told, L"配置Java环境成功！") << testsupport::brief(told);
    EXPECT_EQ(app.text(e2e::id::folderEdit), home);
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, home}));
    EXPECT_EQ(machine(L"JRE_HOME"), (StoredValue{REG_EXPAND_SZ, L"%JAVA_HOME%"}));
    EXPECT_EQ(machine(L"PATH"), (StoredValue{REG_EXPAND_SZ, e2e::windowsPath + e2e::javaSuffix}));
    EXPECT_TRUE(testsupport::pathExists(home + L"\\bin\\javac.exe"));
    EXPECT_TRUE(downloadedParts().empty()) << "the archive goes once installed";
}

}  // namespace
