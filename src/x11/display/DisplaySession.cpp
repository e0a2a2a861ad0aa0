/*
 * Switches an X display's mode and puts the saved one back at the end. The first SetDisplayMode
 * call hands a snapshot to a guard program and then switches; RestoreSavedMode, also run by the
 * destructor, switches back and releases the guard. switched_ ties the two together, and without a
 * display queries and switches report failure.
 */
#include "x11/display/DisplaySession.h"

#include "x11/display/XRandrDisplay.h"

#include <cstdio>

namespace fish::x11 {

DisplaySession::DisplaySession(const DisplaySessionOptions& options)
    : display_(XRandrDisplay::Open(options.displayName.empty() ? nullptr
                                                               : options.displayName.c_str())),
      guardProgram_(options.guardProgram.empty() ? InstalledGuardProgram() : options.guardProgram)
{
}

DisplaySession::~DisplaySession() { RestoreSavedMode(); }

std::optional<std::uint32_t> DisplaySession::HighestRefreshRate(std::int32_t width,
                                                                std::int32_t height)
{
    if (!display_)
        return std::nullopt;
    return fish::HighestRefreshRate(*display_, width, height);
}

bool DisplaySession::SetDisplayMode(std::int32_t width, std::int32_t height,
                                    std::int32_t frequency)
{
    if (!display_)
        return false;
    // Only the first switch starts the guard: after 800 x 600 and then 640 x 480 it still holds
    // the snapshot from before both.
    if (!switched_) {
        switched_ = true;
        // The guard starts before the switch, so there is no moment when the display is switched
        // and nobody would put it back.
        if (const std::optional<CrtcSnapshot> before = display_->Snapshot()) {
            std::string error = guardProgram_.empty() ? "no display guard program was found" : "";
            if (error.empty())
                guard_.Start(guardProgram_, display_->DisplayName(), *before, error);
            if (!error.empty())
                std::fprintf(stderr,
                             "fishsaver: %s; the display mode comes back only on an orderly end\n",
                             error.c_str());
        }
    }
    return fish::SetDisplayMode(*display_, width, height, frequency);
}

void DisplaySession::RestoreSavedMode()
{
    // switched_ is set only where display_ is known to be non-null, so display_ needs no check
    // below.
    if (!switched_)
        return;
    switched_ = false;
    const Displaymodetype saved = SavedMode;
    // The guard is dismissed only once the mode is back; if the switch fails, the guard is told to
    // restore instead.
    if (fish::SetDisplayMode(*display_, saved.Width, saved.Height, saved.Frequency))
        guard_.Dismiss();
    else
        guard_.RestoreNow();
}

int DisplaySession::ScreenWidth() { return display_ ? display_->ScreenWidth() : 0; }

int DisplaySession::ScreenHeight() { return display_ ? display_->ScreenHeight() : 0; }

}
