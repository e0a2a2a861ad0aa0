// SPDX-License-Identifier: MIT
#include "core/hosts/AutostartEntry.h"

namespace fish {

std::string AutostartEntryText(std::string_view program)
{
    std::string exec;
    for (char c : program) {
        exec += c;
        // "/opt/50%/fish" becomes "/opt/50%%/fish". Nothing else is escaped or quoted, so a space
        // in the program would split it into two arguments.
        if (c == '%')
            exec += '%';
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=TOLVA Fish idle watcher\n"
           "Comment=Starts the TOLVA Fish screen saver when the session has been idle\n"
           "Exec=" +
           exec +
           " --idle\n"
           "Icon=fishsaver\n"
           "Terminal=false\n"
           "NoDisplay=true\n";
}

}
