// SPDX-License-Identifier: MIT
#include "win32/app/Roads.h"

#include "support/Windows.h"
#include "win32/app/SingleInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace fish::win32 {
namespace {

std::string TextOf(HWND window)
{
    return std::to_string(static_cast<long long>(reinterpret_cast<LONG_PTR>(window)));
}

// Handles come as the run time reads an integer; negative values are sign-extended, as 64-bit
// Windows extends 32-bit handles.
TEST(RoadsTest, HandleTextReadsLikeTheRunTimesIntegers)
{
    const std::pair<const char*, LONG_PTR> good[] = {{"1234", 1234}, {"  1234", 1234}, {"$1A", 26},
                                                     {"0x1A", 26},   {"-2", -2},       {"+5", 5}};
    for (auto [text, value] : good) {
        HWND handle = nullptr;
        EXPECT_TRUE(ReadHandleText(text, handle)) << text;
        EXPECT_EQ(reinterpret_cast<LONG_PTR>(handle), value) << text;
    }
    for (const char* bad : {"abc", "", "12x", "2147483648", " "}) {
        HWND handle = nullptr;
        EXPECT_FALSE(ReadHandleText(bad, handle)) << bad;
    }
}

TEST(RoadsTest, TheDialogsOwnerComesAfterTheColon)
{
    test::TestWindow host(20, 20);
    EXPECT_EQ(DialogOwnerOf("C:" + TextOf(host.Handle())), host.Handle());
    EXPECT_EQ(DialogOwnerOf("C"), nullptr);
    EXPECT_EQ(DialogOwnerOf("C:"), nullptr);
    EXPECT_EQ(DialogOwnerOf("CONFIGURE"), nullptr);
    EXPECT_EQ(DialogOwnerOf("C:ABC"), nullptr);
    HWND gone = host.Handle();
    DestroyWindow(gone);
    EXPECT_EQ(DialogOwnerOf("C:" + TextOf(gone)), nullptr) << "a handle of no window owns nothing";
}

// The probe finds a copy by its application window, and brings forward the window named on it.
TEST(SingleInstanceTest, TheProbeFindsTheApplicationWindowAndItsMainWindow)
{
    ASSERT_EQ(FindRunningInstanceWindow(), nullptr) << "another copy runs in this desktop";
    EXPECT_FALSE(FindRunningInstance());
    {
        ApplicationWindow application;
        ASSERT_NE(application.Handle(), nullptr);
        EXPECT_FALSE(IsWindowVisible(application.Handle()));
        EXPECT_EQ(FindRunningInstanceWindow(), application.Handle());
        char className[64] = {};
        GetClassNameA(application.Handle(), className, sizeof className);
        EXPECT_STREQ(className, "TApplication");

        test::TestWindow main(30, 30);
        application.SetMainWindow(main.Handle());
        EXPECT_EQ(ApplicationWindow::MainWindowOf(application.Handle()), main.Handle());
        EXPECT_TRUE(FindRunningInstance());
    }
    EXPECT_EQ(FindRunningInstanceWindow(), nullptr) << "the window goes with its copy";
}

// The lock is what makes the probe and the window one step: while one copy holds it, another
// waits. (Across processes the system test starts several copies at once.)
TEST(SingleInstanceTest, TheLockIsHeldByOneAtATime)
{
    InstanceLock first;
    std::atomic<bool> taken{false};
    std::thread other([&] {
        InstanceLock second; // on another thread, as another copy would take it
        taken = true;
    });
    Sleep(300);
    EXPECT_FALSE(taken) << "a second copy took a held lock";
    first.Release();
    other.join();
    EXPECT_TRUE(taken);
}

}
}
