// SPDX-License-Identifier: MIT
#pragma once

// The message strip below the scene: yellow text, 19 pixels high, in the sans face the program
// carries (so it looks the same on every system), on the desktop's background colour, one strip
// kTickerStripHeight tall: at the design size. A scene shown at another scale gets the strip at
// that scale with the text laid out at the window's own size (19 x scale pixels high), so it is
// as crisp as at the design size, never a scaled picture.
//
// The message is written as it stands, tabs expanded. The width that decides when the ticker
// starts again is measured as a label measures its caption: a single "&" marks a shortcut letter
// and takes no width, "&&" counts as one "&". The text is rendered once, when the message is set;
// each frame copies the part of it that shows.

#include "core/picture/Bitmap.h"
#include "core/scene/SceneGeometry.h"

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

    // The scale the strip is drawn at (the geometry's; unscaled until set). Set it before the
    // message, or set the message again.
    void SetScale(const SceneGeometry& geometry);
    // The strip's height in the window's pixels at the scale.
    std::int32_t StripHeight() const { return stripHeight_; }

    // Width in design pixels of the message as a label shows it (see above): measured in the
    // font at the scale and rounded up, so a message counted as gone has wholly left the window.
    std::int32_t MessageWidth(const std::string& message) const;

    // The message the strip writes from now on.
    void SetMessage(const std::string& message);

    // Paints the strip into `strip` (window width x StripHeight()), the message's left edge at
    // tickerX (window pixels).
    void PaintInto(Bitmap& strip, std::int32_t tickerX) const;

private:
    void MakeFont();

    SceneGeometry geometry_ = SceneGeometry::Unscaled(800, 600);
    std::int32_t stripHeight_ = 0; // kTickerStripHeight at the scale
    std::int32_t margin_ = 16;     // room for glyphs that reach beyond their advance
    std::string message_;
    HFONT font_ = nullptr;
    HANDLE fontResource_ = nullptr;
    Bitmap rendered_; // the strip's colour with the whole message written from x = margin_
};

}
