// SPDX-License-Identifier: MIT
#pragma once

// The saver as a native Wayland client: a scene on every output, above everything.
//
// It binds the compositor's globals, gives every output (those there at the start and those that
// come later) an OutputSurface with a scene of its own, and runs the one frame driver over them:
// the driver steps the lead output's scene (the first one showing), and each step draws the other
// outputs' scenes beside it, so every output moves at the same design pace. Frames reach the
// screen at the compositor's pace (see OutputSurface.h). Only the lead scene's bubble sound is
// heard; when its output goes, the next one leads and takes the sound over.
//
// As a backdrop it shows the same scenes, silent, under everything, taking no input.
//
// The run ends on input (SeatInput.h), a stop signal (its descriptor becomes readable), the
// compositor closing one of our surfaces while its output stays, or the compositor going away.
// An output that goes takes its scene with it; with no output at all the saver waits for one.

#include "core/loop/FrameDriver.h"
#include "core/report/Result.h"
#include "wayland/Globals.h"
#include "wayland/OutputSurface.h"
#include "wayland/SceneMaker.h"
#include "wayland/SeatInput.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct wl_registry;

namespace fish::wayland {

class WaylandSaver final : public FramePresenter, public FrameRest {
public:
    // Connects to the compositor of WAYLAND_DISPLAY and makes a surface on each output. Fails
    // when no compositor answers or it offers neither layer-shell nor xdg-shell.
    // As a backdrop (see Globals.h) it needs layer-shell, and no seat is taken.
    static Result<std::unique_ptr<WaylandSaver>> Connect(SceneMaker& maker, int stopFd,
                                                         bool backdrop = false);
    ~WaylandSaver() override;
    WaylandSaver(const WaylandSaver&) = delete;
    WaylandSaver& operator=(const WaylandSaver&) = delete;

    // Runs until the run ends; the process's exit code (0, or 1 when the compositor went away).
    int Run();

    // Called once in every rest, before the wait: the road's own news (another copy asking).
    void SetRestHook(std::function<void()> hook) { restHook_ = std::move(hook); }
    // Whether a locker has taken over (the idle watcher's hand-over): from then on no input ends
    // the run, only a stop signal or the compositor.
    void SetHandedOver(std::function<bool()> handedOver) { handedOver_ = std::move(handedOver); }

    bool AwaitPresented() override;
    void Present() override;
    bool RestAndLook(std::chrono::milliseconds pause) override;

    // The callbacks of the registry and the shell's ping.
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

private:
    WaylandSaver(SceneMaker& maker, int stopFd);
    // The compositor went away: the run ends with an error.
    bool Lost();
    // An output's scene could not be prepared: the run ends with an error.
    bool Fatal();
    // Drops the outputs that went or failed; ends the run when one was closed by the compositor.
    void Tidy();
    OutputSurface* Lead();

    Globals globals_;
    int stopFd_;
    wl_registry* registry_ = nullptr;
    std::vector<std::unique_ptr<OutputSurface>> outputs_;
    std::vector<std::unique_ptr<SeatInput>> seats_;
    std::vector<std::uint32_t> removedOutputs_;
    OutputSurface* lead_ = nullptr;
    bool ended_ = false;      // set by a signal, a close or input (inputEnded_) not handed over
    bool inputEnded_ = false; // set by the seats
    std::function<bool()> handedOver_;
    bool tidyNeeded_ = false;
    int exitCode_ = 0;
    std::function<void()> restHook_;
};

}
