// What a frame costs the host module on top of composing it: the changed areas of the scene
// scaled into the window's picture (the X11 put itself is not measured). Run beside SceneBench's
// DrawFrame and CopyFrame.

#include "AllocationCounter.h"
#include "core/scene/FishScene.h"
#include "core/picture/ScaledFrame.h"

#include <benchmark/benchmark.h>

namespace fish {
namespace {

// Hands the frame to the scaler as the module does: the scene's rows are read where they are.
struct FrameShell final : SceneHost {
    explicit FrameShell(ScaledFrame& frame) : frame_(frame) {}
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override
    {
        frame_.ReadRowsFrom(scene, 0);
        for (const Rect& area : changed)
            frame_.MarkChanged(area);
    }
    void ShowTicker(std::int32_t) override {}
    ScaledFrame& frame_;
};

// One module frame into a window of range(0) x range(1): compose, copy, scale the changed areas.
void ModuleFrame(benchmark::State& state)
{
    Parametertype p;
    p.Speed = 2;
    p.EnableSound = p.ShowBubbles = p.ShowSubmarine = p.ShowDiver = true;
    FishScene scene;
    scene.Random().SeedRandomWith(1);
    ScaledFrame frame(800, 600);
    frame.Resize(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
    Bitmap window(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
    FrameShell shell(frame);
    scene.SetHost(&shell);
    scene.PrepareScene(p, 800, 600);
    scene.StartScene();
    scene.DrawFrame();
    frame.Present(window.Pixels(), window.Width());
    const long before = bench::AllocationCount();
    std::int64_t pixels = 0;
    for (auto _ : state) {
        scene.DrawFrame();
        for (const Rect& area : frame.Present(window.Pixels(), window.Width()))
            pixels += std::int64_t(area.W) * area.H;
        benchmark::DoNotOptimize(window.Pixels());
    }
    const long made = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = double(made) / double(state.iterations());
    state.counters["window_pixels_per_frame"] = double(pixels) / double(state.iterations());
    if (made != 0)
        state.SkipWithError("a frame allocated memory");
}

// Scaling the whole design frame to the window, for comparison with scaling the changed areas.
void ScaleWholeFrame(benchmark::State& state)
{
    ScaledFrame frame(800, 600);
    frame.Frame().Fill(Rgb(10, 60, 120));
    frame.Resize(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
    Bitmap window(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
    for (auto _ : state) {
        frame.MarkAllChanged();
        benchmark::DoNotOptimize(frame.Present(window.Pixels(), window.Width()).data());
    }
}

BENCHMARK(ModuleFrame)->Args({800, 600})->Args({1024, 768})->Args({1920, 1080})->Args({320, 240})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ScaleWholeFrame)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}
}
