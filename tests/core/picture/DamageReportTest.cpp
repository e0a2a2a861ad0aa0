// SPDX-License-Identifier: MIT
// The damage a commit reports: it covers every changed pixel and nothing outside the surface, it
// bands into few enough rectangles for the compositor to repaint just it (alone and with the last
// commit's), and what it adds beyond the changed areas is little. The banded count is checked
// against regions drawn pixel by pixel.

#include "core/picture/DamageReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fish {
namespace {

// A region drawn pixel by pixel on a small grid.
class Raster {
public:
    Raster(std::int32_t width, std::int32_t height)
        : width_(width)
        , height_(height)
        , on_(std::size_t(width) * std::size_t(height), 0)
    {}

    void Fill(const Rect& r)
    {
        const Rect inside = Intersect(r, {0, 0, width_, height_});
        for (std::int32_t y = inside.Y; y < inside.Y + inside.H; ++y)
            for (std::int32_t x = inside.X; x < inside.X + inside.W; ++x)
                on_[Index(x, y)] = 1;
    }
    void Fill(const std::vector<Rect>& list)
    {
        for (const Rect& r : list)
            Fill(r);
    }
    bool On(std::int32_t x, std::int32_t y) const { return on_[Index(x, y)] != 0; }
    std::int64_t Count() const { return std::count(on_.begin(), on_.end(), 1); }
    // How many pixels of this region the other one leaves out.
    std::int64_t Outside(const Raster& other) const
    {
        std::int64_t missing = 0;
        for (std::size_t i = 0; i < on_.size(); ++i)
            missing += on_[i] & (other.on_[i] ^ 1);
        return missing;
    }

    // The rectangles of the region banded as pixman keeps one: the rows that follow one another
    // with the same stretches are one band, a rectangle for each of its stretches.
    std::size_t Banded() const
    {
        std::size_t total = 0;
        std::vector<std::pair<std::int32_t, std::int32_t>> above;
        for (std::int32_t y = 0; y < height_; ++y) {
            std::vector<std::pair<std::int32_t, std::int32_t>> row;
            for (std::int32_t x = 0; x < width_; ++x) {
                if (!On(x, y))
                    continue;
                if (!row.empty() && row.back().second == x)
                    row.back().second = x + 1;
                else
                    row.push_back({x, x + 1});
            }
            if (row != above)
                total += row.size();
            above = std::move(row);
        }
        return total;
    }

private:
    std::size_t Index(std::int32_t x, std::int32_t y) const
    {
        return std::size_t(y) * std::size_t(width_) + std::size_t(x);
    }
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint8_t> on_;
};

std::vector<Rect> RandomBoxes(std::mt19937& random, std::size_t count, std::int32_t size)
{
    std::uniform_int_distribution<std::int32_t> place(0, size - 1);
    std::uniform_int_distribution<std::int32_t> extent(1, size / 3);
    std::vector<Rect> boxes;
    for (std::size_t i = 0; i < count; ++i)
        boxes.push_back({place(random), place(random), extent(random), extent(random)});
    return boxes;
}

TEST(DamageReportTest, BandedRectanglesCountsAsTheRegionDrawnPixelByPixel)
{
    struct Case {
        const char* what;
        std::vector<Rect> a;
        std::vector<Rect> b;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"one box", {{2, 3, 10, 5}}, {}},
        {"two boxes side by side in the same rows", {{0, 0, 5, 5}, {10, 0, 5, 5}}, {}},
        {"touching stretches are one", {{0, 0, 5, 5}}, {{5, 0, 5, 5}}},
        {"boxes that overlap in part of their rows", {{0, 0, 10, 10}}, {{20, 5, 10, 10}}},
        {"one box above another, the same stretch: one band", {{0, 0, 10, 4}}, {{0, 4, 10, 4}}},
        {"one box above another with a gap", {{0, 0, 10, 4}}, {{0, 6, 10, 4}}},
        {"a box inside another", {{0, 0, 20, 20}}, {{5, 5, 5, 5}}},
        {"an empty box adds nothing", {{0, 0, 5, 5}, {3, 3, 0, 9}}, {}},
        {"a ring", {{0, 0, 30, 5}, {0, 5, 5, 20}, {25, 5, 5, 20}}, {{0, 25, 30, 5}}},
    };
    for (const Case& c : cases) {
        Raster raster(64, 64);
        raster.Fill(c.a);
        raster.Fill(c.b);
        EXPECT_EQ(BandedRectangles(c.a, c.b), raster.Banded()) << c.what;
    }
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const std::vector<Rect> a = RandomBoxes(random, std::size_t(round % 9), 64);
        const std::vector<Rect> b = RandomBoxes(random, std::size_t(round % 13), 64);
        Raster raster(96, 96); // every box lies inside
        raster.Fill(a);
        raster.Fill(b);
        ASSERT_EQ(BandedRectangles(a, b), raster.Banded()) << "round " << round;
    }
}

// A dozen sprites drifting over a surface, frame after frame, as a scene's changed areas do:
// each frame changes the box of each sprite's last and new place.
class Drift {
public:
    Drift(std::int32_t width, std::int32_t height, std::size_t sprites, unsigned seed)
        : width_(width)
        , height_(height)
        , random_(seed)
    {
        std::uniform_int_distribution<std::int32_t> x(-40, width);
        std::uniform_int_distribution<std::int32_t> y(0, height - 20);
        std::uniform_int_distribution<std::int32_t> w(20, 160);
        std::uniform_int_distribution<std::int32_t> dx(-4, 4);
        for (std::size_t i = 0; i < sprites; ++i)
            sprites_.push_back({{x(random_), y(random_), w(random_), w(random_) / 2 + 6},
                                dx(random_),
                                i % 3 == 0 ? 1 : 0});
    }

