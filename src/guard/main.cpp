// SPDX-License-Identifier: MIT
// The mode guard program (fishsaver-display-guard): started by the saver just before it switches
// the display mode, it puts the earlier mode back if the saver ends without doing so itself.
//
// Arguments: the display name and the six numbers of the mode's snapshot (CrtcSnapshot). Standard
// input is the saver's end of a socket pair, spoken over as GuardProtocol.h says: the guard
// answers Ready, then waits; Dismiss ends it at once, RestoreNow or the end of the socket (the
// saver is gone) makes it put the mode back. It ignores the signals of a closing terminal, so it
// outlives a saver that is killed with its process group. Exit code 0 when the mode was put back
// (or not asked for), 1 when it could not be, 2 for arguments that are no snapshot.

#include "core/report/Report.h"
#include "x11/modes/CrtcSnapshot.h"
#include "x11/modes/GuardProtocol.h"
#include "x11/modes/RandrScreen.h"
#include "x11/modes/UserModeRecord.h"

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace fish::x11;

int main(int argc, char** argv)
{
    fish::SetProgramName(kGuardProgramName);
    if (argc != 8) {
        fish::ReportError(std::string("usage: ") + (argc > 0 ? argv[0] : kGuardProgramName) +
                          " DISPLAY CRTC MODE WIDTH HEIGHT WIDTH_MM HEIGHT_MM\n"
                          "Started by fishsaver with a socket as standard input; puts the display "
                          "mode back when fishsaver ends without doing so.");
        return 2;
    }
    const std::string displayName = argv[1];
    const std::optional<CrtcSnapshot> snapshot =
        ParseSnapshotArguments(std::vector<std::string>(argv + 2, argv + argc));
    if (!snapshot) {
        fish::ReportError("not a display mode to restore");
        return 2;
    }

    // Nothing inherited by mistake (the saver's X connection above all) may outlive the saver here.
    close_range(3, ~0u, 0);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGQUIT, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    if (!SendByte(STDIN_FILENO, GuardMessage::Ready))
        return 1;

    int message = -1;
    for (;;) {
        message = ReceiveByte(STDIN_FILENO, -1);
        if (message == GuardMessage::Dismiss)
            return 0;
        if (message == GuardMessage::RestoreNow || message < 0)
            break;
    }

    bool restored = false;
    if (Display* display = randr::Connect(displayName.c_str())) {
        restored = randr::RestoreSnapshot(display, *snapshot);
        if (restored)
            randr::ClearUserMode(display, *snapshot);
        XCloseDisplay(display);
    }
    if (!restored)
        fish::ReportError("could not put the display mode back on " + displayName);
    if (message == GuardMessage::RestoreNow)
        SendByte(STDIN_FILENO, restored ? GuardMessage::Restored : GuardMessage::Failed);
    return restored ? 0 : 1;
}
