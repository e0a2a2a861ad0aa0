// SPDX-License-Identifier: MIT
#include "SaverRoad.h"

#include "core/report/Report.h"
#include "core/saver/MonitorPlan.h"
#include "core/scene/Random.h"
#include "qt/drawing/SceneSetup.h"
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

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <wayland-client.h>

namespace fish {

namespace {

// One output's scene with its own ticker (each output has its own scale).
class RoadScene final : public wayland::OutputScene {
public:
    FishScene& Scene() override { return scene_; }
    void Resize(const SceneGeometry& geometry) override { ResizeScene(scene_, ticker_, geometry); }
    void PaintTicker(Bitmap& frame, std::int32_t top, std::int32_t tickerX) override
    {
        ticker_.PaintInto(frame, top, tickerX);
    }

    FishScene scene_;
    TickerPainter ticker_;
};

// The settings and the generator of the whole run: every output's scene shows the first one's
// backdrop, each with a generator of its own, so the outputs do not show the same lanes.
class RoadSceneMaker final : public wayland::SceneMaker {
public:
    // sound may be null: silent scenes.
    RoadSceneMaker(const Parametertype& settings, SoundPlayer* sound)
        : settings_(settings)
        , sound_(sound)
    {
        RandomGenerator clock;
        clock.SeedRandom();
        seed_ = clock.RandomState();
    }

    std::unique_ptr<wayland::OutputScene> Make(const SceneGeometry& geometry) override
    {
        auto made = std::make_unique<RoadScene>();
        made->scene_.Random().SeedRandomWith(OtherMonitorSeed(seed_, made_++));
        PrepareSceneFromSettings(made->scene_, made->ticker_, settings_, geometry);
        if (made_ == 1)
            settings_.Background = std::int32_t(made->scene_.BgIndex()) - 1;
        return made;
    }

    void PlaySound(std::string_view name) override
    {
        if (sound_)
            sound_->Play(name);
    }

private:
    Parametertype settings_;
    SoundPlayer* sound_;
    std::uint32_t seed_ = 0;
    std::uint32_t made_ = 0;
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
    // Qt only lays out the message's text (the ticker's font); it shows no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication fonts(argc, argv);

    Parametertype settings;
    ReadSettingsWithReport(settings);
    SoundPlayer sound;
    RoadSceneMaker maker(settings, backdrop ? nullptr : &sound);
    Result<std::unique_ptr<wayland::WaylandSaver>> saver =
        wayland::WaylandSaver::Connect(maker, stop.WakeFd(), backdrop);
    if (!saver) {
        ReportError(saver.Error());
        return 1;
    }
    if (!backdrop)
        sound.Play("BUBBLES"); // once at the start, whatever the sound setting says
    // Another copy that asks is answered at once (there is no window to raise: the scenes are
    // over everything already), so it need not wait for an answer before it ends.
    std::optional<SingleInstanceListener> listener;
    if (!backdrop) {
        listener.emplace(std::function<void()>{});
        (*saver)->SetRestHook([] { QCoreApplication::processEvents(); });
        (*saver)->SetHandedOver([&handover] { return handover.Received(); });
    }
    const int code = (*saver)->Run();
    saver->reset(); // the outputs show what they showed before at once, before the sound's end
    sound.Stop();
    return code;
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