    std::vector<Rect> Frame()
    {
        std::vector<Rect> changed;
        for (Sprite& s : sprites_) {
            const Rect before = s.place;
            s.place.X += s.dx;
            s.place.Y += s.dy;
            if (s.place.X > width_)
                s.place.X = -s.place.W;
            if (s.place.X < -s.place.W)
                s.place.X = width_;
            if (s.place.Y > height_)
                s.place.Y = -s.place.H;
            changed.push_back(Unite(before, s.place));
        }
        return changed;
    }

private:
    struct Sprite {
        Rect place;
        std::int32_t dx;
        std::int32_t dy;
    };
    std::int32_t width_;
    std::int32_t height_;
    std::mt19937 random_;
    std::vector<Sprite> sprites_;
};

// What the compositor repaints for the changed areas as they are: just them while they band into
// few enough rectangles, else their bounding box.
std::int64_t RepaintedAsTheyAre(const Raster& changed, const std::vector<Rect>& areas,
                                const Rect& bounds)
{
    if (changed.Banded() <= DamageReport::kMostRectangles)
        return changed.Count();
    Rect box{};
    for (const Rect& r : areas)
        box = Unite(box, Intersect(r, bounds));
    return std::int64_t(box.W) * box.H;
}

TEST(DamageReportTest, AReportCoversWhatChangedInsideTheSurfaceInFewRectangles)
{
    constexpr std::int32_t kWidth = 960;
    constexpr std::int32_t kHeight = 540;
    struct Case {
        std::size_t sprites;
        double mostOfAsTheyAre; // the share, at most, of what the areas as they are repaint
    };
    // A few sprites band into few rectangles as they are; a dozen, as a scene has, spread over
    // the surface; thirty crowd it.
    for (const Case& c : {Case{3, 1.0}, Case{12, 0.4}, Case{30, 0.8}}) {
        const std::string what = std::to_string(c.sprites) + " sprites";
        Drift drift(kWidth, kHeight, c.sprites, unsigned(c.sprites));
        DamageReport report;
        report.Reset(kWidth, kHeight);
        std::vector<Rect> last;
        std::int64_t reportedPixels = 0;
        std::int64_t asTheyArePixels = 0;
        for (int frame = 0; frame < 40; ++frame) {
            const std::vector<Rect> changed = drift.Frame();
            const std::span<const Rect> reported = report.Report(changed);
            const std::vector<Rect> now(reported.begin(), reported.end());

            Raster wanted(kWidth, kHeight);
            wanted.Fill(changed);
            Raster got(kWidth, kHeight);
            got.Fill(now);
            ASSERT_EQ(wanted.Outside(got), 0) << what << ", frame " << frame << ": left out";
            for (const Rect& r : now)
                ASSERT_EQ(Intersect(r, {0, 0, kWidth, kHeight}), r) << what << ": outside";
            if (now.size() > 1) {
                EXPECT_LE(got.Banded(), DamageReport::kMostRectangles) << what << ", " << frame;
                Raster both = got;
                both.Fill(last);
                EXPECT_LE(both.Banded(), DamageReport::kMostRectangles) << what << ", " << frame;
            }
            reportedPixels += got.Count();
            asTheyArePixels += RepaintedAsTheyAre(wanted, changed, {0, 0, kWidth, kHeight});
            last = now;
        }
        EXPECT_LE(double(reportedPixels), c.mostOfAsTheyAre * double(asTheyArePixels)) << what;
    }
}

TEST(DamageReportTest, FewAreasFarApartAreReportedAsTheyAre)
{
    DamageReport report;
    report.Reset(1920, 1080);
    const std::vector<Rect> changed = {{10, 10, 100, 80}, {900, 500, 120, 60}, {1700, 900, 90, 90}};
    for (int commit = 0; commit < 3; ++commit) {
        const std::span<const Rect> reported = report.Report(changed);
        std::vector<Rect> got(reported.begin(), reported.end());
        std::vector<Rect> want = changed;
        const auto order = [](const Rect& l, const Rect& r) { return l.X < r.X; };
        std::sort(got.begin(), got.end(), order);
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(got, want) << "commit " << commit;
    }
}

TEST(DamageReportTest, WhatCannotBeShownIsLeftOutAndTooManyAreasGoAsTheirBox)
{
    DamageReport report;
    report.Reset(100, 100);
    EXPECT_TRUE(report.Report({}).empty()) << "nothing changed";
    const std::vector<Rect> outside = {{-50, 10, 40, 10}, {100, 0, 5, 5}, {10, 10, 0, 5}};
    EXPECT_TRUE(report.Report(outside).empty()) << "only what lies outside the surface";
    const std::vector<Rect> edge = {{-5, -5, 20, 20}};
    const std::span<const Rect> clipped = report.Report(edge);
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_EQ(clipped[0], (Rect{0, 0, 15, 15}));

    std::vector<Rect> many;
    Rect all{};
    for (std::int32_t i = 0; i < 60; ++i) {
        many.push_back({i, 5 + (i * 37) % 90, 1, 1});
        all = Unite(all, many.back());
    }
    const std::span<const Rect> box = report.Report(many);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0], all);
}

}
}
