// SPDX-License-Identifier: MIT
#include "win32/drawing/TickerText.h"

#include "core/assets/EmbeddedFiles.h"
#include "core/scene/FishScene.h"
#include "win32/drawing/GdiPicture.h"

#include <algorithm>
#include <cstring>

namespace fish::win32 {

namespace {

// Renders a one-line message into a picture once and copies that picture into the strip for each
// frame. The constructor registers the embedded font face and makes a font from it; a new scale
// makes the font again and renders the kept message anew, so that font, strip height and picture
// agree. Rendering works in window pixels and writes the text as it stands, whereas the measured
// width follows the label's prefix rule and is given in design pixels.
constexpr int kFontHeight = 19;

// A memory device context with a 32-bit picture selected into it.
struct Canvas {
    // When the section cannot be made, bits stays null; the user of the canvas tests it before
    // drawing.
    Canvas(std::int32_t width, std::int32_t height)
    {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info = DibInfo(width, height);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        // The order matters: the bitmap is taken out of the context before it is deleted, and the
        // context goes last.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
};

}

TickerText::TickerText()
    : stripHeight_(kTickerStripHeight)
{
    // The carried face, for this process only; the system's sans when it cannot be had.
    const auto bytes = FindEmbeddedFile("DejaVuSans.ttf");
    DWORD faces = 0;
    if (!bytes.empty())
        fontResource_ = AddFontMemResourceEx(const_cast<unsigned char*>(bytes.data()),
                                             static_cast<DWORD>(bytes.size()), nullptr, &faces);
    MakeFont();
}

void TickerText::MakeFont()
{
    // Runs again at each change of scale, so the previous font is released first. That works
    // because the methods here that select the font put the old one back before they return.
    if (font_)
        DeleteObject(font_);
    // At least 1, because GDI takes a height of 0 as a request for its default size.
    const int height = std::max(geometry_.ToWindow(kFontHeight), 1);
    // The negative height asks for the height of the characters themselves, without the internal
    // leading that a positive cell height includes.
    font_ = CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                        DEFAULT_PITCH | FF_SWISS, fontResource_ ? "DejaVu Sans" : "MS Sans Serif");
}

void TickerText::SetScale(const SceneGeometry& geometry)
{
    geometry_ = geometry;
    stripHeight_ = geometry.LengthToWindow(kTickerStripHeight);
    margin_ = std::max(geometry.ToWindow(16), 16);
    MakeFont();
    // Must come last: it renders with the font, strip height and margin set above.
    SetMessage(message_);
}

TickerText::~TickerText()
{
    // The font goes before the face it was made from is removed.
    if (font_)
        DeleteObject(font_);
    if (fontResource_)
        RemoveFontMemResourceEx(fontResource_);
}

Pixel TickerText::StripColour()
{
    return PixelOf(GetSysColor(COLOR_BACKGROUND));
}

std::int32_t TickerText::MessageWidth(const std::string& message) const
{
    if (message.empty())
        return 0;
    // DrawText's own prefix rule is the label's: "&" marks a shortcut letter, "&&" writes "&".
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_);
    RECT area{0, 0, 0, 0};
    // With DT_CALCRECT nothing is drawn; the call only stretches area to the size of the text.
    DrawTextA(dc, message.c_str(), static_cast<int>(message.size()), &area,
              DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP | DT_LEFT | DT_TOP);
    SelectObject(dc, old);
    DeleteDC(dc);
    return geometry_.ToDesignCeil(area.right - area.left);
}

void TickerText::SetMessage(const std::string& message)
{
    message_ = message;
    // The old picture is dropped first, so that an empty message or a failed canvas leaves a bare
    // strip and not the former text.
    rendered_ = Bitmap();
    if (message.empty())
        return;
    std::int32_t width = 0;
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font_);
        // Measured with the tabbed call that matches the drawing call below, since DrawText would
        // treat "&" as a prefix and give another width.
        const DWORD extent =
            GetTabbedTextExtentA(dc, message.c_str(), static_cast<int>(message.size()), 0, nullptr);
        width = LOWORD(extent);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    // The margin is added on both sides: a text 200 pixels wide with a margin of 16 gets a canvas
    // of 232.
    Canvas canvas(width + 2 * margin_, stripHeight_);
    if (!canvas.bits)
        return;
    const COLORREF strip = GetSysColor(COLOR_BACKGROUND);
    HBRUSH brush = CreateSolidBrush(strip);
    const RECT all{0, 0, width + 2 * margin_, stripHeight_};
    FillRect(canvas.dc, &all, brush);
    DeleteObject(brush);
    HGDIOBJ oldFont = SelectObject(canvas.dc, font_);
    SetBkColor(canvas.dc, strip);
    SetBkMode(canvas.dc, OPAQUE);
    SetTextColor(canvas.dc, RGB(255, 255, 0));
    // The last argument makes tab stops count from the start of the text and not from the canvas
    // edge, in line with the measured width.
    TabbedTextOutA(canvas.dc, margin_, 0, message.c_str(), static_cast<int>(message.size()), 0,
                   nullptr, margin_);
    SelectObject(canvas.dc, oldFont);
    // The pixels are read through bits next, so pending GDI calls must be finished.
    GdiFlush();
    rendered_ = Bitmap(width + 2 * margin_, stripHeight_);
    const auto* from = static_cast<const Pixel*>(canvas.bits);
    for (std::int32_t y = 0; y < rendered_.Height(); ++y)
        for (std::int32_t x = 0; x < rendered_.Width(); ++x)
            rendered_.Set(x, y, from[std::size_t(y) * rendered_.Width() + x] | 0xFF000000u);
}

void TickerText::PaintInto(Bitmap& strip, std::int32_t tickerX) const
{
    strip.Fill(StripColour());
    // The picture begins one margin before the text, so it is shifted left by that much: for
    // tickerX 800 and a margin of 16 it is placed at 784.
    if (!rendered_.Empty())
        strip.CopyRect(rendered_, rendered_.Bounds(), tickerX - margin_, 0);
}

}
