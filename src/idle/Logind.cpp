// SPDX-License-Identifier: MIT
#include "idle/Logind.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace fish::idle {

namespace {

// Finds the watcher's session in logind, asks it to lock and passes on two of logind's signals.
// Logind::Open() looks up the session's object path and subscribes; the static callbacks then call
// onLockedHint and onPrepareForSleep. LogindLocker sets itself as onLockedHint and uses asking_ to
// tell the answer to its own request from a lock that came by other means. Holding back a sleep
// comes down to owning one descriptor, inhibitor_, which is closed to let go.
constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSession = "org.freedesktop.login1.Session";

// The bus error's own words, else the system's.
std::string Why(const sd_bus_error& error, int r)
{
    if (error.message && error.message[0] != '\0')
        return error.message;
    // sd-bus returns failures as negative errno values, hence the minus sign: -2 gives the text
    // for ENOENT.
    return std::strerror(-r);
}

}

Result<std::unique_ptr<Logind>> Logind::Open(SessionBus& system)
{
    sd_bus* bus = system.Bus();
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const char* id = std::getenv("XDG_SESSION_ID");
    int r = 0;
    std::string asked;
    // An empty XDG_SESSION_ID counts as unset.
    if (id && id[0] != '\0') {
        asked = std::string("session ") + id + " (XDG_SESSION_ID)";
        r = sd_bus_call_method(bus, kService, kManagerPath, kManager, "GetSession", &error, &reply,
                               "s", id);
    } else {
        asked = "the session of process " + std::to_string(::getpid());
        r = sd_bus_call_method(bus, kService, kManagerPath, kManager, "GetSessionByPID", &error,
                               &reply, "u", static_cast<std::uint32_t>(::getpid()));
    }
    const char* path = nullptr;
    if (r >= 0)
        r = sd_bus_message_read(reply, "o", &path);
    if (r < 0) {
        // The text is copied before the error that owns it is freed.
        std::string why = Why(error, r);
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        return Fail("logind cannot name " + asked + ": " + why);
    }
    // path points into the reply, so it is copied before the reply is let go.
    std::string objectPath = path;
    sd_bus_message_unref(reply);
    char* sessionId = nullptr;
    if (sd_bus_get_property_string(bus, kService, objectPath.c_str(), kSession, "Id", &error,
                                   &sessionId) < 0)
        sd_bus_error_free(&error);
    // The id is used for messages. If it could not be read, the last part of the path takes its
    // place: ".../session/_31" gives "_31".
    std::string name = sessionId ? sessionId : objectPath.substr(objectPath.rfind('/') + 1);
    std::free(sessionId);

    // The object must exist before the matches, since they store its address as the callbacks'
    // argument and their slots live in it. If a match fails, the return destroys it and the
    // destructor drops the slot already filled; a null slot is ignored.
    std::unique_ptr<Logind> logind(new Logind(system, std::move(objectPath), std::move(name)));
    r = sd_bus_match_signal(bus, &logind->slots_[0], kService, logind->path_.c_str(),
                            "org.freedesktop.DBus.Properties", "PropertiesChanged",
                            &Logind::OnPropertiesChanged, logind.get());
    if (r >= 0)
        r = sd_bus_match_signal(bus, &logind->slots_[1], kService, kManagerPath, kManager,
                                "PrepareForSleep", &Logind::OnPrepareForSleep, logind.get());
    if (r < 0)
        return Fail(std::string("cannot listen to logind: ") + std::strerror(-r));
    return logind;
}

Logind::~Logind()
{
    ReleaseSleepInhibitor();
    // Dropping the slots ends the matches, so no signal reaches a callback with a destroyed
    // object.
    for (sd_bus_slot* slot : slots_)
        sd_bus_slot_unref(slot);
}

Result<void> Logind::LockSession()
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int r = sd_bus_call_method(bus_.Bus(), kService, path_.c_str(), kSession, "Lock", &error,
                                     nullptr, "");
    if (r < 0) {
        std::string why = Why(error, r);
        sd_bus_error_free(&error);
        return Fail("logind did not lock session " + id_ + ": " + why);
    }
    // Success means logind accepted the request, not that the session is locked; that shows only
    // in LockedHint.
    return {};
}

std::optional<bool> Logind::LockedHint() const
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // sd-bus stores a D-Bus boolean as an int, so a C++ bool would be too small for it.
    int locked = 0;
    const int r = sd_bus_get_property_trivial(bus_.Bus(), kService, path_.c_str(), kSession,
                                              "LockedHint", &error, 'b', &locked);
    sd_bus_error_free(&error);
    if (r < 0)
        return std::nullopt;
    return locked != 0;
}

