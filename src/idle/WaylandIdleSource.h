// SPDX-License-Identifier: MIT
#pragma once

// The idle source of a Wayland session: the compositor's own idle notification, which already
// honours the idle inhibitors of its clients (a player's idle-inhibit surface). ext-idle-notify-v1
// where the compositor offers it, else the KDE idle protocol (org_kde_kwin_idle, offered by KWin
// and by sway 1.7). The compositor tells both ways, idle and back, so nothing here wakes on a
// clock.

#include "idle/IdleSource.h"

#include <memory>

namespace fish::idle {

class WaylandIdleSource final : public IdleSource {
public:
    // Connects to $WAYLAND_DISPLAY; fails when there is no compositor or it offers neither
    // protocol.
    static Result<std::unique_ptr<WaylandIdleSource>> Open(IdleWatch& watch);
    ~WaylandIdleSource() override;

    std::string Name() const override;
    int Fd() const override;
    Result<void> BeforeWait() override;
    Result<void> Process(Clock::time_point now) override;

    struct Globals;

private:
    explicit WaylandIdleSource(std::unique_ptr<Globals> globals);
    std::unique_ptr<Globals> globals_;
};

}
