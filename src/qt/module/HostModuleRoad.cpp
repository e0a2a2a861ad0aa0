// SPDX-License-Identifier: MIT
// The scene as a display module of a screen-saver host (xscreensaver), or in a window of its own.
//
// The host makes the window and decides when the saver starts and stops; the program only draws.
// So, unlike the full-screen saver: no display-mode switch, no input watching (the host ends us
// with SIGTERM), no single-instance probe (a host runs one copy per screen). The scene runs with
// the user's settings, fitted to the window (one scale both ways, see core/scene/SceneGeometry.h)
// and composed at the window's own size from art prepared for it; when the window is resized
// the scene goes on at the new size. The frames run on the saver's own frame driver, so the fish
// swim at the same pace.
//
// Sound follows the user's setting: with "Enable Sound" on, the bubbles are heard when the scene
// starts and each time the bubble column starts again; with it off the audio device is not even
// opened.
//
// While nothing of the window can be seen (covered whole, unmapped, the monitors switched off)
// nothing is composed and the scene stands still; it goes on as soon as the window shows again.
//
// The module ends cleanly, with exit code 0, on SIGTERM, SIGINT or SIGHUP, when its window is
// destroyed (a settings dialog's preview pane just vanishes, without a signal), and when its own
// window is closed.

#include "core/hosts/HostTarget.h"
#include "core/loop/FrameDriver.h"
#include "core/report/Report.h"
#include "core/scene/FishScene.h"
#include "core/settings/Settings.h"
#include "qt/app/Roads.h"
#include "qt/app/StopSignals.h"
#include "qt/drawing/SceneImage.h"
#include "qt/drawing/SceneSetup.h"
#include "qt/drawing/TickerPainter.h"
#include "qt/module/FpsOverlay.h"
#include "qt/module/ModuleSceneOutput.h"
#include "qt/module/ModuleWindow.h"
#include "qt/sound/SoundPlayer.h"
#include "x11/blanking/DpmsPower.h"
#include "x11/window/FirstPicture.h"
#include "x11/window/WindowConnection.h"
#include "x11/window/WindowPainter.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace fish {

namespace {

// The size of the window of its own (--window).
constexpr std::int32_t kOwnWindowWidth = 800;
constexpr std::int32_t kOwnWindowHeight = 600;

}

int RunHostModule(const LaunchRequest& request, std::optional<std::uint64_t> sketchedWindow,
                  int& argc, char** argv)
{
    StopSignals stop;

    auto display = x11::WindowConnection::Open();
    if (!display) {
        ReportError("cannot open the X display (is DISPLAY set?)");
        return 1;
    }
    const auto choice =
        ChooseHostWindow(request, std::getenv("XSCREENSAVER_WINDOW"), display->RootWindowId());
    if (!choice) {
        ReportError(choice.Error());
        return 1;
    }
    const x11::WindowId window =
        choice->ownWindow
            ? display->CreateOwnWindow({kOwnWindowWidth, kOwnWindowHeight}, kApplicationTitle)
            : choice->window;
    const auto size = display->SizeOf(window);
    if (!size || !display->Watch(window)) {
        ReportError("there is no window " + std::to_string(window) + " to draw into");
        return 1;
    }
    auto painter = x11::WindowPainter::Open(*display, window);
    if (!painter) {
        ReportError("cannot draw into window " + std::to_string(window) + ": " + painter.Error());
        return 1;
    }

    // The first picture comes first: the scene sketched from quickly scaled art straight into
    // the window, before Qt (which only measures and paints the ticker's text, off screen), the
    // sound and the art for the window's size start. Qt starts first only to read a picture of
    // the user's. The frames go out through Xlib.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QGuiApplication> application;
    FishScene scene;
    Parametertype settings = ReadSettingsAndSeed(scene, request.seed);
    ApplySettingOverrides(request.settings, settings); // for this run only: the file stays
    if (!settings.CustomPicture.empty())
        application = std::make_unique<QGuiApplication>(argc, argv);
    const SceneGeometry geometry = FitScene(size->width, size->height);
    scene.StartQuickly(settings, geometry, CustomPictureOf(settings));
    // The launcher shows the same picture (the same settings and seed) when it can.
    if (sketchedWindow != window)
        x11::ShowFirstPicture(**painter, scene, *size);
    // From the first frame on, frames go out at the screen's refresh where the server can (the
    // Present extension): never half drawn, one a refresh. Elsewhere at the driver's own pace.
    (*painter)->PresentAtRefresh();

    if (!application)
        application = std::make_unique<QGuiApplication>(argc, argv);
    TickerPainter ticker;
    ticker.SetScale(geometry);
    ticker.SetMessage(settings.Message);
    scene.SetMessageWidth(ticker.MessageWidth(settings.Message));
    std::unique_ptr<SoundPlayer> sound;
    if (settings.EnableSound)
        sound = std::make_unique<SoundPlayer>();
    // The frames are composed in areas, piece by piece, in memory the X server reads when it
    // can: no picture of the window's size is held.
    ModuleSceneOutput host(**painter, ticker, sound.get());
    std::optional<FpsOverlay> fps;
    if (request.settings.fps) {
        fps.emplace(ticker.Font());
        host.ShowFps(&*fps);
    }
    host.Attach(scene);
    scene.SetOutput(&host);
    host.PlaySound("BUBBLES");

    // Nothing is composed while nobody can see it: the window covered or unmapped, or the
    // monitors switched off by their power management (which a screen-saver host turns on).
    x11::DpmsPower power(static_cast<_XDisplay*>(display->Native()));
    ModuleWindow shown(*display, window, **painter, scene, ticker, host, *size, stop, &power);
    FrameDriver driver(scene, shown, shown);
    if (!stop.Received())
        driver.Run();
    // The scene lets go of its pictures before the host and the painter go.
    scene.FreeBitmaps();
    return shown.ExitCode();
}

}
