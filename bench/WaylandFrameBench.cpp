// SPDX-License-Identifier: MIT
// What one frame the compositor shows costs the Wayland saver at an output's size (the scene
// fitted to it, with the message strip): S steps of the scene's model (a 60 Hz output shows one
// frame for every 1.6 of its 94 steps a second, a 30 Hz one every 3.1), then one buffer brought
// up to date, the compositor holding the buffer sent before. Two ways, in the same run:
//   WaylandFrame           the saver's: the steps, then the frame composed as the scene stands
//                          between two of them, which only notes what changed; the buffer shown
//                          gets each area it lacks composed in place (wayland/BufferComposer.h);
//   WaylandFrameInPicture  the way before it, for comparison: every step composed in a picture of
//                          the output's size, the areas a buffer lacks copied from it;
//   DamageReportOfAFrame   of the saver's frame, the damage report alone (core/picture/DamageReport.h).
// The frames also count heap allocations, which must be 0.

#include "AllocationCounter.h"
#include "core/picture/DamageReport.h"
#include "core/scene/FishScene.h"
#include "support/AllocationCounter.h"
#include "wayland/BufferComposer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace fish {
namespace {

using wayland::BufferComposer;
using wayland::BufferPool;
using wayland::TickerStrip;

// A strip painted as plainly as the ticker's copy of its rendered text.
class PlainStrip final : public TickerStrip {
public:
    std::int32_t Set(const SceneGeometry&, const std::string&) override { return 200; }
    void PaintRows(Pixel* pixels, std::int32_t width, std::int32_t height, std::int32_t stride,
                   std::int32_t tickerX) const override
    {
        for (std::int32_t y = 0; y < height; ++y)
            std::fill_n(pixels + std::size_t(y) * std::size_t(stride), width,
                        Rgb(11, 45, std::uint8_t(tickerX)));
    }
};

Parametertype Settings()
{
    Parametertype p;
    p.Speed = 2;
    p.ShowBubbles = p.ShowSubmarine = p.ShowDiver = true;
    p.Message = "A message along the bottom";
    return p;
}

void PrepareFor(FishScene& scene, std::int32_t width, std::int32_t height)
{
    scene.Random().SeedRandomWith(1);
    scene.PrepareScene(Settings(), FitScene(width, height), std::nullopt, 200);
    scene.StartScene();
}

// The compositor's side: it holds the buffer sent last, and lets the one before go.
struct Compositor {
    std::size_t held = 0;
    bool holding = false;
    void Took(BufferPool& pool, std::size_t slot)
    {
        pool.Sent(slot);
        if (holding)
            pool.Released(held);
        held = slot;
        holding = true;
    }
};

// The saver's side of one output: the scene composed straight into its buffers, the compositor
// holding the one sent last.
struct LeanOutput {
    LeanOutput(FishScene& scene, std::int32_t width, std::int32_t height)
        : composer(strip)
        , buffers(BufferPool::kMaxBuffers,
                  std::vector<Pixel>(std::size_t(width) * std::size_t(height)))
    {
        composer.Reset(width, height);
        scene.SetOutput(&composer);
        composer.Attach(scene);
    }
    // A buffer brought up to date and sent, as when the compositor asks for a frame.
    void Show()
    {
        const std::size_t slot = *composer.Pool().Acquire();
        composer.Compose(slot, buffers[slot].data());
        benchmark::DoNotOptimize(composer.Damage().data());
        compositor.Took(composer.Pool(), slot);
    }

