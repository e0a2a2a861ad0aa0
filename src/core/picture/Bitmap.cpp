// SPDX-License-Identifier: MIT
#include "core/picture/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace fish {

namespace {

// The rows of `from` one after another into `to`, which holds width x height pixels.
void CopyRows(const Bitmap& from, Pixel* to)
{
    const auto width = std::size_t(from.Width());
    for (std::int32_t y = 0; y < from.Height(); ++y)
        std::copy(from.Row(y), from.Row(y) + width, to + std::size_t(y) * width);
}

}

// The new stride is the other's width, not its stride, so gaps between rows are closed in the
// copy; external_ keeps its null default.
Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_)
    , height_(other.height_)
    , stride_(other.width_)
    , pixels_(std::size_t(other.width_) * other.height_)
{
    CopyRows(other, pixels_.data());
}

Bitmap& Bitmap::operator=(const Bitmap& other)
{
    // Assigning a bitmap to itself must stop here, since clearing external_ would lose the pixels
    // before they are copied.
    if (this != &other) {
        const std::size_t count = std::size_t(other.width_) * other.height_;
        external_ = nullptr;
        // Without gaps the pixels are one range, and assign copies it without first zeroing new
        // elements; with gaps they must go row by row.
        if (other.Contiguous()) {
            pixels_.assign(other.Pixels(), other.Pixels() + count);
        } else {
            pixels_.resize(count);
            CopyRows(other, pixels_.data());
        }
        width_ = other.width_;
        height_ = other.height_;
        stride_ = width_;
    }
    return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(other.width_)
    , height_(other.height_)
    , stride_(other.stride_)
    , pixels_(std::move(other.pixels_))
    , external_(other.external_)
{
    // The outside pointer has moved along with the pixels, so the source is left as an empty
    // bitmap and no longer refers to that memory.
    other.width_ = other.height_ = other.stride_ = 0;
    other.external_ = nullptr;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        stride_ = other.stride_;
        pixels_ = std::move(other.pixels_);
        external_ = other.external_;
        other.width_ = other.height_ = other.stride_ = 0;
        other.external_ = nullptr;
        // Move assignment does not promise an empty source vector, so it is cleared to agree with
        // the size of 0.
        other.pixels_.clear();
    }
    return *this;
}

bool Bitmap::operator==(const Bitmap& other) const
{
    if (width_ != other.width_ || height_ != other.height_)
        return false;
    // Compared row by row because the two strides may differ; pixels in the gaps between rows do
    // not count.
    for (std::int32_t y = 0; y < height_; ++y) {
        if (!std::equal(Row(y), Row(y) + width_, other.Row(y)))
            return false;
    }
    return true;
}

void Bitmap::SetSize(std::int32_t width, std::int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // One side of 0 makes both 0, so 5 x 0 becomes 0 x 0 and all empty bitmaps compare equal.
    if (width == 0 || height == 0)
        width = height = 0;
    // The same size keeps working in the caller's memory, with its stride, and only turns white. A
    // different size falls through and goes back to memory of the bitmap's own.
    if (external_ && width == width_ && height == height_) {
        Fill(kWhite);
        return;
    }
    external_ = nullptr;
    width_ = width;
    height_ = height;
    stride_ = width;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, kWhite);
}

void Bitmap::UseMemory(Pixel* memory)
{
    const std::size_t count = std::size_t(width_) * height_;
    // Null memory or an empty bitmap changes nothing: the bitmap stays where it is.
    if (!memory || count == 0)
        return;
    if (memory != Pixels())
        CopyRows(*this, memory);
    external_ = memory;
    stride_ = width_;
    // Swapping with a temporary frees the storage, which clear() would keep. It has to come after
    // the copy above, which may read from pixels_.
    std::vector<Pixel>().swap(pixels_);
}

