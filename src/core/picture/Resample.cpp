// SPDX-License-Identifier: MIT
// Resampling, once per start or per size: Bitmap::StretchDraw, which scales a background, and the
// filtered resampling of pictures and masked frames (Resample.h).

#include "core/picture/Resample.h"
#include "core/picture/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace fish {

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

double Sinc(double x)
{
    if (x == 0)
        return 1;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double Lanczos3(double x)
{
    x = std::fabs(x);
    return x < 3 ? Sinc(x) * Sinc(x / 3) : 0;
}

// Adds a weight for source pixel k (clamped to the picture: the edge pixels carry on outwards).
// Clamped indices only ever grow along a target pixel's taps, so equal ones are neighbours.
void AddTap(AxisWeights& w, std::int32_t k, std::int32_t sourceLength, double weight)
{
    if (weight == 0)
        return;
    const std::int32_t index = std::clamp(k, 0, sourceLength - 1);
    if (w.taps.size() > w.first.back() && w.taps.back().index == index)
        w.taps.back().weight += float(weight);
    else
        w.taps.push_back({index, float(weight)});
}

AxisWeights WeighFiltered(std::int32_t sourceLength, std::int32_t targetLength,
                          ResampleFilter filter)
{
    AxisWeights w;
    w.first.reserve(std::size_t(targetLength) + 1);
    const double ratio = double(targetLength) / double(sourceLength); // above 1: growing
    for (std::int32_t i = 0; i < targetLength; ++i) {
        w.first.push_back(w.taps.size());
        const double centre = (i + 0.5) / ratio - 0.5; // in source pixels
        if (filter == ResampleFilter::Lanczos3) {
            // Shrinking widens the kernel by the same factor, so it never samples finer than the
            // target can show.
            const double scale = std::min(1.0, ratio);
            const double support = 3.0 / scale;
            const auto k0 = std::int32_t(std::floor(centre - support));
            const auto k1 = std::int32_t(std::ceil(centre + support));
            for (std::int32_t k = k0; k <= k1; ++k)
                AddTap(w, k, sourceLength, Lanczos3((k - centre) * scale));
        } else if (ratio < 1) {
            // The target pixel covers [a, b) of the source; each source pixel counts with the part
            // of it that lies under the target pixel.
            const double a = i / ratio;
            const double b = (i + 1) / ratio;
            const auto k0 = std::int32_t(std::floor(a));
            const auto k1 = std::min(std::int32_t(std::ceil(b)), sourceLength);
            for (std::int32_t k = k0; k < k1; ++k)
                AddTap(w, k, sourceLength, std::min(b, double(k + 1)) - std::max(a, double(k)));
        } else {
            // Growing: linear interpolation between pixel centres.
            const double floor = std::floor(centre);
            const double f = centre - floor;
            const auto k = std::int32_t(floor);
            AddTap(w, k, sourceLength, 1.0 - f);
            AddTap(w, k + 1, sourceLength, f);
        }
        // The weights of one target pixel add up to exactly one.
        float sum = 0;
        for (std::size_t t = w.first.back(); t < w.taps.size(); ++t)
            sum += w.taps[t].weight;
        if (sum != 0) {
            for (std::size_t t = w.first.back(); t < w.taps.size(); ++t)
                w.taps[t].weight /= sum;
        }
        w.widest = std::max(w.widest, w.taps.size() - w.first.back());
    }
    w.first.push_back(w.taps.size());
    return w;
}

using SourceRow = std::function<void(std::int32_t y, float* row)>;       // source width x channels
using TargetRow = std::function<void(std::int32_t y, const float* row)>; // target width x channels

// Filters across, then down. Source rows scaled to the target width are kept in a small ring: the
// rows that feed one target row are consecutive and move down together, so each source row is
// scaled once and the memory stays a few rows even for a very large picture. The channel count is
// fixed at compile time so that a pixel's channels are summed side by side.
template <std::size_t channels>
void Filter(std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t targetWidth,
            std::int32_t targetHeight, ResampleFilter filter, const SourceRow& sourceRow,
            const TargetRow& targetRow)
{
    const AxisWeights across = WeighFiltered(sourceWidth, targetWidth, filter);
    const AxisWeights down = WeighFiltered(sourceHeight, targetHeight, filter);
    const std::size_t rowFloats = std::size_t(targetWidth) * channels;
    const std::size_t ringSize = down.widest + 1;
    std::vector<float> source(std::size_t(sourceWidth) * channels);
    std::vector<float> ring(ringSize * rowFloats);
    std::vector<std::int32_t> ringRow(ringSize, -1);
    auto scaledRow = [&](std::int32_t sy) -> const float* {
        const std::size_t slot = std::size_t(sy) % ringSize;
        float* out = ring.data() + slot * rowFloats;
        if (ringRow[slot] != sy) {
            sourceRow(sy, source.data());
            for (std::int32_t tx = 0; tx < targetWidth; ++tx) {
                float o[channels] = {};
                const std::size_t end = across.first[std::size_t(tx) + 1];
                for (std::size_t t = across.first[std::size_t(tx)]; t < end; ++t) {
                    const float* in = source.data() + std::size_t(across.taps[t].index) * channels;
                    const float wt = across.taps[t].weight;
                    for (std::size_t c = 0; c < channels; ++c)
                        o[c] += wt * in[c];
                }
                std::copy(o, o + channels, out + std::size_t(tx) * channels);
            }
            ringRow[slot] = sy;
        }
        return out;
    };

    std::vector<float> sum(rowFloats);
    for (std::int32_t ty = 0; ty < targetHeight; ++ty) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (std::size_t t = down.first[std::size_t(ty)]; t < down.first[std::size_t(ty) + 1];
             ++t) {
            const float* row = scaledRow(down.taps[t].index);
            const float wt = down.taps[t].weight;
            for (std::size_t i = 0; i < rowFloats; ++i)
                sum[i] += wt * row[i];
        }
        targetRow(ty, sum.data());
    }
}

