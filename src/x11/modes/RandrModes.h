// SPDX-License-Identifier: MIT
#pragma once

// The mode backend on X11: the modes of the primary output through XRandR.
//
// Modes are listed in the server's order with rate = dot clock / (h total x v total), rounded to
// whole hertz, and the colour depth of the root window (X never changes it). A switch puts the
// 800 x 600 (or whatever size was asked) mode of the requested rate on the primary output's CRTC,
// leaving its position, rotation and other outputs alone, and resizes the screen around it.
// Going back to the mode in force before the last switch restores that exact mode and screen
// size, not just any mode of the same size and rate.
//
// A server without RandR 1.3, or without a lit CRTC on its primary output, lists no modes and
// refuses every switch; Xvfb, which offers its one screen size only, reads as having no 800 x 600.

#include "core/modes/ModeBackend.h"
#include "x11/modes/CrtcSnapshot.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace fish::x11 {

class RandrModes final : public ModeBackend {
public:
    // Opens a connection of its own to the named display (null: $DISPLAY); null when the display
    // cannot be opened.
    static std::unique_ptr<RandrModes> Open(const char* displayName = nullptr);
    ~RandrModes() override;
    RandrModes(const RandrModes&) = delete;
    RandrModes& operator=(const RandrModes&) = delete;

    // Numbering restarts at 0: the list is read afresh then, and served from memory after.
    std::optional<ModeDescription> DescribeMode(std::uint32_t number) override;
    Displaymodetype CurrentMode() override;
    bool ChangeMode(const ModeRequest& request) override;

    // The primary output's CRTC as it is now, for putting it back exactly later (here or from
    // another process); none without RandR or a lit CRTC.
    std::optional<CrtcSnapshot> Snapshot();

    // The mode to return to after a switch to width x height, as the root window's record of the
    // user's mode gives it (see UserModeRecord.h); none without RandR or a lit CRTC. When it
    // differs from the mode in force (another copy's switch is still in force), later requests
    // for its size and rate go back to it exactly, and UserModeOf describes it.
    std::optional<CrtcSnapshot> ClaimUserMode(std::int32_t width, std::int32_t height);

    // Size and rate of a snapshot's mode; none when the server does not know the mode.
    std::optional<Displaymodetype> Describe(const CrtcSnapshot& snapshot);

    // Removes the record of the user's mode when it holds `restored`.
    void ForgetUserMode(const CrtcSnapshot& restored);

    // The name of the display this connection went to, for another process to reach it.
    std::string DisplayName() const;

    // The screen's size in pixels now (after a switch, before any toolkit has heard of it).
    int ScreenWidth();
    int ScreenHeight();

private:
    struct ListedMode {
        ModeDescription description;
        unsigned long id = 0;
    };

    explicit RandrModes(_XDisplay* display);
    std::vector<ListedMode> ReadModes();

    _XDisplay* display_;
    std::vector<ListedMode> modes_;
    // The CRTC as it was before the last switch: a request for its size and rate goes back to it
    // exactly.
    std::optional<CrtcSnapshot> beforeSwitch_;
    // The user's mode as claimed for this run, until the display has gone back to it.
    std::optional<CrtcSnapshot> userMode_;
};

}
