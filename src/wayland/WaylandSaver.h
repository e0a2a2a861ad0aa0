// SPDX-License-Identifier: MIT
#pragma once

// The saver as a native Wayland client: a scene on every output, above everything.
//
// The run is the core's (core/saver/SaverRun.h), with views that join it by themselves: the
// settings, every output's scene (the first one's the run's own, every later one planned from
// it), the sounds, the frames and the end are decided there, as on every platform. This is the
// Wayland side of it (SaverWindows): it binds the compositor's globals, gives every output
// (those there at the start and those that come later) an OutputSurface, which joins the run
// as soon as the compositor has said how large it is and leaves it when the output goes, hands
// the seats' input to the run's InputRule, and rests between frames reading the compositor's
// events. The run's frame driver steps the lead output's scene (the first one showing) and
// draws the others beside it; when the lead's output goes, the next one leads and is heard.
//
// As a backdrop it shows the same scenes, silent, under everything, taking no input.
//
// The run ends on input (the rule's), a stop signal (its descriptor becomes readable), the
// compositor closing one of our surfaces while its output stays, or the compositor going away
// (an end that fails). With no output at all the saver waits for one.

#include "core/report/Result.h"
#include "core/saver/SaverPlatform.h"
#include "core/saver/SaverRun.h"
#include "wayland/Globals.h"
#include "wayland/OutputSurface.h"
#include "wayland/RoadParts.h"
#include "wayland/SeatInput.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct wl_registry;

namespace fish::wayland {

class WaylandSaver final : public SaverWindows {
public:
    // Connects to the compositor of WAYLAND_DISPLAY and makes a surface on each output. Fails
    // when no compositor answers or it offers neither layer-shell nor xdg-shell.
    // As a backdrop (see Globals.h) it needs layer-shell, and no seat is taken.
    static Result<std::unique_ptr<WaylandSaver>> Connect(RoadParts& parts, int stopFd,
                                                         bool backdrop = false);
    ~WaylandSaver() override;
    WaylandSaver(const WaylandSaver&) = delete;
    WaylandSaver& operator=(const WaylandSaver&) = delete;

    // The run (made with Options::viewsJoin), to its end, with this session's outputs as its
    // views.
    SaverEnd Run(SaverRun& run);

    // Called once in every rest, before the wait: the road's own news (another copy asking).
    void SetRestHook(std::function<void()> hook) { restHook_ = std::move(hook); }
    // Whether a locker has taken over (the idle watcher's hand-over): from then on the run's
    // rule is held (InputRule::Hold), and only a stop signal or the compositor ends the run.
    void SetHandedOver(std::function<bool()> handedOver) { handedOver_ = std::move(handedOver); }

    // The callbacks of the registry.
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

private:
    WaylandSaver(RoadParts& parts, int stopFd);

    // SaverWindows
    void ShowMessage(const std::string& text) override;
    std::unique_ptr<MonitorView> MakeView(const ScreenArea&, bool) override { return nullptr; }
    std::optional<ScreenPoint> TakePointer() override { return std::nullopt; }
    void WatchInput(InputRule& rule) override { rule_ = &rule; }
    void StartSound(const char* name) override;
    SaverNews Rest(std::chrono::milliseconds pause) override;

    // The compositor went away: the run ends with an error, said once.
    SaverNews Lost();
    // The outputs' news since the last look: those gone leave the run, those the compositor
    // described join it or are fitted anew, and frames that can go out now go.
    SaverNews Settle();
    // Whether a surface the compositor closed ends the run: not when its output went (the
    // removal may come in the same breath; a round trip brings it).
    bool ClosedForGood();

    Globals globals_;
    RoadParts& parts_;
    int stopFd_;
    wl_registry* registry_ = nullptr;
    SaverRun* run_ = nullptr;
    InputRule* rule_ = nullptr;
    std::vector<std::unique_ptr<OutputSurface>> outputs_;
    std::vector<std::unique_ptr<SeatInput>> seats_;
    std::vector<std::uint32_t> removedOutputs_;
    bool lost_ = false;
    std::function<bool()> handedOver_;
    std::function<void()> restHook_;
};

}