void Bitmap::AdoptMemory(Pixel* memory, std::int32_t width, std::int32_t height,
                         std::int32_t stride)
{
    // Bad arguments leave the bitmap as it was, still in its former memory, so a caller who needs
    // to know can ask UsesOutsideMemory or compare the size.
    if (!memory || width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    // A stride of 0, or one below the width, becomes the width, so rows never overlap.
    stride_ = std::max(stride, width);
    external_ = memory;
    std::vector<Pixel>().swap(pixels_);
}

void Bitmap::OwnMemory()
{
    if (!external_)
        return;
    // Filled completely before any member changes, because CopyRows still finds the old rows
    // through external_ and stride_.
    std::vector<Pixel> pixels(std::size_t(width_) * height_);
    CopyRows(*this, pixels.data());
    pixels_ = std::move(pixels);
    external_ = nullptr;
    stride_ = width_;
}

void Bitmap::Fill(Pixel colour)
{
    // Only without gaps may one fill cover everything; otherwise it would paint memory between the
    // rows that is not part of this bitmap.
    if (Contiguous()) {
        std::fill(Pixels(), Pixels() + std::size_t(width_) * height_, colour);
        return;
    }
    for (std::int32_t y = 0; y < height_; ++y)
        std::fill_n(Row(y), width_, colour);
}

void Bitmap::FillRect(const Rect& area, Pixel colour)
{
    const Rect r = Intersect(area, Bounds());
    for (std::int32_t y = r.Y; y < r.Y + r.H; ++y)
        std::fill_n(Row(y) + r.X, r.W, colour);
}

void Bitmap::Draw(const Bitmap& source, std::int32_t x, std::int32_t y)
{
    CopyRect(source, source.Bounds(), x, y);
}

void Bitmap::CopyRect(const Bitmap& source, const Rect& from, std::int32_t x, std::int32_t y)
{
    // Clipping by the source comes first, so an area hanging over its left or top edge shifts
    // where the rest lands.
    const Rect inSource = Intersect(from, source.Bounds());
    if (inSource.Empty())
        return;
    // Where the clipped source area lands, then that clipped again by this bitmap.
    const std::int64_t landX = std::int64_t(x) + (inSource.X - std::int64_t(from.X));
    const std::int64_t landY = std::int64_t(y) + (inSource.Y - std::int64_t(from.Y));
    // The landing ranges are in 64 bits, so a position near the limits of int32 does not overflow
    // when the width is added.
    const Span64 cx = Overlap(landX, landX + inSource.W, 0, width_);
    const Span64 cy = Overlap(landY, landY + inSource.H, 0, height_);
    if (cx.end <= cx.begin || cy.end <= cy.begin)
        return;
    const Rect target{std::int32_t(cx.begin), std::int32_t(cy.begin),
                      std::int32_t(cx.end - cx.begin), std::int32_t(cy.end - cy.begin)};
    // Columns cut off at the target's left edge are skipped in the source too. With from.X = -5
    // and x = -8, source column 0 lands at -3; the target begins at 0, so reading starts at column
    // 3.
    const auto sx = std::int32_t(inSource.X + (cx.begin - landX));
    const auto sy = std::int32_t(inSource.Y + (cy.begin - landY));
    // One block copy is right only when whole rows are taken on both sides and neither has gaps.
    // Like the copy per row below, memcpy needs source and target pixels that do not overlap.
    if (target.X == 0 && sx == 0 && target.W == width_ && target.W == source.width_ &&
        Contiguous() && source.Contiguous()) {
        std::memcpy(Row(target.Y), source.Row(sy),
                    sizeof(Pixel) * std::size_t(target.W) * target.H);
        return;
    }
    for (std::int32_t row = 0; row < target.H; ++row)
        std::memcpy(Row(target.Y + row) + target.X, source.Row(sy + row) + sx,
                    sizeof(Pixel) * target.W);
}

void Bitmap::DrawKeyed(const Bitmap& source, std::int32_t x, std::int32_t y, Pixel key)
{
    const Span64 cx = Overlap(x, std::int64_t(x) + source.width_, 0, width_);
    const Span64 cy = Overlap(y, std::int64_t(y) + source.height_, 0, height_);
    if (cx.end <= cx.begin || cy.end <= cy.begin)
        return;
    // For x = -3 the visible part begins at target column 0 and source column 3; for x = 5 it
    // begins at 5 and 0.
    const auto sx = std::int32_t(cx.begin - x);
    const auto sy = std::int32_t(cy.begin - y);
    const auto w = std::int32_t(cx.end - cx.begin);
    for (std::int64_t row = 0; row < cy.end - cy.begin; ++row) {
        const Pixel* in = source.Row(sy + std::int32_t(row)) + sx;
        Pixel* out = Row(std::int32_t(cy.begin + row)) + cx.begin;
        // A select rather than a branch, so the compiler can do several pixels at once.
        for (std::int32_t i = 0; i < w; ++i)
            out[i] = in[i] == key ? out[i] : in[i];
    }
}

void Bitmap::DrawTransparent(const Bitmap& source, std::int32_t x, std::int32_t y)
{
    // Without this check the key would be read from row -1.
    if (source.Empty())
        return;
    DrawKeyed(source, x, y, source.At(0, source.Height() - 1));
}

}
