// SPDX-License-Identifier: MIT
#pragma once

// The saver's side of the display guard's program. The guard is a small process (the program
// fishsaver-display-guard, src/guard/) that holds the mode in force before the saver's switch
// and puts it back when the saver ends without having done so itself, however it ends: a crash,
// a signal, even SIGKILL.
//
// The saver starts the guard program (installed beside the program) just before it switches,
// connected by a socket pair (GuardProtocol.h). The guard waits on its end of the socket:
//   'R' from the saver   the saver has put the display back itself; the guard ends at once;
//   'N' from the saver   put the display back now; the guard does so, answers 'D', and ends;
//   end of file          the saver is gone without a word; the guard puts the display back.
// The guard answers 'G' once it is ready. It runs in a session of its own, so signals sent to the
// saver's process group (a closing terminal, Ctrl-C) do not reach it.
//
// While a guard is started, the saver's fatal signals (those still at their default action when
// the guard starts) first ask the guard to put the display back and wait for its answer, then take
// their default action; a process that dies of a signal thus leaves the display already restored.

#include "core/report/Result.h"
#include "x11/modes/CrtcSnapshot.h"
#include "x11/modes/GuardProtocol.h"

#include <string>
#include <sys/types.h>

namespace fish::x11 {

// The guard program beside the running program (or in ../libexec/fishsaver); empty when neither
// exists.
std::string InstalledGuardProgram();

class GuardProgram {
public:
    GuardProgram() = default;
    // A guard neither dismissed nor asked to restore is let go: it restores on its own.
    ~GuardProgram();
    GuardProgram(const GuardProgram&) = delete;
    GuardProgram& operator=(const GuardProgram&) = delete;

    // Starts the guard program for `snapshot` on the named display and waits until it is ready.
    // Fails, saying why, when it could not be started.
    Result<void> Start(const std::string& program, const std::string& displayName,
                       const CrtcSnapshot& snapshot);

    // The saver has put the display back itself: the guard ends without acting.
    void Dismiss();

    // The guard puts the display back now; true when it reports having done so.
    bool RestoreNow();

    // Lets the guard go as a dying saver would: it restores on its own, and this waits (a bounded
    // time) until it has ended.
    void Release();

    bool Running() const { return socket_ >= 0; }
    pid_t ProcessId() const { return pid_; }

private:
    void Finish();

    int socket_ = -1;
    pid_t pid_ = -1;
};

}
