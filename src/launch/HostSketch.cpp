// SPDX-License-Identifier: MIT
#include "launch/HostSketch.h"

#include "core/assets/AssetCatalog.h"
#include "core/commandline/SettingOptions.h"
#include "core/hosts/HostTarget.h"
#include "core/scene/FishScene.h"
#include "core/scene/SceneGeometry.h"
#include "core/settings/Settings.h"
#include "x11/window/FirstPicture.h"
#include "x11/window/WindowConnection.h"
#include "x11/window/WindowPainter.h"

#include <cstdlib>
#include <thread>

namespace fish {

// Draws a scene's first picture into a host's window and hands back the window, seed, connection
// and painter that go with it. The cheap checks of environment and settings come before the X
// connection is opened, and each obstacle ends the attempt with an empty result.
std::optional<ShownSketch> ShowSketchForHost(const LaunchRequest& request)
{
    const char* displayName = std::getenv("DISPLAY");
    if (!displayName || displayName[0] == '\0' || request.hostTarget == HostTarget::OwnWindow)
        return std::nullopt;
    Parametertype settings;
    if (!ReadSettings(settings))
        return std::nullopt;
    // Applied before the picture check, so that it judges the settings as the command line leaves
    // them.
    ApplySettingOverrides(request.settings, settings);
    if (!settings.CustomPicture.empty())
        return std::nullopt;

    auto display = x11::WindowConnection::Open();
    if (!display)
        return std::nullopt;
    const auto choice =
        ChooseHostWindow(request, std::getenv("XSCREENSAVER_WINDOW"), display->RootWindowId());
    if (!choice || choice->ownWindow)
        return std::nullopt;
    const auto size = display->SizeOf(choice->window);
    if (!size)
        return std::nullopt;
    auto painter = x11::WindowPainter::Open(*display, choice->window);
    if (!painter)
        return std::nullopt;

    FishScene scene;
    ShownSketch shown;
    shown.window = choice->window;
    if (request.seed) {
        shown.seed = *request.seed;
    } else {
        scene.Random().SeedRandom();
        shown.seed = scene.Random().RandomState();
    }
    // A drawn seed is set again too, so the scene starts from exactly the number handed back.
    scene.Random().SeedRandomWith(shown.seed);
    scene.StartQuickly(settings, FitScene(size->width, size->height));
    x11::ShowFirstPicture(**painter, scene, *size);
    shown.painter = std::move(*painter);
    shown.display = std::move(display);
    return shown;
}

}
