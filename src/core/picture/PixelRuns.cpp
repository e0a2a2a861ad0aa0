// SPDX-License-Identifier: MIT
#include "core/picture/PixelRuns.h"

#include "core/picture/Bitmap.h"

#include <cstring>

namespace fish {

// Finds, once per picture, the stretches of each row that differ from a key colour; DrawRuns later
// copies just these. It clips against the target only, so the runs must lie inside the source they
// are drawn from.
std::vector<PixelRun> RunsNotOfColour(const Bitmap& picture, std::uint32_t key)
{
    std::vector<PixelRun> runs;
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        const Pixel* row = picture.Row(y);
        std::int32_t x = 0;
        while (x < picture.Width()) {
            while (x < picture.Width() && row[x] == key)
                ++x;
            // With k for the key, a row k a a k b gives two runs: X 1, Length 2 and X 4, Length 1.
            const std::int32_t start = x;
            while (x < picture.Width() && row[x] != key)
                ++x;
            if (x > start)
                runs.push_back({y, start, x - start});
        }
    }
    return runs;
}

void Bitmap::DrawRuns(const Bitmap& source, std::span<const PixelRun> runs, std::int32_t x,
                      std::int32_t y)
{
    for (const PixelRun& run : runs) {
        const std::int64_t top = std::int64_t(y) + run.Y;
        if (top < 0 || top >= height_)
            continue;
        const Span64 cx =
            Overlap(std::int64_t(x) + run.X, std::int64_t(x) + run.X + run.Length, 0, width_);
        if (cx.end <= cx.begin)
            continue;
        // cx.begin - x already includes run.X: with x = -3 and a run at X 2, drawing starts at
        // target column 0 from source column 3.
        const Pixel* in = source.Row(run.Y) + (cx.begin - x);
        std::memcpy(Row(std::int32_t(top)) + cx.begin, in,
                    std::size_t(cx.end - cx.begin) * sizeof(Pixel));
    }
}

}
