// SPDX-License-Identifier: MIT
// The Windows program's entry: reads the command line as the screen-saver host writes it and
// takes one road, then ends the process.
//
//   (none), /s    the full-screen saver          /c, /c:HWND   the settings dialog
//   /p HWND       the preview in the host's window  /l         nothing at all

#include "core/commandline/CommandLine.h"
#include "win32/app/Roads.h"
#include "win32/modes/DisplayGuard.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kWindowsUsage =
    "Usage: fishsaver.scr [switch]\n\n"
    "/s\trun the screen saver full screen (also with no switch)\n"
    "/c\topen the settings dialog\n"
    "/p HWND\tpaint the preview picture into the window HWND\n"
    "/l\tdo nothing\n\n"
    "Switches may be written with \"-\" or \"/\", in either case.";

}

int main(int argc, char** argv)
{
    using namespace fish;
    if (argc > 1 && std::strcmp(argv[1], win32::kDisplayGuardSwitch) == 0)
        return win32::RunDisplayGuard(argc - 2, argv + 2);

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const LaunchRequest request = ReadCommandLine(arguments);
    switch (request.road) {
    case Road::None:
        return 0;
    case Road::Configuration: {
        // "/c:HWND": the host's window that owns the dialog. ReadCommandLine skipped empty
        // arguments, so the switch is the first argument that is not empty.
        std::string modeSwitch;
        for (const std::string& argument : arguments) {
            if (!argument.empty()) {
                modeSwitch = ModeSwitchOf(argument);
                break;
            }
        }
        return win32::RunForm(win32::FormKind::Konfiguration, {}, win32::DialogOwnerOf(modeSwitch));
    }
    case Road::Preview:
        return win32::RunForm(win32::FormKind::FishSaver, request.previewWindow);
    case Road::Saver:
        return win32::RunForm(win32::FormKind::FishSaver);
    case Road::Help:
        MessageBoxA(nullptr, kWindowsUsage, win32::kApplicationTitle, MB_OK);
        return 0;
    case Road::HostModule:
    case Road::Render:
    case Road::Register:
    case Road::Unregister:
    case Road::Idle:
    case Road::RegisterIdle:
    case Road::UnregisterIdle:
    case Road::Error:
        // The long options belong to the X11 program's hosts and tools.
        MessageBoxA(
            nullptr,
            (std::string("This option is not available on Windows.\n\n") + kWindowsUsage).c_str(),
            win32::kApplicationTitle, MB_OK | MB_ICONERROR);
        return 2;
    }
    return 0;
}
