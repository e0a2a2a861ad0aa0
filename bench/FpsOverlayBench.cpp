// SPDX-License-Identifier: MIT
// What --fps adds to the host module's frame: counting the frame, and copying the box back where
// the scene drew over it, with the box written anew once a second. Run beside ModuleFrame at the
// same sizes: the frame with the box should cost the same within the noise.

#include "AllocationCounter.h"
#include "support/AllocationCounter.h"
#include "OffscreenQt.h"
#include "core/scene/FishScene.h"
#include "qt/module/FpsOverlay.h"

#include <benchmark/benchmark.h>

namespace fish {
namespace {

// The module's host as far as the box goes: the scene is in the window's picture, and the box
// is copied into it where the frame changed it.
struct FpsShell final : SceneOutput {
    FpsOverlay* fps = nullptr;
    Bitmap* window = nullptr;
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap&, std::span<const Rect> changed) override
    {
        if (!fps)
            return;
        if (fps->CountFrame())
            fps->CopyInto(window->Pixels(), window->Stride() / 4, fps->Box());
        for (const Rect& r : changed)
            benchmark::DoNotOptimize(fps->CopyInto(window->Pixels(), window->Stride() / 4, r));
    }
    void ShowTicker(std::int32_t) override {}
};

void FpsFrame(benchmark::State& state)
{
    EnsureOffscreenQt();
    const auto width = std::int32_t(state.range(0));
    const auto height = std::int32_t(state.range(1));
    const bool withFps = state.range(2) != 0;
    const SceneGeometry geometry = FitScene(width, height);
    Parametertype p;
    p.Speed = 2;
    p.ShowBubbles = p.ShowSubmarine = p.ShowDiver = true;
    FishScene scene;
    scene.Random().SeedRandomWith(1);
    scene.PrepareScene(p, geometry);
    Bitmap window(width, height);
    scene.ComposeInMemory(window.Pixels());

    FpsOverlay overlay(QFont(QStringLiteral("Sans")));
    overlay.Place(width, scene.WindowSceneHeight());
    FpsShell shell;
    shell.fps = withFps ? &overlay : nullptr;
    shell.window = &window;
    scene.SetOutput(&shell);
    scene.StartScene();
    scene.DrawFrame();

    const long before = test::AllocationCount();
    for (auto _ : state) {
        scene.DrawFrame();
        benchmark::ClobberMemory();
    }
    bench::CountFrameAllocations(state, before, false);
}

// Arguments: width, height, 1 with the box (0: the same frame without it).
BENCHMARK(FpsFrame)
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({320, 240, 1})
    ->Unit(benchmark::kMicrosecond);
}
}
