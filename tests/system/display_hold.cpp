// SPDX-License-Identifier: MIT
// A stand-in for the saver in the display system tests. It switches $DISPLAY to 800x600 at the
// highest rate as a saver run does (the core's ModeSwitch with the X11 display guard, its
// program beside this one), prints
// "switched <guard pid>", then ends the way one line on standard input tells it:
//   end     the orderly end: the mode is switched back, exit 0
//   throw   an error leaves the scope that holds the session, as an error inside a frame would;
//           caught in main, exit 1
//   exit    std::exit(3) while the session lives, so no destructor runs
//   segv    a real segmentation fault
//   abort   std::abort()
// or by a signal sent from outside while it waits for that line.

#include "core/modes/ModeSwitch.h"
#include "x11/modes/DisplayGuard.h"
#include "x11/modes/RandrModes.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

int Run()
{
    const std::unique_ptr<fish::x11::RandrModes> modes = fish::x11::RandrModes::Open();
    if (!modes) {
        std::cerr << "display-hold: cannot open the display\n";
        return 4;
    }
    fish::x11::DisplayGuard guard(*modes);
    fish::ModeSwitch display(*modes, &guard);
    const std::optional<std::uint32_t> rate = display.HighestRefreshRate(800, 600);
    if (!rate) {
        std::cerr << "display-hold: no 800x600 mode\n";
        return 4;
    }
    const bool switched = display.SwitchTo(800, 600, static_cast<std::int32_t>(*rate));
    std::cout << (switched ? "switched " : "refused ") << guard.ProcessId() << std::endl;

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
    display.Restore();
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
