// The main window's ownership of its handle: taken while it is created, let
// go when Windows destroys the window (closing it), and used to destroy the
// window only when the object goes first.

#include "MainWindow.h"
#include "tests/unit/RecordingWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

class MainWindowOwnership : public testing::Test {
protected:
    void TearDown() override
    {
        WPARAM exitCode = 0;
        unittest::takeQuit(exitCode);
    }
};

TEST_F(MainWindowOwnership, LetsGoOfTheHandleWhenTheWindowIsDestroyed)
{
    MainWindow window;
    ASSERT_TRUE(window.create(GetModuleHandleW(nullptr)));
    HWND handle = window.handle();
    ASSERT_TRUE(IsWindow(handle));

    // What closing the window (Esc, the caption's X) comes to.
    ASSERT_TRUE(DestroyWindow(handle));

    EXPECT_EQ(window.handle(), nullptr) << "the object still holds a destroyed window";
    WPARAM exitCode = 1;
    EXPECT_TRUE(unittest::takeQuit(exitCode)) << "destroying the shown window ends the message loop";
    EXPECT_EQ(exitCode, 0u);
}

TEST_F(MainWindowOwnership, DestroysTheWindowWhenTheObjectGoesFirst)
{
    HWND handle = nullptr;
    {
        MainWindow window;
        ASSERT_TRUE(window.create(GetModuleHandleW(nullptr)));
        handle = window.handle();
        ASSERT_TRUE(IsWindow(handle));
    }
    EXPECT_FALSE(IsWindow(handle));
}

}  // namespace
