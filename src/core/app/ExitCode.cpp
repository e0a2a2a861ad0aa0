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

}
