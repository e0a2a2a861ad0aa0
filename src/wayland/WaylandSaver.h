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
// A frame of a scene composes nothing by itself: an output's frame is composed when the
// compositor asks for it (OutputSurface.h). The lead output's frame callbacks are the run's
// refreshes: the run waits for each (reading the compositor's events meanwhile), and its frame
// shows the scene as it stands then; a callback that comes during a rest ends it. Another
// output's frame goes out as soon as its callback has come. The fish keep the model's pace.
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

    // Called in a rest, before the wait, about ten times a second (kRestHookPause): the road's
    // own news (another copy asking), which can wait that long. Not in every rest: a saver that
    // rests a hundred times a second would spend more time asking than composing.
    void SetRestHook(std::function<void()> hook) { restHook_ = std::move(hook); }
    static constexpr std::chrono::milliseconds kRestHookPause{100};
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
    // Whether the output's scene is the run's lead, whose frames the run sends.
    bool Leads(const OutputSurface& output) const;
    // The other outputs' frames that may go out now.
    void PresentOthers();
    // The hand-over looked for, then the events read so far dispatched; false once the
    // compositor has gone.
    bool Look();
    // Waits until the compositor's socket has news, a stop signal comes or `until`; 1: news,
    // 0: none, -1: the run must end (pending_ says how).
    int Await(std::chrono::steady_clock::time_point until);
    // The lead's wait for its last frame's callback (OutputSurface::AwaitPresented).
    void AwaitFrame(OutputSurface& view);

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
    SaverNews pending_ = SaverNews::None; // an end seen while the run waited for a frame
    std::function<bool()> handedOver_;
    std::function<void()> restHook_;
    std::chrono::steady_clock::time_point restHookDue_{};
};

}
