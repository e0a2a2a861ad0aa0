// SPDX-License-Identifier: MIT
#pragma once

// The idle source of an X11 session: the screen-saver extension's idle time (the time since the
// last input of any device, XTEST's included).
//
// The extension sends no event when the idle time reaches ours (its notify event follows the
// server's own blanking timeout, which is not ours to change), so the source asks the idle time
// once and sleeps until the moment the idle time would reach ours; input in between simply gives a
// smaller idle time at that moment, and it sleeps again. While the session counts as idle it asks
// once a second, to see input come. The extension's suspension by another program
// (XScreenSaverSuspend) does not show in its answers; its end sets the idle time back to zero, and
// so does XResetScreenSaver, which players call while they play: both count as input here.

#include "idle/IdleSource.h"

#include <memory>

namespace fish::idle {

class X11IdleSource final : public IdleSource {
public:
    // Connects to $DISPLAY; fails when there is no display or no screen-saver extension.
    static Result<std::unique_ptr<X11IdleSource>> Open(IdleWatch& watch);
    ~X11IdleSource() override;

    std::string Name() const override { return "the X11 screen-saver extension"; }
    int Fd() const override;
    std::optional<Clock::time_point> Deadline() const override { return deadline_; }
    Result<void> Process(Clock::time_point now) override;

private:
    struct Connection;
    X11IdleSource(IdleWatch& watch, std::unique_ptr<Connection> connection);

    IdleWatch& watch_;
    std::unique_ptr<Connection> connection_;
    bool idle_ = false;
    Clock::duration lastIdle_{};
    Clock::time_point deadline_;
};

}
