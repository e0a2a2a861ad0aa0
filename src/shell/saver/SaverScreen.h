#pragma once

// What the saver window needs of its screen while it runs: the mode switch and its undoing,
// the screen's size as it is after the switch, and the X server's own blanking held off.

#include <cstdint>
#include <optional>

namespace fish {

class SaverScreen {
public:
    virtual ~SaverScreen() = default;

    // The highest refresh rate offered at width x height, or none when no such mode exists.
    virtual std::optional<std::uint32_t> HighestRefreshRate(std::int32_t width, std::int32_t height) = 0;

    // Switches to width x height at frequency, remembering the mode in force; false when refused.
    virtual bool SwitchTo(std::int32_t width, std::int32_t height, std::int32_t frequency) = 0;

    // Puts back the mode in force before SwitchTo. Safe to call more than once.
    virtual void Restore() = 0;

    // The screen's size now.
    virtual std::int32_t ScreenWidth() = 0;
    virtual std::int32_t ScreenHeight() = 0;

    // Holds the X server's own screen blanking off (true) or lets it work again (false).
    virtual void SetSaverRunning(bool running) = 0;
};

}
