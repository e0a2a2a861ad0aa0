// SPDX-License-Identifier: MIT
#pragma once

// The message strip below the scene: yellow text, 19 pixels high, in the sans face the program
// carries (so it looks the same on every system), on the desktop's background colour, one strip
// kTickerStripHeight tall.
//
// The message is written as it stands, tabs expanded. The width that decides when the ticker
// starts again is measured as a label measures its caption: a single "&" marks a shortcut letter
// and takes no width, "&&" counts as one "&". The text is rendered once, when the message is set;
// each frame copies the part of it that shows.

#include "core/picture/Bitmap.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace fish::win32 {

class TickerText {
public:
    TickerText();
    ~TickerText();
    TickerText(const TickerText&) = delete;
    TickerText& operator=(const TickerText&) = delete;

    // The strip's colour: the desktop's background colour.
    static Pixel StripColour();
    static constexpr Pixel kTextColour = Rgb(255, 255, 0);

    // Width in pixels of the message as a label shows it (see above).
    std::int32_t MessageWidth(const std::string& message) const;

    // The message the strip writes from now on.
    void SetMessage(const std::string& message);

    // Paints the strip into `strip` (screen width x kTickerStripHeight), the message's left edge
    // at tickerX.
    void PaintInto(Bitmap& strip, std::int32_t tickerX) const;

private:
    HFONT font_ = nullptr;
    HANDLE fontResource_ = nullptr;
    Bitmap rendered_; // the strip's colour with the whole message written from x = kMargin
    static constexpr std::int32_t kMargin = 16; // room for glyphs that reach beyond their advance
};

}
