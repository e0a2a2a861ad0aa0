// SPDX-License-Identifier: MIT
#include "x11/blanking/ScreenSaverRunningFlag.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fish::x11 {
namespace {

// An Xvfb of the test's own: the test makes its screen saver start after one idle second, which
// must not happen on a server that other tests take screenshots of.
class PrivateXvfb {
public:
    PrivateXvfb()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        const std::string fd = std::to_string(ends[1]);
        const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                              "640x480x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addclose(&files, ends[0]);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&pid_, "Xvfb", &files, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&files);
        close(ends[1]);
        if (spawned != 0) {
            pid_ = -1;
            close(ends[0]);
            return;
        }
        std::string number;
        char c = 0;
        while (read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~PrivateXvfb()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The server's screen-saver state as a separate client sees it.
class SaverWatch {
public:
    explicit SaverWatch(const std::string& name)
        : display_(XOpenDisplay(name.c_str()))
    {
        info_ = XScreenSaverAllocInfo();
    }
    ~SaverWatch()
    {
        XFree(info_);
        if (display_)
            XCloseDisplay(display_);
    }
    bool Ok() const { return display_ != nullptr; }
    void StartAfterOneIdleSecond()
    {
        XSetScreenSaver(display_, 1, 0, DontPreferBlanking, AllowExposures);
        XForceScreenSaver(display_, ScreenSaverReset);
        XSync(display_, False);
    }
    int State()
    {
        XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info_);
        return info_->state;
    }
    bool ComesOnWithin(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (State() == ScreenSaverOn)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    Display* display_;
    XScreenSaverInfo* info_;
};

TEST(ScreenSaverRunningFlag, SuspendsTheServersOwnSaverWhileSet)
{
    PrivateXvfb server;
    ASSERT_FALSE(server.Name().empty()) << "could not start Xvfb";
    SaverWatch watch(server.Name());
    ASSERT_TRUE(watch.Ok());
    watch.StartAfterOneIdleSecond();

    {
        ScreenSaverRunningFlag flag(server.Name());
        EXPECT_FALSE(flag.IsSet());
        ASSERT_TRUE(flag.Set(true));
        EXPECT_TRUE(flag.IsSet());
        ASSERT_TRUE(flag.Set(true)); // twice is once: one Set(false) must lift it
        EXPECT_FALSE(watch.ComesOnWithin(std::chrono::milliseconds(2500)))
            << "the server blanked although the flag was set";

        ASSERT_TRUE(flag.Set(false));
        EXPECT_TRUE(watch.ComesOnWithin(std::chrono::seconds(5)))
            << "the server's saver never came on after the flag was cleared";

        // Set again, then let the object go: its end clears the flag.
        watch.StartAfterOneIdleSecond();
        ASSERT_TRUE(flag.Set(true));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_NE(watch.State(), ScreenSaverOn);
    }
    EXPECT_TRUE(watch.ComesOnWithin(std::chrono::seconds(5)));
}

TEST(ScreenSaverRunningFlag, WithoutADisplayThereIsNothingToSet)
{
    ScreenSaverRunningFlag flag(":4095");
    EXPECT_FALSE(flag.Set(true));
    EXPECT_FALSE(flag.IsSet());
}

}
}
