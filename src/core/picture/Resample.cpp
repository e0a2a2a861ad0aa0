// SPDX-License-Identifier: MIT
// Bitmap::StretchDraw: the resampler that scales a background once per start.

#include "core/picture/Bitmap.h"

#include <algorithm>
#include <cmath>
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
