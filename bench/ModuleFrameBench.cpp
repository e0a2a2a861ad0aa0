// SPDX-License-Identifier: MIT
// What one frame costs the host module in a window of a given size: the scene composed at the
// window's own size, from art prepared once for that size (the double-size art resampled), straight
// into the picture the X server reads, and the ticker strip copied below it. The X11 puts
// themselves are requests the server carries out, not measured here. Run beside CopyFrame at the
// same sizes (SceneBench): the target is at most half of one plain copy of a frame that size.

#include "AllocationCounter.h"
#include "OffscreenQt.h"
#include "core/scene/FishScene.h"
#include "qt/drawing/TickerPainter.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace fish {
namespace {

// Stands in for the module's host: the scene is already in the window's picture; the strip is
// painted below it.
struct WindowShell final : SceneOutput {
    const TickerPainter* ticker = nullptr;
    QImage strip;
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override
    {
        benchmark::DoNotOptimize(scene.Pixels());
        benchmark::DoNotOptimize(changed.data());
    }
    void ShowTicker(std::int32_t x) override { ticker->PaintInto(strip, 0, x); }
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

    Bitmap window(width, height); // the window's picture
    scene.ComposeInMemory(window.Pixels());
    WindowShell shell;
    shell.ticker = &ticker;
    const std::int32_t rows = scene.WindowSceneHeight();
    shell.strip = QImage(reinterpret_cast<uchar*>(window.Row(rows)), width, height - rows,
                         window.Stride(), QImage::Format_RGB32);
    scene.SetOutput(&shell);
    scene.StartScene();
    scene.DrawFrame();

    const long before = bench::AllocationCount();
    for (auto _ : state) {
        scene.DrawFrame();
        benchmark::ClobberMemory();
    }
    const long made = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = double(made) / double(state.iterations());
    if (made != 0)
        state.SkipWithError("a frame allocated memory");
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
