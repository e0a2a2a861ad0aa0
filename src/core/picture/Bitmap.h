// SPDX-License-Identifier: MIT
#pragma once

// A plain 32-bit picture in memory: the scene buffer, the background, sprite frames.
//
// Pixels are 0xFFRRGGBB, rows top to bottom, each row exactly Width() pixels long. That is the
// layout of QImage::Format_RGB32, so a platform can show a Bitmap without copying it. Memory the
// caller provides may hold longer rows (AdoptMemory with a stride: a piece of a larger picture,
// such as a display's buffer); the bitmap then draws only into its own Width() of each. A fresh or
// re-sized bitmap is white, as a fresh platform bitmap is. Every draw clips to the target, and a
// position may lie anywhere, far outside the target included.

#include "core/picture/PixelRuns.h"
#include "core/picture/Rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace fish {

using Pixel = std::uint32_t;

inline constexpr Pixel kWhite = 0xFFFFFFFFu;
inline constexpr Pixel kBlack = 0xFF000000u;

constexpr Pixel Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return 0xFF000000u | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(std::int32_t width, std::int32_t height) { SetSize(width, height); }

    // A copy always has memory of its own, whatever the original's memory is.
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    Pixel* Pixels() { return external_ ? external_ : pixels_.data(); }
    const Pixel* Pixels() const { return external_ ? external_ : pixels_.data(); }
    Pixel* Row(std::int32_t y) { return Pixels() + static_cast<std::size_t>(y) * stride_; }
    const Pixel* Row(std::int32_t y) const
    {
        return Pixels() + static_cast<std::size_t>(y) * stride_;
    }
    Pixel At(std::int32_t x, std::int32_t y) const { return Row(y)[x]; }
    void Set(std::int32_t x, std::int32_t y, Pixel p) { Row(y)[x] = p; }
    // Bytes per row, for wrapping the pixels in a platform image.
    std::int32_t Stride() const { return stride_ * 4; }
    // Whether the rows follow each other without a gap (always so in the bitmap's own memory).
    bool Contiguous() const { return stride_ == width_; }

    // Makes the bitmap width x height and fills all of it with white. A negative size counts as 0.
    // Reuses its memory when it is large enough, so re-sizing in a loop does not allocate.
    void SetSize(std::int32_t width, std::int32_t height);

    // Moves the pixels into memory the caller provides (Width() x Height() pixels, rows of
    // exactly Width()), for example memory that a display reads directly, and works there from
    // now on. The memory must outlive that use: OwnMemory (or a new size) ends it.
    void UseMemory(Pixel* memory);
    // Works from now on at width x height in memory the caller provides, taking the pixels as
    // they are there: nothing is copied, and the bitmap's own memory is freed. For a picture
    // about to be drawn anew. Rows are `stride` pixels apart (0: width; never less). The memory
    // must outlive that use, as with UseMemory.
    void AdoptMemory(Pixel* memory, std::int32_t width, std::int32_t height,
                     std::int32_t stride = 0);
    // Moves the pixels back into memory of the bitmap's own.
    void OwnMemory();
    bool UsesOutsideMemory() const { return external_ != nullptr; }

    // Makes room for a bitmap of this many pixels without changing the size.
    void Reserve(std::size_t pixels) { pixels_.reserve(pixels); }

    void Fill(Pixel colour);
    void FillRect(const Rect& area, Pixel colour);

    // Copies all of source with its top-left corner at (x, y), opaque.
    void Draw(const Bitmap& source, std::int32_t x, std::int32_t y);

    // Copies the area `from` of source to (x, y), opaque. Parts outside either bitmap are skipped.
    void CopyRect(const Bitmap& source, const Rect& from, std::int32_t x, std::int32_t y);

    // Draws source at (x, y), leaving out every pixel of exactly the colour `key`.
    void DrawKeyed(const Bitmap& source, std::int32_t x, std::int32_t y, Pixel key);

    // Copies the runs of source (see RunsNotOfColour) with the source's top-left corner at (x, y);
    // the same picture as DrawKeyed with the runs' key, in straight copies. (PixelRuns.cpp)
    void DrawRuns(const Bitmap& source, std::span<const PixelRun> runs, std::int32_t x,
                  std::int32_t y);

    // Draws source at (x, y) with the colour of its bottom-left pixel as the transparent colour.
    // An empty source draws nothing.
    void DrawTransparent(const Bitmap& source, std::int32_t x, std::int32_t y);

    // Scales all of source into the area `to` of this bitmap (proportions are not kept). Shrinking
    // averages every source pixel that falls under a target pixel; enlarging interpolates, so
    // photographs stay smooth either way. Meant for once-per-start work: it allocates.
    // (Resample.cpp)
    void StretchDraw(const Bitmap& source, const Rect& to);

    // Same size and the same pixels.
    bool operator==(const Bitmap& other) const;

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t stride_ = 0; // pixels from one row to the next
    std::vector<Pixel> pixels_;
    Pixel* external_ = nullptr; // memory the caller provides, used instead of pixels_
};

}
