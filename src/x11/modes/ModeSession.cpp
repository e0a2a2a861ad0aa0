// SPDX-License-Identifier: MIT
#include "x11/modes/ModeSession.h"

#include "core/report/Report.h"
#include "x11/modes/RandrModes.h"

namespace fish::x11 {

ModeSession::ModeSession(const ModeSessionOptions& options)
    : display_(
          RandrModes::Open(options.displayName.empty() ? nullptr : options.displayName.c_str()))
    , guardProgram_(options.guardProgram.empty() ? InstalledGuardProgram() : options.guardProgram)
{}

ModeSession::~ModeSession()
{
    RestoreSavedMode();
}

std::optional<std::uint32_t> ModeSession::HighestRefreshRate(std::int32_t width,
                                                             std::int32_t height)
{
    if (!display_)
        return std::nullopt;
    return fish::HighestRefreshRate(*display_, width, height);
}

bool ModeSession::SetDisplayMode(std::int32_t width, std::int32_t height, std::int32_t frequency)
{
    if (!display_)
        return false;
    std::optional<Displaymodetype> userMode;
    if (!switched_) {
        switched_ = true;
        // The mode to return to is the user's, even when another copy's switch is still in
        // force; the guard starts before the switch, so there is no moment when the display is
        // switched and nobody would put it back.
        userSnapshot_ = display_->ClaimUserMode(width, height);
        if (userSnapshot_) {
            userMode = display_->Describe(*userSnapshot_);
            const Result<void> guarded =
                guardProgram_.empty()
                    ? Result<void>(Fail("no display guard program was found"))
                    : guard_.Start(guardProgram_, display_->DisplayName(), *userSnapshot_);
            if (!guarded)
                ReportError(guarded.Error() +
                            "; the display mode comes back only on an orderly end");
        }
    }
    const bool switched = fish::SetDisplayMode(*display_, width, height, frequency);
    if (userMode)
        SavedMode = *userMode;
    return switched;
}

void ModeSession::RestoreSavedMode()
{
    if (!switched_)
        return;
    switched_ = false;
    const Displaymodetype saved = SavedMode;
    if (fish::SetDisplayMode(*display_, saved.Width, saved.Height, saved.Frequency)) {
        if (userSnapshot_)
            display_->ForgetUserMode(*userSnapshot_);
        guard_.Dismiss();
    } else {
        guard_.RestoreNow(); // the guard removes the record once it has restored
    }
}

int ModeSession::ScreenWidth()
{
    return display_ ? display_->ScreenWidth() : 0;
}

int ModeSession::ScreenHeight()
{
    return display_ ? display_->ScreenHeight() : 0;
}

}
