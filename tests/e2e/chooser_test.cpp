// The configure button with an empty box, or with a folder that holds JDKs
// one level down: the chooser of found homes, what choosing and cancelling
// write, and the warning when nothing is installed.

#include "tests/e2e/AppDriver.h"
#include "tests/e2e/InstalledJdksFixture.h"
#include "tests/support/Registry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using e2e::AppDriver;
using testsupport::StoredValue;

namespace {

// The chooser's radio buttons are numbered from here, one per home in order.
constexpr int firstHomeId = 1000;

class Chooser : public e2e::InstalledJdks {
protected:
    // Clicks the configure button and waits for the chooser.
    HWND openChooser()
    {
        app.click(e2e::id::configureButton);
        return app.waitForDialogWith(firstHomeId);
    }

    // The radio buttons' texts in order, as many as there are.
    static std::vector<std::wstring> choices(HWND chooser)
    {
        std::vector<std::wstring> texts;
        for (int id = firstHomeId; HWND radio = GetDlgItem(chooser, id); ++id) texts.push_back(e2e::windowText(radio));
        return texts;
    }

    static bool isChecked(HWND chooser, int id)
    {
        return SendMessageW(GetDlgItem(chooser, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    void closeWith(HWND chooser, int button)
    {
        e2e::pressDialogButton(chooser, button);
        EXPECT_TRUE(e2e::waitUntil([&] { return !IsWindow(chooser); })) << "the chooser stayed open";
    }

    AppDriver app;
};

TEST_F(Chooser, EmptyBoxOpensItWithTheFoundHomesNewestFirstAndTheFirstMachineJdkChosen)
{
    install();
    ASSERT_TRUE(app.ready());

    HWND chooser = openChooser();

    ASSERT_NE(chooser, nullptr) << "no chooser after the click";
    const std::vector<std::wstring> texts = choices(chooser);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], L"JDK 22（Oracle Corporation，x86）  " + jdk22() + L"（仅当前用户可用）");
    EXPECT_EQ(texts[1], L"JRE 21.0.2（Eclipse Adoptium，x86）  " + jre21());
    EXPECT_EQ(texts[2], L"JDK 17.0.10（Oracle Corporation，x86）  " + jdk17());
    EXPECT_EQ(texts[3], L"JDK 1.8.0_392（Oracle Corporation，x86）  " + jdk8());
    EXPECT_TRUE(isChecked(chooser, firstHomeId + 2)) << "the first JDK outside the user profile is preselected";
    EXPECT_FALSE(isChecked(chooser, firstHomeId));
    EXPECT_FALSE(IsWindowEnabled(app.window())) << "the chooser is modal";
    closeWith(chooser, IDCANCEL);
}

TEST_F(Chooser, CancelWritesNothingAndLeavesTheBoxEmpty)
{
    install();
    ASSERT_TRUE(app.ready());
    HWND chooser = openChooser();
    ASSERT_NE(chooser, nullptr);

    closeWith(chooser, IDCANCEL);

    EXPECT_TRUE(e2e::waitUntil([&] { return IsWindowEnabled(app.window()) != FALSE; }));
    EXPECT_EQ(app.findMessageBox(), nullptr);
    EXPECT_EQ(app.text(e2e::id::folderEdit), L"");
    EXPECT_TRUE(machineUnchanged());
}

TEST_F(Chooser, ChoosingAHomeConfiguresItAsIfTyped)
{
    install();
    ASSERT_TRUE(app.ready());
    HWND chooser = openChooser();
    ASSERT_NE(chooser, nullptr);

    PostMessageW(GetDlgItem(chooser, firstHomeId + 3), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::waitUntil([&] { return isChecked(chooser, firstHomeId + 3); }));
    closeWith(chooser, IDOK);
    HWND box = app.waitForMessageBox();

    ASSERT_NE(box, nullptr) << "no result after choosing";
    EXPECT_EQ(e2e::readMessageBox(box).text.find(L"配置Java环境成功"), 0u) << e2e::readMessageBox(box).text;
    e2e::pressDialogButton(box, IDOK);
    EXPECT_EQ(app.text(e2e::id::folderEdit), jdk8());
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk8()}));
    EXPECT_EQ(machine(L"PATH"), (StoredValue{REG_EXPAND_SZ, e2e::windowsPath + e2e::javaSuffix}));
}

TEST_F(Chooser, KeyboardAloneChoosesAndConfirms)
{
    install();
    ASSERT_TRUE(app.ready());
    HWND chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(app.bringToFront());

    // Tab to the chosen radio button, an arrow to the next home, Enter for OK.
    HWND chosen = GetDlgItem(chooser, firstHomeId + 2);
    const auto focusedOnChosen = [&] { return app.focusedWindow() == chosen; };
    for (int tabs = 0; tabs < 8 && !e2e::waitUntil(focusedOnChosen, 300); ++tabs) ASSERT_TRUE(app.press({VK_TAB}));
    ASSERT_TRUE(focusedOnChosen()) << "Tab never reached the chosen home";
    ASSERT_TRUE(app.press({VK_DOWN}));
    ASSERT_TRUE(e2e::waitUntil([&] { return isChecked(chooser, firstHomeId + 3); }));
    ASSERT_TRUE(app.press({VK_RETURN}));
    HWND box = app.waitForMessageBox();

    ASSERT_NE(box, nullptr);
    e2e::pressDialogButton(box, IDOK);
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk8()}));
}

TEST_F(Chooser, NothingInstalledWarnsHowToGetOne)
{
    ASSERT_TRUE(app.ready());
    app.click(e2e::id::configureButton);
    HWND box = app.waitForMessageBox();

    ASSERT_NE(box, nullptr);
    const e2e::MessageBoxContent content = e2e::readMessageBox(box);
    EXPECT_EQ(content.text.find(L"没有在本机找到已安装的JDK。"), 0u) << content.text;
    EXPECT_NE(content.text.find(L"“打开文件夹”"), std::wstring::npos);
    EXPECT_TRUE(content.hasIcon);
    e2e::pressDialogButton(box, IDOK);
    EXPECT_TRUE(machineUnchanged());
}

TEST_F(Chooser, FolderHoldingHomesOpensItWithJustThose)
{
    install();
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(app.setText(e2e::id::folderEdit, machineFolder.path()));

    HWND chooser = openChooser();

    ASSERT_NE(chooser, nullptr) << "no chooser for a folder that holds JDKs";
    const std::vector<std::wstring> texts = choices(chooser);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find(jre21()), std::wstring::npos);
    EXPECT_NE(texts[1].find(jdk17()), std::wstring::npos);
    EXPECT_NE(texts[2].find(jdk8()), std::wstring::npos);
    EXPECT_TRUE(isChecked(chooser, firstHomeId + 1));
    closeWith(chooser, IDOK);
    HWND box = app.waitForMessageBox();
    ASSERT_NE(box, nullptr);
    e2e::pressDialogButton(box, IDOK);
    EXPECT_EQ(app.text(e2e::id::folderEdit), jdk17());
    EXPECT_EQ(machine(L"JAVA_HOME"), (StoredValue{REG_SZ, jdk17()}));
}

}  // namespace
