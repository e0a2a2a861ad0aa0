// SPDX-License-Identifier: MIT
#include "SaverRoad.h"

#include "core/app/ExitCode.h"
#include "core/report/Report.h"
#include "core/saver/SaverPlatform.h"
#include "core/saver/SaverRun.h"
#include "core/settings/Settings.h"
#include "qt/drawing/SceneImage.h"
#include "qt/drawing/TickerPainter.h"
#include "qt/app/LockHandover.h"
#include "qt/app/Roads.h"
#include "qt/app/SingleInstance.h"
#include "qt/app/StopSignals.h"
#include "qt/sound/SoundPlayer.h"
#include "wayland/SessionChoice.h"
#include "wayland/WaylandSaver.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <wayland-client.h>

namespace fish {

namespace {

// The Wayland session's system for the core's run: the settings file and the user's picture as
// on X11; no display modes (a Wayland client cannot switch them), no monitors listed up front
// (the outputs join the run themselves), and no flag of the system's to set.
class WaylandSaverSystem final : public SaverSystem {
public:
    std::string SettingsFile() override { return IniFileName(); }
    Result<Bitmap> LoadPicture(const std::string& path) override { return LoadCustomPicture(path); }
    ModeBackend* Modes() override { return nullptr; }
    DisplayGuard* Guard() override { return nullptr; }
    bool SwitchWouldHideMonitors() override { return false; }
    std::vector<ScreenArea> Monitors() override { return {}; }
    std::int32_t ScreenWidth() override { return 0; }
    std::int32_t ScreenHeight() override { return 0; }
    void SetSaverRunning(bool) override {}
};

// One output's message strip in the ticker's font, at that output's scale.
class RoadStrip final : public wayland::TickerStrip {
public:
    std::int32_t Set(const SceneGeometry& geometry, const std::string& message) override
    {
        ticker_.SetScale(geometry);
        ticker_.SetMessage(message);
        return ticker_.MessageWidth(message);
    }
    void PaintRows(Pixel* pixels, std::int32_t width, std::int32_t height, std::int32_t stride,
                   std::int32_t tickerX) const override
    {
        ticker_.PaintRows(pixels, width, height, stride, 0, tickerX);
    }

private:
    TickerPainter ticker_;
};

// The strips and the one sound; sound may be null: silent.
class RoadSaverParts final : public wayland::RoadParts {
public:
    explicit RoadSaverParts(SoundPlayer* sound)
        : sound_(sound)
    {}
    std::unique_ptr<wayland::TickerStrip> MakeStrip() override
    {
        return std::make_unique<RoadStrip>();
    }
    void StartSound(const char* name) override
    {
        if (!sound_)
            return;
        if (name)
            sound_->Play(name);
        else
            sound_->Stop();
    }

private:
    SoundPlayer* sound_;
};

bool WaylandReachable()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    wl_display_disconnect(display);
    return true;
}

// FISHSAVER_BACKDROP=1: the scene as a moving desktop or lock-screen background.
bool AsBackdrop()
{
    const char* value = std::getenv("FISHSAVER_BACKDROP");
    return value && std::string_view(value) == "1";
}

int RunWaylandSaver(int& argc, char** argv)
{
    // One saver at a time, across both window systems: the same claim as the X11 saver's. A
    // backdrop takes none: the saver must still start over it.
    const bool backdrop = AsBackdrop();
    std::optional<InstanceClaim> claim;
    if (!backdrop) {
        claim.emplace();
        if (claim->Result() == InstanceClaim::State::HeldByOther) {
            RaiseRunningInstance();
            return 0;
        }
        if (claim->Result() == InstanceClaim::State::Unavailable && FindRunningInstance())
            return 0;
    }

    StopSignals stop;
    // Before any thread starts: each takes the signal mask this leaves.
    LockHandover handover;
    // Qt only lays out the message's text (the ticker's font) and reads the user's picture; it
    // shows no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication fonts(argc, argv);

    std::optional<SoundPlayer> sound;
    if (!backdrop)
        sound.emplace();
    RoadSaverParts parts(sound ? &*sound : nullptr);
    Result<std::unique_ptr<wayland::WaylandSaver>> saver =
        wayland::WaylandSaver::Connect(parts, stop.WakeFd(), backdrop);
    if (!saver) {
        ReportError(saver.Error());
        return 1;
    }
    // Another copy that asks is answered at once (there is no window to raise: the scenes are
    // over everything already), so it need not wait for an answer before it ends.
    std::optional<SingleInstanceListener> listener;
    if (!backdrop) {
        listener.emplace(std::function<void()>{});
        (*saver)->SetRestHook([] { QCoreApplication::processEvents(); });
        (*saver)->SetHandedOver([&handover] { return handover.Received(); });
    }
    WaylandSaverSystem system;
    SaverEnd end = SaverEnd::Ended;
    {
        SaverRun run(system, SaverRun::Options{.viewsJoin = true});
        end = (*saver)->Run(run);
    }
    saver->reset(); // the outputs show what they showed before at once
    return ExitCodeOf(end);
}

}

int RunSaverRoad(int& argc, char** argv)
{
    const Result<wayland::Session> session =
        wayland::ChooseSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("FISHSAVER_SESSION"));
    if (!session) {
        ReportError(session.Error());
        return 2;
    }
    if (*session == wayland::Session::Wayland) {
        if (WaylandReachable())
            return RunWaylandSaver(argc, argv);
        const char* display = std::getenv("DISPLAY");
        if (std::getenv("FISHSAVER_SESSION") || !display || display[0] == '\0') {
            ReportError("cannot reach the Wayland compositor (is WAYLAND_DISPLAY right?)");
            return 1;
        }
    }
    return RunForm(FormKind::FishSaver, {}, argc, argv);
}

}
