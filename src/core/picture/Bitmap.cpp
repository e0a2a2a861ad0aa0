#include "core/picture/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fish {

namespace {

// Rectangles are intersected in 64-bit arithmetic, so a sprite parked far outside the scene can
// never overflow a 32-bit sum.
struct Span64 {
    std::int64_t begin;
    std::int64_t end;
};

Span64 Overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1)
{
    return {std::max(a0, b0), std::min(a1, b1)};
}

}

Rect Intersect(const Rect& a, const Rect& b)
{
    if (a.Empty() || b.Empty())
        return {};
    const Span64 x = Overlap(a.X, std::int64_t(a.X) + a.W, b.X, std::int64_t(b.X) + b.W);
    const Span64 y = Overlap(a.Y, std::int64_t(a.Y) + a.H, b.Y, std::int64_t(b.Y) + b.H);
    if (x.end <= x.begin || y.end <= y.begin)
        return {};
    return {std::int32_t(x.begin), std::int32_t(y.begin), std::int32_t(x.end - x.begin),
            std::int32_t(y.end - y.begin)};
}

Rect Unite(const Rect& a, const Rect& b)
{
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    const std::int32_t left = std::min(a.X, b.X);
    const std::int32_t top = std::min(a.Y, b.Y);
    const std::int32_t right = std::max(a.X + a.W, b.X + b.W);
    const std::int32_t bottom = std::max(a.Y + a.H, b.Y + b.H);
    return {left, top, right - left, bottom - top};
}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_)
    , height_(other.height_)
    , pixels_(other.Pixels(), other.Pixels() + std::size_t(other.width_) * other.height_)
{
}

Bitmap& Bitmap::operator=(const Bitmap& other)
{
    if (this != &other) {
        const Pixel* from = other.Pixels();
        const std::size_t count = std::size_t(other.width_) * other.height_;
        external_ = nullptr;
        pixels_.assign(from, from + count);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(other.width_)
    , height_(other.height_)
    , pixels_(std::move(other.pixels_))
    , external_(other.external_)
{
    other.width_ = other.height_ = 0;
    other.external_ = nullptr;
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = std::move(other.pixels_);
        external_ = other.external_;
        other.width_ = other.height_ = 0;
        other.external_ = nullptr;
        other.pixels_.clear();
    }
    return *this;
}

bool Bitmap::operator==(const Bitmap& other) const
{
    return width_ == other.width_ && height_ == other.height_ &&
           std::equal(Pixels(), Pixels() + std::size_t(width_) * height_, other.Pixels());
}

void Bitmap::SetSize(std::int32_t width, std::int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == 0 || height == 0)
        width = height = 0;
    if (external_ && width == width_ && height == height_) {
        Fill(kWhite);
        return;
    }
    external_ = nullptr;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, kWhite);
}

void Bitmap::UseMemory(Pixel* memory)
{
    const std::size_t count = std::size_t(width_) * height_;
    if (!memory || count == 0)
        return;
    std::copy(Pixels(), Pixels() + count, memory);
    external_ = memory;
    std::vector<Pixel>().swap(pixels_);
}

void Bitmap::OwnMemory()
{
    if (!external_)
        return;
    pixels_.assign(external_, external_ + std::size_t(width_) * height_);
    external_ = nullptr;
}

void Bitmap::Fill(Pixel colour)
{
    std::fill(Pixels(), Pixels() + std::size_t(width_) * height_, colour);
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
    const Rect inSource = Intersect(from, source.Bounds());
    if (inSource.Empty())
        return;
    // Where the clipped source area lands, then that clipped again by this bitmap.
    const std::int64_t landX = std::int64_t(x) + (inSource.X - std::int64_t(from.X));
    const std::int64_t landY = std::int64_t(y) + (inSource.Y - std::int64_t(from.Y));
    const Span64 cx = Overlap(landX, landX + inSource.W, 0, width_);
    const Span64 cy = Overlap(landY, landY + inSource.H, 0, height_);
    if (cx.end <= cx.begin || cy.end <= cy.begin)
        return;
    const Rect target{std::int32_t(cx.begin), std::int32_t(cy.begin), std::int32_t(cx.end - cx.begin),
                      std::int32_t(cy.end - cy.begin)};
    const auto sx = std::int32_t(inSource.X + (cx.begin - landX));
    const auto sy = std::int32_t(inSource.Y + (cy.begin - landY));
    if (target.X == 0 && sx == 0 && target.W == width_ && target.W == source.width_) {
        std::memcpy(Row(target.Y), source.Row(sy), sizeof(Pixel) * std::size_t(target.W) * target.H);
        return;
    }
    for (std::int32_t row = 0; row < target.H; ++row)
        std::memcpy(Row(target.Y + row) + target.X, source.Row(sy + row) + sx, sizeof(Pixel) * target.W);
}

void Bitmap::DrawKeyed(const Bitmap& source, std::int32_t x, std::int32_t y, Pixel key)
{
    const Span64 cx = Overlap(x, std::int64_t(x) + source.width_, 0, width_);
    const Span64 cy = Overlap(y, std::int64_t(y) + source.height_, 0, height_);
    if (cx.end <= cx.begin || cy.end <= cy.begin)
        return;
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

std::vector<PixelRun> RunsNotOfColour(const Bitmap& picture, std::uint32_t key)
{
    std::vector<PixelRun> runs;
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        const Pixel* row = picture.Row(y);
        std::int32_t x = 0;
        while (x < picture.Width()) {
            while (x < picture.Width() && row[x] == key)
                ++x;
            const std::int32_t start = x;
            while (x < picture.Width() && row[x] != key)
                ++x;
            if (x > start)
                runs.push_back({y, start, x - start});
        }
    }
    return runs;
}

