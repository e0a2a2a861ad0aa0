// SPDX-License-Identifier: MIT
#pragma once

// The watcher's session in logind (org.freedesktop.login1 on the system bus): its Lock, its
// LockedHint (set by the lockers of GNOME and KDE while the session is locked), and the sleep
// that logind announces with PrepareForSleep, held back by a delay inhibitor until the watcher
// lets its descriptor go.
//
// The session is the one XDG_SESSION_ID names, else the one logind places this process in
// (GetSessionByPID).

#include "idle/Locker.h"
#include "idle/SessionBus.h"

#include <functional>
#include <memory>
#include <systemd/sd-bus.h>

namespace fish::idle {

class Logind final {
public:
    // Fails when logind is not on the bus or the watcher's session cannot be found.
    static Result<std::unique_ptr<Logind>> Open(SessionBus& system);
    ~Logind();

    const std::string& SessionId() const { return id_; }

    Result<void> LockSession();
    // Nothing when it cannot be read.
    std::optional<bool> LockedHint() const;

    // The delay inhibitor for sleep: taken, held, let go.
    Result<void> TakeSleepInhibitor();
    void ReleaseSleepInhibitor();
    bool HoldsSleepInhibitor() const { return inhibitor_ >= 0; }

    // Called from inside the bus's processing with the news.
    std::function<void(bool)> onLockedHint;
    std::function<void(bool)> onPrepareForSleep;

private:
    Logind(SessionBus& system, std::string path, std::string id)
        : bus_(system)
        , path_(std::move(path))
        , id_(std::move(id))
    {}
    static int OnPropertiesChanged(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error* error);

    SessionBus& bus_;
    std::string path_;
    std::string id_;
    int inhibitor_ = -1;
    sd_bus_slot* slots_[2] = {};
};

// Locks through logind: Lock for the session, then LockedHint within kLockedHintWait.
class LogindLocker final : public Locker {
public:
    explicit LogindLocker(Logind& logind);

    std::string Name() const override { return "logind (session " + logind_.SessionId() + ")"; }
    Clock::duration AnswerWait() const override { return kLockedHintWait; }
    Result<void> Lock() override;
    std::vector<LockNews> TakeNews() override;
    LockNews Overdue() override;

private:
    void HintChanged(bool locked);

    Logind& logind_;
    bool asking_ = false;
    std::vector<LockNews> news_;
};

// No way to lock was found: every request fails, saying why.
class NoLocker final : public Locker {
public:
    explicit NoLocker(std::string why)
        : why_(std::move(why))
    {}
    std::string Name() const override { return "no locker"; }
    Clock::duration AnswerWait() const override { return {}; }
    Result<void> Lock() override { return Fail(why_); }
    std::vector<LockNews> TakeNews() override { return {}; }
    LockNews Overdue() override { return {LockNews::Kind::Failed, why_}; }

private:
    std::string why_;
};

}
