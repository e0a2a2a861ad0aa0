// SPDX-License-Identifier: MIT
// A stand-in for the saver in the display system tests. It switches $DISPLAY to 800x600 at the
// highest rate through a ModeSession (its guard beside this program), prints
// "switched <guard pid>", then ends the way one line on standard input tells it:
//   end     the orderly end: the mode is switched back, exit 0
//   throw   an error leaves the scope that holds the session, as an error inside a frame would;
//           caught in main, exit 1
//   exit    std::exit(3) while the session lives, so no destructor runs
//   segv    a real segmentation fault
//   abort   std::abort()
// or by a signal sent from outside while it waits for that line.

#include "x11/modes/ModeSession.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

int Run()
{
    fish::x11::ModeSession display;
    if (!display.Connected()) {
        std::cerr << "display-hold: cannot open the display\n";
        return 4;
    }
    const std::optional<std::uint32_t> rate = display.HighestRefreshRate(800, 600);
    if (!rate) {
        std::cerr << "display-hold: no 800x600 mode\n";
        return 4;
    }
    const bool switched = display.SetDisplayMode(800, 600, static_cast<std::int32_t>(*rate));
    std::cout << (switched ? "switched " : "refused ") << display.GuardProcessId() << std::endl;

    std::string how;
    std::getline(std::cin, how);
    if (how == "throw")
        throw std::runtime_error("an error inside a frame");
    if (how == "exit")
        std::exit(3);
    if (how == "segv") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    if (how == "abort")
        std::abort();
    display.RestoreSavedMode();
    return 0;
}

}

int main()
{
    // A shell starts background jobs with SIGINT and SIGQUIT ignored; the tests send them.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    try {
        return Run();
    } catch (const std::exception& error) {
        std::cerr << "display-hold: " << error.what() << "\n";
        return 1;
    }
}
