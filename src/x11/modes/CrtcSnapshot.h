// SPDX-License-Identifier: MIT
#pragma once

// What it takes to put a CRTC back exactly as it was: the RandR ids of the CRTC and of its mode,
// and the size of the screen around it. Plain numbers, so it crosses process boundaries and needs
// no Xlib header.

#include <optional>
#include <string>
#include <vector>

namespace fish::x11 {

struct CrtcSnapshot {
    unsigned long crtc = 0; // RRCrtc
    unsigned long mode = 0; // RRMode
    int screenWidth = 0;    // pixels
    int screenHeight = 0;
    int screenWidthMm = 0; // physical size the server reports
    int screenHeightMm = 0;
    bool operator==(const CrtcSnapshot&) const = default;
};

// The snapshot as command-line arguments, and back; none when the arguments are not a snapshot.
std::vector<std::string> SnapshotArguments(const CrtcSnapshot& snapshot);
std::optional<CrtcSnapshot> ParseSnapshotArguments(const std::vector<std::string>& arguments);

}