// The nearest byte, halves rounded up: std::lround's result for every value in range, without
// the library call (it took a tenth of a start).
std::uint8_t ToByte(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return std::uint8_t(v + 0.5f);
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

Bitmap ResampleOpaque(const Bitmap& source, std::int32_t width, std::int32_t height,
                      ResampleFilter filter)
{
    if (source.Empty() || width <= 0 || height <= 0)
        return {};
    Bitmap result(width, height);
    Filter<3>(
        source.Width(), source.Height(), width, height, filter,
        [&](std::int32_t y, float* row) {
            const Pixel* in = source.Row(y);
            for (std::int32_t x = 0; x < source.Width(); ++x) {
                row[3 * x] = float((in[x] >> 16) & 0xFF);
                row[3 * x + 1] = float((in[x] >> 8) & 0xFF);
                row[3 * x + 2] = float(in[x] & 0xFF);
            }
        },
        [&](std::int32_t y, const float* row) {
            Pixel* out = result.Row(y);
            for (std::int32_t x = 0; x < width; ++x)
                out[x] = Rgb(ToByte(row[3 * x]), ToByte(row[3 * x + 1]), ToByte(row[3 * x + 2]));
        });
    return result;
}

MaskedPicture ResampleMasked(const Bitmap& colours, std::span<const std::uint8_t> clear,
                             std::int32_t width, std::int32_t height, ResampleFilter filter)
{
    MaskedPicture result;
    const std::size_t sourcePixels = std::size_t(colours.Width()) * std::size_t(colours.Height());
    if (colours.Empty() || clear.size() < sourcePixels || width <= 0 || height <= 0)
        return result;
    result.Colours.SetSize(width, height);
    result.Clear.assign(std::size_t(width) * std::size_t(height), 1);
    Filter<4>(
        colours.Width(), colours.Height(), width, height, filter,
        [&](std::int32_t y, float* row) {
            const Pixel* in = colours.Row(y);
            const std::uint8_t* transparent =
                clear.data() + std::size_t(y) * std::size_t(colours.Width());
            for (std::int32_t x = 0; x < colours.Width(); ++x) {
                const float a = transparent[x] ? 0.0f : 1.0f;
                row[4 * x] = a * float((in[x] >> 16) & 0xFF);
                row[4 * x + 1] = a * float((in[x] >> 8) & 0xFF);
                row[4 * x + 2] = a * float(in[x] & 0xFF);
                row[4 * x + 3] = a;
            }
        },
        [&](std::int32_t y, const float* row) {
            Pixel* out = result.Colours.Row(y);
            std::uint8_t* transparent = result.Clear.data() + std::size_t(y) * std::size_t(width);
            for (std::int32_t x = 0; x < width; ++x) {
                const float a = row[4 * x + 3];
                if (a < 0.5f) {
                    out[x] = kBlack;
                    continue;
                }
                out[x] = Rgb(ToByte(row[4 * x] / a), ToByte(row[4 * x + 1] / a),
                             ToByte(row[4 * x + 2] / a));
                transparent[x] = 0;
            }
        });
    return result;
}
void DrawNearest(Bitmap& target, const Bitmap& source, const Rect& to, std::optional<Pixel> key)
{
    if (source.Empty() || to.Empty())
        return;
    const Rect shown = Intersect(to, target.Bounds());
    if (shown.Empty())
        return;
    // Source column of each shown target column, in 64-bit steps so no size overflows.
    std::vector<std::int32_t> column(std::size_t(shown.W));
    for (std::int32_t x = 0; x < shown.W; ++x) {
        const std::int64_t centre = 2 * std::int64_t(shown.X + x - to.X) + 1;
        column[std::size_t(x)] = std::int32_t(centre * source.Width() / (2 * std::int64_t(to.W)));
    }
    for (std::int32_t y = shown.Y; y < shown.Y + shown.H; ++y) {
        const std::int64_t centre = 2 * std::int64_t(y - to.Y) + 1;
        const Pixel* in =
            source.Row(std::int32_t(centre * source.Height() / (2 * std::int64_t(to.H))));
        Pixel* out = target.Row(y) + shown.X;
        if (key) {
            for (std::int32_t x = 0; x < shown.W; ++x) {
                const Pixel p = in[column[std::size_t(x)]];
                if (p != *key)
                    out[x] = p;
            }
        } else {
            for (std::int32_t x = 0; x < shown.W; ++x)
                out[x] = in[column[std::size_t(x)]];
        }
    }
}

}
