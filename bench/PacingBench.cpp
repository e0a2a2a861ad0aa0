// SPDX-License-Identifier: MIT
// Motion as a panel shows it: simulated refresh clocks at 60, 75, 120 and 144 Hz (no real time
// passes), the frame driver following each refresh as it does on a screen that shows frames at
// its refresh (X11 with the Present extension), the scene of a 1920x1080 window (1.8 window
// pixels a design pixel) with the program's own art, speed 2. Each iteration is one refresh: the
// model's steps due and one frame composed between them. Counters, over the run's refreshes
// (those in which the sprite or message wrapped round left out):
//   fish_min, fish_max, fish_px_s  Fish1's advance per refresh in window pixels, least and most,
//                                  and its speed in window pixels a second;
//   msg_min, msg_max, msg_px_s     the same for the message (its advance to the left);
//   allocs_per_frame               heap allocations, which must be 0.
// OldLoop/<Hz> is the loop the design had, for comparison: one step and one frame every 1/94 s,
// the panel showing at each refresh the frame drawn last before it.

#include "AllocationCounter.h"
#include "core/loop/FrameDriver.h"
#include "core/scene/FishScene.h"
#include "support/AllocationCounter.h"
#include "support/SimulatedPanel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>

namespace fish {
namespace {

using Clock = std::chrono::steady_clock;

const SceneGeometry kWindow = FitScene(1920, 1080);
constexpr std::int32_t kMessageWidth = 300; // design pixels

// A panel whose frames go out at the refresh after they are presented; the program wakes up to
// a few milliseconds after each refresh.
using Panel = test::SimulatedPanel;

struct NoOutput final : SceneOutput {
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap& scene, std::span<const Rect>) override
    {
        benchmark::DoNotOptimize(scene.Pixels());
    }
    void ShowTicker(std::int32_t x) override { benchmark::DoNotOptimize(x); }
};

// The advances of one thing from refresh to refresh, in the direction it moves.
struct Advances {
    explicit Advances(int towards = 1)
        : direction(towards)
    {}
    int direction;
    std::optional<std::int32_t> last;
    std::int32_t least = 1 << 30;
    std::int32_t most = -(1 << 30);
    std::int64_t moved = 0;
    std::int64_t refreshes = 0;

    void Take(std::int32_t x)
    {
        if (last) {
            const std::int32_t advance = (x - *last) * direction;
            if (advance >= 0) { // a wrap round is no advance
                least = std::min(least, advance);
                most = std::max(most, advance);
                moved += advance;
                ++refreshes;
            }
        }
        last = x;
    }
};

void PrepareScene(FishScene& scene, NoOutput& output)
{
    Parametertype p;
    p.Speed = 2;
    p.EnableSound = p.ShowBubbles = p.ShowSubmarine = p.ShowDiver = true;
    p.Message = "Hello from the reef";
    scene.Random().SeedRandomWith(1);
    scene.SetOutput(&output);
    scene.PrepareScene(p, kWindow, std::nullopt, kMessageWidth);
    scene.StartScene();
}

void Report(benchmark::State& state, const Advances& fish, const Advances& message, double hz)
{
    state.counters["fish_min"] = fish.least;
    state.counters["fish_max"] = fish.most;
    state.counters["fish_px_s"] =
        double(fish.moved) * hz / double(std::max<std::int64_t>(fish.refreshes, 1));
    state.counters["msg_min"] = message.least;
    state.counters["msg_max"] = message.most;
    state.counters["msg_px_s"] =
        double(message.moved) * hz / double(std::max<std::int64_t>(message.refreshes, 1));
}

void Pacing(benchmark::State& state)
{
    const double hz = double(state.range(0));
    FishScene scene;
    NoOutput output;
    PrepareScene(scene, output);
    Panel panel(hz, 99);
    FrameDriver driver(scene, panel, panel);
    driver.SetClock(panel.clock);
    Advances fish;
    Advances message(-1);
    driver.Step(); // the first frame goes out before the panel has said when it refreshes
    const long before = test::AllocationCount();
    for (auto _ : state) {
        driver.Step();
        fish.Take(scene.ShownAt(SpriteId::Fish1).X);
        message.Take(scene.TickerShownAt());
    }
    bench::CountFrameAllocations(state, before, true);
    Report(state, fish, message, hz);
}

void OldLoop(benchmark::State& state)
{
    const double hz = double(state.range(0));
    FishScene scene;
    NoOutput output;
    PrepareScene(scene, output);
    Advances fish;
    Advances message(-1);
    std::int64_t frames = 0;
    std::int64_t refresh = 0;
    for (auto _ : state) {
        // The frames drawn before this refresh, one step each, 1/94 s apart.
        ++refresh;
        while (double(frames + 1) / 94.0 <= double(refresh) / hz) {
            scene.DrawFrame();
            ++frames;
        }
        fish.Take(scene.ShownAt(SpriteId::Fish1).X);
        message.Take(scene.TickerShownAt());
    }
    Report(state, fish, message, hz);
}

BENCHMARK(Pacing)->Arg(60)->Arg(75)->Arg(120)->Arg(144)->Unit(benchmark::kMicrosecond);
BENCHMARK(OldLoop)->Arg(60)->Arg(75)->Arg(120)->Arg(144)->Unit(benchmark::kMicrosecond);

}
}
