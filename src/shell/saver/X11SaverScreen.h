#pragma once

// The saver's display on X11: XRandR modes through a display session that is sure to give the
// earlier mode back, and the X server's blanking held off through the screen-saver extension.

#include "shell/saver/SaverScreen.h"
#include "x11/modes/ModeSession.h"
#include "x11/blanking/ScreenSaverRunningFlag.h"

namespace fish {

class XSaverDisplay final : public SaverDisplay {
public:
    XSaverDisplay() = default;

    std::optional<std::uint32_t> HighestRefreshRate(std::int32_t width, std::int32_t height) override
    {
        return session_.HighestRefreshRate(width, height);
    }
    bool SwitchTo(std::int32_t width, std::int32_t height, std::int32_t frequency) override
    {
        return session_.SetDisplayMode(width, height, frequency);
    }
    void Restore() override { session_.RestoreSavedMode(); }
    std::int32_t ScreenWidth() override { return session_.ScreenWidth(); }
    std::int32_t ScreenHeight() override { return session_.ScreenHeight(); }
    void SetSaverRunning(bool running) override { flag_.Set(running); }

private:
    x11::DisplaySession session_;
    x11::ScreenSaverRunningFlag flag_;
};

}