Result<void> Logind::TakeSleepInhibitor()
{
    // Taking a second one would overwrite the first descriptor, which would stay open and could no
    // longer be let go.
    if (inhibitor_ >= 0)
        return {};
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_call_method(bus_.Bus(), kService, kManagerPath, kManager, "Inhibit", &error,
                               &reply, "ssss", "sleep", "fishsaver",
                               "locks the session before it sleeps", "delay");
    int fd = -1;
    if (r >= 0)
        r = sd_bus_message_read(reply, "h", &fd);
    if (r >= 0) {
        // The message owns its descriptor: keep a copy of our own.
        inhibitor_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        // Stored as a negative errno, so a failed copy takes the same way out below as a failed
        // call.
        if (inhibitor_ < 0)
            r = -errno;
    }
    std::string why = r < 0 ? Why(error, r) : std::string();
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    if (r < 0)
        return Fail("logind gives no delay inhibitor for sleep: " + why);
    return {};
}

void Logind::ReleaseSleepInhibitor()
{
    if (inhibitor_ >= 0)
        ::close(inhibitor_);
    inhibitor_ = -1;
}

int Logind::OnPropertiesChanged(sd_bus_message* message, void* self, sd_bus_error*)
{
    auto* logind = static_cast<Logind*>(self);
    const char* interface = nullptr;
    // Other interfaces of the same object send this signal too; the first field says whose
    // properties changed.
    if (sd_bus_message_read(message, "s", &interface) < 0 || std::strcmp(interface, kSession) != 0)
        return 0;
    std::optional<bool> locked;
    bool invalidated = false;
    // The message is read strictly in order: the interface, the changed properties with their
    // values, then the names of those sent without one. Every container entered must be left, and
    // every unwanted value skipped, before the next field can be read.
    if (sd_bus_message_enter_container(message, 'a', "{sv}") > 0) {
        while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
            const char* name = nullptr;
            sd_bus_message_read(message, "s", &name);
            int value = 0;
            if (name && std::strcmp(name, "LockedHint") == 0 &&
                sd_bus_message_enter_container(message, 'v', "b") > 0) {
                sd_bus_message_read(message, "b", &value);
                sd_bus_message_exit_container(message);
                locked = value != 0;
            } else {
                sd_bus_message_skip(message, "v");
            }
            sd_bus_message_exit_container(message);
        }
        sd_bus_message_exit_container(message);
    }
    char** names = nullptr;
    if (sd_bus_message_read_strv(message, &names) >= 0 && names) {
        // The array and each string in it belong to the caller, so the loop runs to the end even
        // after a match.
        for (char** name = names; *name; ++name) {
            invalidated = invalidated || std::strcmp(*name, "LockedHint") == 0;
            std::free(*name);
        }
        std::free(names);
    }
    // A name without a value says only that the property changed, so the value is fetched. One
    // sent in the signal itself is preferred.
    if (!locked && invalidated)
        locked = logind->LockedHint();
    if (locked && logind->onLockedHint)
        logind->onLockedHint(*locked);
    // Returning 0 lets sd-bus pass the message on to other handlers.
    return 0;
}

int Logind::OnPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error*)
{
    auto* logind = static_cast<Logind*>(self);
    int sleeping = 0;
    if (sd_bus_message_read(message, "b", &sleeping) >= 0 && logind->onPrepareForSleep)
        logind->onPrepareForSleep(sleeping != 0);
    return 0;
}

LogindLocker::LogindLocker(Logind& logind)
    : logind_(logind)
{
    // The callback keeps this pointer, so the locker must live as long as logind's signals are
    // processed. It also replaces an onLockedHint set earlier.
    logind_.onLockedHint = [this](bool locked) { HintChanged(locked); };
}

Result<void> LogindLocker::Lock()
{
    if (Result<void> locked = logind_.LockSession(); !locked)
        return locked;
    // Set only after logind accepted, so a refused request leaves nothing open, and before the
    // hint is read, so that HintChanged() takes it as the answer.
    asking_ = true;
    // A session locked already answers at once.
    if (logind_.LockedHint().value_or(false))
        HintChanged(true);
    return {};
}

// A true hint is Up when a request is open and Seen otherwise. A false hint is Ended, except while
// a request is open: then it reports nothing and the request goes on waiting.
void LogindLocker::HintChanged(bool locked)
{
    if (locked && asking_) {
        asking_ = false;
        news_.push_back({LockNews::Kind::Up,
                         "the session is locked (logind's LockedHint for "
                         "session " +
                             logind_.SessionId() + ")"});
    } else if (locked) {
        news_.push_back({LockNews::Kind::Seen, "the session was locked (logind's LockedHint)"});
    } else if (!asking_) {
        news_.push_back({LockNews::Kind::Ended, "the session was unlocked (logind's LockedHint)"});
    }
}

std::vector<LockNews> LogindLocker::TakeNews()
{
    std::vector<LockNews> news;
    news.swap(news_);
    return news;
}

LockNews LogindLocker::Overdue()
{
    // A hint that turns true after this, say 5 s after the request when the wait is 4 s, is
    // reported as Seen and not as Up.
    asking_ = false;
    return {LockNews::Kind::Unconfirmed,
            "logind was asked to lock session " + logind_.SessionId() +
                ", but nothing said the session locked within " +
                std::to_string(std::chrono::seconds(kLockedHintWait).count()) +
                " s (LockedHint): unless a locker that does not set it serves logind's lock "
                "request (xss-lock, swayidle's lock), the session is NOT locked"};
}

}
