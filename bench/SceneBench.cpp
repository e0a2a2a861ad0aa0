// SPDX-License-Identifier: MIT
// The cost of one scene frame against the cheapest thing a frame could cost: one plain copy of a
// full 32-bit picture of the same size (800x600, and the window sizes of ModuleFrameBench).
// DrawFrame runs with all thirteen sprites and the bubble, the background scaled once beforehand.
// The frames also count heap allocations, which must be 0.

#include "AllocationCounter.h"
#include "core/loop/FrameDriver.h"
#include "core/scene/FishScene.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace fish {
namespace {

// Time that passes only as the platform's rests say.
struct RestClock final : FrameClock {
    Clock::time_point now{};
    Clock::time_point Now() override { return now; }
};

// A platform that presents nothing and whose rests take no real time (only the driver's clock
// moves on, by the rest asked for: one model step a frame): the benchmark measures composing only.
struct NoPlatform final : SceneOutput, FramePresenter, FrameRest {
    RestClock clock;
    bool AwaitPresented() override { return true; }
    void Present() override {}
    bool RestAndLook(std::chrono::milliseconds pause) override
    {
        clock.now += pause;
        return true;
    }
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override
    {
        benchmark::DoNotOptimize(scene.Pixels());
        benchmark::DoNotOptimize(changed.data());
    }
    void ShowTicker(std::int32_t) override {}
};

void CopyFrame(benchmark::State& state)
{
    const std::size_t pixels = std::size_t(state.range(0)) * std::size_t(state.range(1));
    std::vector<Pixel> from(pixels, 0xFF102030u);
    std::vector<Pixel> to(pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * sizeof(Pixel));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(pixels * sizeof(Pixel)));
}

void DrawScene(benchmark::State& state, bool fullRedraw, bool throughDriver)
{
    Parametertype p;
    p.Speed = 2;
    p.EnableSound = p.ShowBubbles = p.ShowSubmarine = p.ShowDiver = true;
    FishScene scene;
    scene.Random().SeedRandomWith(1);
    NoPlatform platform;
    scene.SetOutput(&platform);
    scene.SetFullRedraw(fullRedraw);
    scene.PrepareScene(p, std::int32_t(state.range(0)), std::int32_t(state.range(1)));
    scene.StartScene();
    scene.DrawFrame();
    FrameDriver driver(scene, platform, platform);
    driver.SetClock(platform.clock);
    const long before = test::AllocationCount();
    if (throughDriver) {
        for (auto _ : state)
            driver.Step();
    } else {
        for (auto _ : state)
            scene.DrawFrame();
    }
    bench::CountFrameAllocations(state, before, true);
}

void DrawFrame(benchmark::State& state)
{
    DrawScene(state, false, false);
}
void DrawFrameFromWholeBackground(benchmark::State& state)
{
    DrawScene(state, true, false);
}
// One step of the frame driver (one model step and its frame, as DrawFrame), without a
// presenter's work or a real rest.
void DriverStep(benchmark::State& state)
{
    DrawScene(state, false, true);
}

BENCHMARK(CopyFrame)
    ->Args({800, 600})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Args({1280, 1024})
    ->Args({320, 240})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawFrame)
    ->Args({800, 600})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawFrameFromWholeBackground)->Args({800, 600})->Unit(benchmark::kMicrosecond);
BENCHMARK(DriverStep)->Args({800, 600})->Unit(benchmark::kMicrosecond);

}
}