void Bitmap::DrawRuns(const Bitmap& source, std::span<const PixelRun> runs, std::int32_t x, std::int32_t y)
{
    for (const PixelRun& run : runs) {
        const std::int64_t top = std::int64_t(y) + run.Y;
        if (top < 0 || top >= height_)
            continue;
        const Span64 cx = Overlap(std::int64_t(x) + run.X, std::int64_t(x) + run.X + run.Length, 0, width_);
        if (cx.end <= cx.begin)
            continue;
        const Pixel* in = source.Row(run.Y) + (cx.begin - x);
        std::memcpy(Row(std::int32_t(top)) + cx.begin, in, std::size_t(cx.end - cx.begin) * sizeof(Pixel));
    }
}

void Bitmap::DrawTransparent(const Bitmap& source, std::int32_t x, std::int32_t y)
{
    if (source.Empty())
        return;
    DrawKeyed(source, x, y, source.At(0, source.Height() - 1));
}

namespace {

// For each target pixel along one axis: which source pixels feed it, and with what weight.
struct Tap {
    std::int32_t index;
    float weight;
};

struct AxisWeights {
    std::vector<std::size_t> first; // taps of target i are taps[first[i]] .. taps[first[i + 1]]
    std::vector<Tap> taps;
    std::size_t widest = 0;
};

AxisWeights WeighAxis(std::int32_t sourceLength, std::int32_t targetLength)
{
    AxisWeights w;
    w.first.reserve(std::size_t(targetLength) + 1);
    const double scale = double(sourceLength) / double(targetLength);
    for (std::int32_t i = 0; i < targetLength; ++i) {
        w.first.push_back(w.taps.size());
        if (scale > 1.0) {
            // Shrinking: the target pixel covers [a, b) of the source; each source pixel counts
            // with the part of it that lies under the target pixel.
            const double a = i * scale;
            const double b = (i + 1) * scale;
            const auto k0 = std::int32_t(std::floor(a));
            const auto k1 = std::min(std::int32_t(std::ceil(b)), sourceLength);
            for (std::int32_t k = k0; k < k1; ++k) {
                const double cover = std::min(b, double(k + 1)) - std::max(a, double(k));
                if (cover > 0)
                    w.taps.push_back({k, float(cover / scale)});
            }
        } else {
            // Enlarging or keeping the size: linear interpolation between pixel centres.
            const double centre = (i + 0.5) * scale - 0.5;
            const double floor = std::floor(centre);
            const double f = centre - floor;
            const auto k = std::int32_t(floor);
            const std::int32_t last = sourceLength - 1;
            w.taps.push_back({std::clamp(k, 0, last), float(1.0 - f)});
            if (f > 0)
                w.taps.push_back({std::clamp(k + 1, 0, last), float(f)});
        }
        w.widest = std::max(w.widest, w.taps.size() - w.first.back());
    }
    w.first.push_back(w.taps.size());
    return w;
}

std::uint8_t ToByte(float v)
{
    return std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

}

void Bitmap::StretchDraw(const Bitmap& source, const Rect& to)
{
    if (source.Empty() || to.Empty())
        return;
    const AxisWeights across = WeighAxis(source.width_, to.W);
    const AxisWeights down = WeighAxis(source.height_, to.H);

    // Source rows scaled to the target width, kept in a small ring: the rows that feed one target
    // row are consecutive and move down together, so each source row is scaled once and the
    // memory stays a few rows even for a very large picture.
    const std::size_t ringSize = down.widest + 1;
    std::vector<float> ring(ringSize * std::size_t(to.W) * 3);
    std::vector<std::int32_t> ringRow(ringSize, -1);
    auto scaledRow = [&](std::int32_t sy) -> const float* {
        const std::size_t slot = std::size_t(sy) % ringSize;
        float* out = ring.data() + slot * std::size_t(to.W) * 3;
        if (ringRow[slot] != sy) {
            const Pixel* in = source.Row(sy);
            for (std::int32_t tx = 0; tx < to.W; ++tx) {
                float r = 0, g = 0, b = 0;
                for (std::size_t t = across.first[tx]; t < across.first[tx + 1]; ++t) {
                    const Pixel p = in[across.taps[t].index];
                    const float wt = across.taps[t].weight;
                    r += wt * float((p >> 16) & 0xFF);
                    g += wt * float((p >> 8) & 0xFF);
                    b += wt * float(p & 0xFF);
                }
                out[3 * tx] = r;
                out[3 * tx + 1] = g;
                out[3 * tx + 2] = b;
            }
            ringRow[slot] = sy;
        }
        return out;
    };

    Bitmap scaled(to.W, to.H);
    std::vector<float> sum(std::size_t(to.W) * 3);
    for (std::int32_t ty = 0; ty < to.H; ++ty) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (std::size_t t = down.first[ty]; t < down.first[ty + 1]; ++t) {
            const float* row = scaledRow(down.taps[t].index);
            const float wt = down.taps[t].weight;
            for (std::size_t i = 0; i < sum.size(); ++i)
                sum[i] += wt * row[i];
        }
        Pixel* out = scaled.Row(ty);
        for (std::int32_t tx = 0; tx < to.W; ++tx)
            out[tx] = Rgb(ToByte(sum[3 * tx]), ToByte(sum[3 * tx + 1]), ToByte(sum[3 * tx + 2]));
    }
    Draw(scaled, to.X, to.Y);
}


}
