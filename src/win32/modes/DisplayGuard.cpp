// SPDX-License-Identifier: MIT
#include "win32/modes/DisplayGuard.h"

#include "core/modes/ModeChoice.h"
#include "core/report/Report.h"
#include "win32/modes/WinModes.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace fish::win32 {

namespace {

// Implements both sides of a handover between two processes. The saver's side creates an event,
// duplicates a handle to its own process and starts the same program again, with both handles and
// the mode to restore written as decimal numbers on the command line. The guard's side reads the
// numbers back and sleeps until one of the handles is signalled; it changes the display only when
// the saver's process has ended. Passing numbers works because an inherited handle keeps its value
// in the child.
std::string ThisProgram()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer's size means the path was cut off, so the buffer doubles
        // and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The whole text must be a number: "1024x" fails because characters are left over, and an empty
// text fails too.
template <typename Number> bool Read(const char* text, Number& value)
{
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc() && end == view.data() + view.size();
}

}

DisplayGuard::~DisplayGuard()
{
    // Closing a handle neither sets the event nor stops the guard, which holds its own inherited
    // handles.
    if (dismiss_)
        CloseHandle(dismiss_);
    if (process_)
        CloseHandle(process_);
}

bool DisplayGuard::Start(const Displaymodetype& saved)
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // A manual-reset event that starts unset: once set it stays set, so a dismissal made before
    // the guard begins to wait is not lost.
    dismiss_ = CreateEventA(&inherited, TRUE, FALSE, nullptr);
    HANDLE self = nullptr;
    // GetCurrentProcess gives a pudo handle that would mean the guard itself once over there. The
    // duplicate is a real, inheritable handle, with the right to wait and no more.
    if (!dismiss_ || !DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(),
                                      &self, SYNCHRONIZE, TRUE, 0))
        return false;

    const std::string program = ThisProgram();
    std::string command = "\"" + program + "\" " + kDisplayGuardSwitch + " " +
                          std::to_string(reinterpret_cast<std::uintptr_t>(self)) + " " +
                          std::to_string(reinterpret_cast<std::uintptr_t>(dismiss_)) + " " +
                          std::to_string(saved.Width) + " " + std::to_string(saved.Height) + " " +
                          std::to_string(saved.Frequency);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const BOOL ok = CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                   nullptr, nullptr, &startup, &started);
    // The child has its own copy by now, or was never started; either way this one is done with.
    CloseHandle(self);
    if (!ok)
        return false;
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    return true;
}

Displaymodetype DisplayGuard::Hold(const Displaymodetype& inForce, std::int32_t, std::int32_t)
{
    // A guard that fails to start is reported but does not stop the switch; the mode in force is
    // returned unchanged in both cases.
    if (!Start(inForce))
        ReportError(
            "could not start the display guard; the display mode comes back only on an orderly "
            "end");
    return inForce;
}

void DisplayGuard::Dismiss()
{
    if (dismiss_)
        SetEvent(dismiss_);
}

int RunDisplayGuard(int argc, char** argv)
{
    std::uintptr_t saverValue = 0;
    std::uintptr_t dismissValue = 0;
    Displaymodetype saved;
    if (argc != 5 || !Read(argv[0], saverValue) || !Read(argv[1], dismissValue) ||
        !Read(argv[2], saved.Width) || !Read(argv[3], saved.Height) ||
        !Read(argv[4], saved.Frequency))
        return 2;
    const HANDLE waits[] = {reinterpret_cast<HANDLE>(dismissValue),
                            reinterpret_cast<HANDLE>(saverValue)};
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woke == WAIT_FAILED)
        return 2; // no handles of a saver: nothing is touched
    // Both may be set at once (the saver dismissed the guard and then ended): the dismissal
    // counts, as the lower index is reported first.
    if (woke == WAIT_OBJECT_0 + 1) {
        WinModes modes;
        Displaymodetype left;
        SetDisplayMode(modes, saved.Width, saved.Height, saved.Frequency, left);
    }
    return 0;
}

}
