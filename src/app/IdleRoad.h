// SPDX-License-Identifier: MIT
#pragma once

// "fishsaver --idle [MINUTES]": hands the process over to the idle watcher, fishsaver-idle (beside
// this program, or in ../libexec/fishsaver once installed), which starts this program with "/s"
// when the session has been idle, and locks the session once the saver has run for the lock time
// ("--lock-after MINUTES"). "--register-idle" and "--unregister-idle" add and remove the
// watcher's XDG autostart entry, ~/.config/autostart/fishsaver-idle.desktop. Exit codes as for
// "--register": 0 when the entry is as asked, 1 when it could not be made so.

#include <optional>

namespace fish {

// Returns only when the watcher could not be started (exit code 1).
int RunIdleWatcher(std::optional<double> minutes, std::optional<double> lockAfterMinutes);

enum class AutostartChange { Add, Remove };
int RunAutostart(AutostartChange change);

}
