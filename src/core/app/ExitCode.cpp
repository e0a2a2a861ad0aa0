// SPDX-License-Identifier: MIT
#include "core/app/ExitCode.h"

namespace fish {

int ExitCodeOf(PreviewEnd end)
{
    switch (end) {
    case PreviewEnd::Hidden:
    case PreviewEnd::NeverShown: // the host never showed it: nothing to paint, nothing wrong
        return kExitDone;
    case PreviewEnd::NoWindow:
    case PreviewEnd::CannotOpen:
        return kExitFailed;
    }
    return kExitFailed;
}

int ExitCodeOf(SaverEnd end)
{
    switch (end) {
    case SaverEnd::Ended:
    case SaverEnd::NoMode: // the box said why; nothing was wrong with the program
        return kExitDone;
    case SaverEnd::FrameFailed:
    case SaverEnd::Failed:
        return kExitFailed;
    }
    return kExitFailed;
}

}