    PlainStrip strip;
    BufferComposer composer;
    std::vector<std::vector<Pixel>> buffers;
    Compositor compositor;
};

void WaylandFrame(benchmark::State& state)
{
    const auto width = std::int32_t(state.range(0));
    const auto height = std::int32_t(state.range(1));
    const auto steps = std::int32_t(state.range(2));
    FishScene scene;
    PrepareFor(scene, width, height);
    LeanOutput output(scene, width, height);
    const auto frame = [&] {
        for (std::int32_t step = 0; step < steps; ++step)
            scene.Advance();
        scene.Compose(0.5);
        output.Show();
    };
    for (int i = 0; i < 200; ++i) // every buffer made and sent, its lists grown, as in a run
        frame();
    const long before = test::AllocationCount();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    bench::CountFrameAllocations(state, before, true);
}

// The way before: the scene's own picture of the output's size, the areas copied from it.
class PictureOutput final : public SceneOutput {
public:
    PictureOutput(const TickerStrip& strip, Bitmap& picture, std::int32_t sceneRows)
        : strip_(strip)
        , picture_(picture)
        , sceneRows_(sceneRows)
    {}
    BufferPool pool;
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap&, std::span<const Rect> changed) override { pool.Changed(changed); }
    void ShowTicker(std::int32_t tickerX) override
    {
        const Rect area{0, sceneRows_, picture_.Width(), picture_.Height() - sceneRows_};
        strip_.PaintRows(picture_.Row(sceneRows_), area.W, area.H, picture_.Width(), tickerX);
        pool.Changed(std::span<const Rect>(&area, 1));
    }
    void CopyInto(std::size_t slot, Pixel* buffer) const
    {
        const auto copy = [&](const Rect& r) {
            for (std::int32_t y = r.Y; y < r.Y + r.H; ++y)
                std::memcpy(buffer + std::size_t(y) * std::size_t(picture_.Width()) +
                                std::size_t(r.X),
                            picture_.Row(y) + r.X, std::size_t(r.W) * sizeof(Pixel));
        };
        if (pool.NeedsWhole(slot)) {
            copy(picture_.Bounds());
            return;
        }
        for (const Rect& r : pool.Stale(slot))
            copy(r);
    }

private:
    const TickerStrip& strip_;
    Bitmap& picture_;
    std::int32_t sceneRows_;
};

void WaylandFrameInPicture(benchmark::State& state)
{
    const auto width = std::int32_t(state.range(0));
    const auto height = std::int32_t(state.range(1));
    const auto steps = std::int32_t(state.range(2));
    FishScene scene;
    PrepareFor(scene, width, height);
    PlainStrip strip;
    Bitmap picture(width, height);
    PictureOutput output(strip, picture, scene.WindowSceneHeight());
    output.pool.Reset(width, height);
    scene.SetOutput(&output);
    scene.ComposeInMemory(picture.Pixels());
    std::vector<std::vector<Pixel>> buffers(BufferPool::kMaxBuffers);
    for (auto& buffer : buffers)
        buffer.resize(std::size_t(width) * std::size_t(height));
    Compositor compositor;
    const auto show = [&] {
        const std::size_t slot = *output.pool.Acquire();
        output.CopyInto(slot, buffers[slot].data());
        benchmark::DoNotOptimize(output.pool.Damage().data());
        compositor.Took(output.pool, slot);
    };
    for (int i = 0; i < 200; ++i) {
        for (std::int32_t step = 0; step < steps; ++step)
            scene.DrawFrame();
        show();
    }
    const long before = test::AllocationCount();
    for (auto _ : state) {
        for (std::int32_t step = 0; step < steps; ++step)
            scene.DrawFrame();
        show();
        benchmark::ClobberMemory();
    }
    bench::CountFrameAllocations(state, before, true);
}

// The damage report alone, for the areas of frames the saver showed (1.6 steps a frame, as at
// 60 Hz), taken in turn.
void DamageReportOfAFrame(benchmark::State& state)
{
    const auto width = std::int32_t(state.range(0));
    const auto height = std::int32_t(state.range(1));
    FishScene scene;
    PrepareFor(scene, width, height);
    LeanOutput output(scene, width, height);
    std::vector<std::vector<Rect>> frames;
    double due = 0;
    for (int i = 0; i < 400; ++i) {
        for (due += 1.6; due >= 1; --due)
            scene.Advance();
        scene.Compose(0.5);
        const std::span<const Rect> changed = output.composer.Pool().Damage();
        std::vector<Rect> areas(changed.begin(), changed.end());
        areas.resize(MergeAreas(areas));
        if (i >= 200)
            frames.push_back(std::move(areas));
        output.Show();
    }
    DamageReport report;
    report.Reset(width, height);
    std::size_t next = 0;
    const long before = test::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(report.Report(frames[next]).data());
        next = (next + 1) % frames.size();
    }
    bench::CountFrameAllocations(state, before, true);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}})
        for (std::int64_t steps : {1, 2, 3})
            b->Args({w, h, steps});
    b->ArgNames({"w", "h", "steps"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(WaylandFrame)->Apply(Sizes);
BENCHMARK(WaylandFrameInPicture)->Apply(Sizes);
BENCHMARK(DamageReportOfAFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

}
}
