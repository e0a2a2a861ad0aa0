// SPDX-License-Identifier: MIT
#include "x11/modes/RandrModes.h"

#include "x11/modes/RandrScreen.h"
#include "x11/modes/UserModeRecord.h"

namespace fish::x11 {

// Lists, describes and switches the primary output's modes over one X connection that the object
// owns and closes. ClaimUserMode settles which mode to return to; ChangeMode then either restores
// a remembered snapshot or finds a listed mode that matches and puts it on the CRTC. Two snapshots
// link these calls: beforeSwitch_ is what going back restores, and userMode_ decides what
// beforeSwitch_ becomes after a switch, so the claim has to come before the switch. Opening gives
// null when there is no connection.
std::unique_ptr<RandrModes> RandrModes::Open(const char* displayName)
{
    Display* display = randr::Connect(displayName);
    if (!display)
        return nullptr;
    return std::unique_ptr<RandrModes>(new RandrModes(display));
}

RandrModes::RandrModes(Display* display)
    : display_(display)
{}

RandrModes::~RandrModes()
{
    XCloseDisplay(display_);
}

std::string RandrModes::DisplayName() const
{
    // Xlib returns the name the connection was opened with, so a name that came from $DISPLAY is
    // filled in here.
    return DisplayString(display_);
}

int RandrModes::ScreenWidth()
{
    return randr::CurrentScreen(display_).width;
}

int RandrModes::ScreenHeight()
{
    return randr::CurrentScreen(display_).height;
}

std::vector<RandrModes::ListedMode> RandrModes::ReadModes()
{
    std::vector<ListedMode> listed;
    if (!randr::Available(display_))
        return listed;
    randr::Resources resources = randr::GetResources(display_);
    if (!resources)
        return listed;
    const RROutput output = randr::PrimaryOutput(display_, *resources);
    if (output == None)
        return listed;
    randr::OutputInfo info(XRRGetOutputInfo(display_, resources.get(), output));
    if (!info)
        return listed;
    const auto depth = static_cast<std::uint32_t>(DefaultDepth(display_, DefaultScreen(display_)));
    for (int i = 0; i < info->nmode; ++i) {
        // The output lists only mode ids; size and rate stand in the screen resources. An id
        // without an entry there is skipped, so positions in the result can differ from the
        // output's own.
        const XRRModeInfo* mode = randr::FindMode(*resources, info->modes[i]);
        if (!mode)
            continue;
        listed.push_back({{mode->width, mode->height, depth, randr::RefreshRate(*mode)}, mode->id});
    }
    return listed;
}

std::optional<ModeDescription> RandrModes::DescribeMode(std::uint32_t number)
{
    // Number 0 reads the list anew and higher numbers index that same list, so a caller counts up
    // from 0 until nothing comes back, and the modes cannot shift halfway.
    if (number == 0)
        modes_ = ReadModes();
    if (number >= modes_.size())
        return std::nullopt;
    return modes_[number].description;
}

Displaymodetype RandrModes::CurrentMode()
{
    const std::optional<CrtcSnapshot> now = randr::TakeSnapshot(display_);
    if (now) {
        randr::Resources resources = randr::GetResources(display_);
        // If the resources cannot be read or lack this id, the screen size below stands in, with
        // rate 0.
        const XRRModeInfo* mode = resources ? randr::FindMode(*resources, now->mode) : nullptr;
        if (mode)
            return {static_cast<std::int32_t>(mode->width), static_cast<std::int32_t>(mode->height),
                    static_cast<std::int32_t>(randr::RefreshRate(*mode))};
    }
    // Without RandR the screen is all there is, at a rate nobody knows.
    const randr::ScreenSize screen = randr::CurrentScreen(display_);
    return {screen.width, screen.height, 0};
}

std::optional<CrtcSnapshot> RandrModes::Snapshot()
{
    return randr::TakeSnapshot(display_);
}

std::optional<CrtcSnapshot> RandrModes::ClaimUserMode(std::int32_t width, std::int32_t height)
{
    const std::optional<CrtcSnapshot> now = randr::TakeSnapshot(display_);
    if (!now)
        return std::nullopt;
    const CrtcSnapshot user = randr::ClaimUserMode(display_, *now, width, height);
    userMode_ = user;
    // Say the user's mode is 1920 x 1080 and another copy's 800 x 600 is in force. A request for
    // 800 x 600 then matches at once in ChangeMode, which stores nothing, so the way back has to
    // be set here.
    if (!(user == *now))
        beforeSwitch_ = user; // the switch itself may change nothing: the display is there already
    return user;
}

std::optional<Displaymodetype> RandrModes::Describe(const CrtcSnapshot& snapshot)
{
    randr::Resources resources = randr::GetResources(display_);
    // The id is looked up in the resources as they are now; a mode the server no longer lists
    // gives none.
    const XRRModeInfo* mode = resources ? randr::FindMode(*resources, snapshot.mode) : nullptr;
    if (!mode)
        return std::nullopt;
    return Displaymodetype{static_cast<std::int32_t>(mode->width),
                           static_cast<std::int32_t>(mode->height),
                           static_cast<std::int32_t>(randr::RefreshRate(*mode))};
}

void RandrModes::ForgetUserMode(const CrtcSnapshot& restored)
{
    randr::ClearUserMode(display_, restored);
}

bool RandrModes::ChangeMode(const ModeRequest& request)
{
    const std::optional<CrtcSnapshot> now = randr::TakeSnapshot(display_);
    if (!now)
        return false;
    randr::Resources resources = randr::GetResources(display_);
    const XRRModeInfo* current = resources ? randr::FindMode(*resources, now->mode) : nullptr;
    if (!current)
        return false;

    // Fields outside the request's mask keep the values in force.
    const auto depth = static_cast<std::uint32_t>(DefaultDepth(display_, DefaultScreen(display_)));
    ModeDescription wanted{current->width, current->height, depth, randr::RefreshRate(*current)};
    if (request.Fields & ModeField::PelsWidth)
        wanted.Width = request.Mode.Width;
    if (request.Fields & ModeField::PelsHeight)
        wanted.Height = request.Mode.Height;
    if (request.Fields & ModeField::DisplayFrequency)
        wanted.Frequency = request.Mode.Frequency;
    if ((request.Fields & ModeField::BitsPerPel) && request.Mode.BitsPerPel != depth)
        return false; // X cannot change the depth of a running screen.

    // All three values must be equal. A request for only 800 x 600 on a display at 60 Hz looks for
    // 800 x 600 at 60 and does not settle for another rate.
    const auto matches = [&](const XRRModeInfo& mode) {
        return mode.width == wanted.Width && mode.height == wanted.Height &&
               randr::RefreshRate(mode) == wanted.Frequency;
    };
    // Nothing to switch, and the remembered snapshots stay as they are.
    if (matches(*current))
        return true;

    // Going back uses the snapshot itself, not just a listed mode of equal size and rate, because
    // several ids can share those and the snapshot also holds the screen size. It counts only for
    // the CRTC it was taken from.
    if (beforeSwitch_ && beforeSwitch_->crtc == now->crtc) {
        const XRRModeInfo* earlier = randr::FindMode(*resources, beforeSwitch_->mode);
        if (earlier && matches(*earlier)) {
            if (!randr::RestoreSnapshot(display_, *beforeSwitch_))
                return false;
            // The mode just left becomes the new way back, so asking for it next takes this same
            // branch. The claim is used up and cleared.
            beforeSwitch_ = now;
            userMode_.reset();
            return true;
        }
    }

    for (const ListedMode& mode : ReadModes()) {
        const XRRModeInfo* info = randr::FindMode(*resources, mode.id);
        if (info && matches(*info)) {
            // The first match decides: if putting it on the CRTC fails, no later mode of equal
            // size and rate is tried. The snapshots change only after success, so a failed switch
            // keeps the earlier way back.
            if (!randr::PutModeOnCrtc(display_, now->crtc, mode.id, nullptr))
                return false;
            // Going back returns to the user's mode, not to another copy's switch in force now.
            beforeSwitch_ = userMode_ && userMode_->crtc == now->crtc ? *userMode_ : *now;
            return true;
        }
    }
    return false;
}

}
