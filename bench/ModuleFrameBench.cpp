// SPDX-License-Identifier: MIT
// What one frame costs the host module in a window of a given size: the scene composed at the
// window's own size, from art prepared once for that size (the double-size art resampled), in
// areas: each changed area in pieces straight in a pool the X server reads, one after another,
// and the ticker strip painted straight in the pool as well. The X11 puts
// themselves are requests the server carries out, not measured here. Run beside CopyFrame at the
// same sizes (SceneBench): the target is at most half of one plain copy of a frame that size.

#include "AllocationCounter.h"
#include "support/AllocationCounter.h"
#include "OffscreenQt.h"
#include "core/scene/FishScene.h"
#include "qt/drawing/TickerPainter.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace fish {
namespace {

// Stands in for the module's host and its painter's pool (a quarter of the window, the pieces one
// after another): the pieces and the strip are composed in the pool.
struct WindowShell final : SceneOutput, SceneAreaSink {
    const TickerPainter* ticker = nullptr;
    std::int32_t width = 0;
    std::int32_t stripRows = 0;
    std::vector<Pixel> pool;
    std::size_t used = 0;
    Pixel* Take(std::size_t pixels)
    {
        if (used + pixels > pool.size())
            used = 0; // the painter waits for the server here
        Pixel* memory = pool.data() + used;
        used += pixels;
        return memory;
    }
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap&, std::span<const Rect>) override {}
    void ShowTicker(std::int32_t x) override
    {
        Pixel* strip = Take(std::size_t(width) * std::size_t(stripRows));
        ticker->PaintRows(strip, width, stripRows, width, 0, x);
    }
    Pixel* PieceMemory(const Rect& area) override
    {
        return Take(std::size_t(area.W) * std::size_t(area.H));
    }
    void PieceComposed(const Rect& area) override { benchmark::DoNotOptimize(area); }
};

Parametertype Everything()
{
    Parametertype p;
    p.Speed = 2;
    p.EnableSound = p.ShowBubbles = p.ShowSubmarine = p.ShowDiver = true;
    p.Message = "Hello from the reef";
    return p;
}

void ModuleFrame(benchmark::State& state)
{
    EnsureOffscreenQt();
    const auto width = std::int32_t(state.range(0));
    const auto height = std::int32_t(state.range(1));
    const SceneGeometry geometry = FitScene(width, height);
    const Parametertype p = Everything();
    TickerPainter ticker;
    ticker.SetScale(geometry);
    ticker.SetMessage(p.Message);
    FishScene scene;
    scene.Random().SeedRandomWith(1);
    scene.PrepareScene(p, geometry, std::nullopt, ticker.MessageWidth(p.Message));

    WindowShell shell;
    shell.ticker = &ticker;
    shell.pool.resize(std::max(std::size_t(width) * std::size_t(height) / 4, std::size_t(1) << 18));
    shell.width = width;
    shell.stripRows = height - scene.WindowSceneHeight();
    scene.SetOutput(&shell);
    scene.ComposeInAreas(&shell);
    scene.StartScene();
    scene.DrawFrame();

    const long before = test::AllocationCount();
    for (auto _ : state) {
        scene.DrawFrame();
        benchmark::ClobberMemory();
    }
    bench::CountFrameAllocations(state, before, true);
}

// The once-per-size work: the background and every frame of the art prepared for the window.
void PrepareForWindow(benchmark::State& state)
{
    const SceneGeometry geometry =
        FitScene(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
    Parametertype p = Everything();
    p.Message.clear();
    FishScene scene; // decodes the double-size art it needs each time, as a start does
    for (auto _ : state) {
        scene.PrepareScene(p, geometry);
        benchmark::DoNotOptimize(scene.SceneBmp().Pixels());
    }
}

BENCHMARK(ModuleFrame)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Args({1280, 1024})
    ->Args({320, 240})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PrepareForWindow)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}
}
