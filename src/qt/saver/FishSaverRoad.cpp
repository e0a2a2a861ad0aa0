// SPDX-License-Identifier: MIT
// The saver road: the full-screen window and its main loop, until input ends it.

#include "core/assets/AssetCatalog.h"
#include "core/scene/BackgroundChoice.h"
#include "qt/drawing/SceneSetup.h"
#include "qt/process/LockHandover.h"
#include "qt/process/Roads.h"
#include "qt/process/SingleInstance.h"
#include "qt/process/StopSignals.h"
#include "qt/saver/SaverOpening.h"
#include "qt/saver/TFishSaver.h"
#include "qt/saver/X11SaverScreen.h"
#include "qt/saver/X11SaverSurfaces.h"
#include "qt/sound/SoundPlayer.h"

#include <QApplication>

#include <future>
#include <memory>
#include <optional>

namespace fish {

int RunFishSaver(int& argc, char** argv)
{
    // Caught before the display is switched, so that SIGTERM, SIGINT and SIGHUP end the run in
    // order (display back, window closed) rather than through the display guard.
    StopSignals stop;
    // Before any thread starts: each takes the signal mask this leaves.
    LockHandover handover;
    // The window system's side of the saver: its modes and monitors, the ways to its pixels.
    X11SaverScreen screen;
    X11SaverSurfaces surfaces;

    // Qt takes a while to start, so the display is switched and the scene's sketch shown first;
    // the saver's window then takes over with the first frame. The background shown is decoded
    // on another core meanwhile. Qt starts first only to read a picture of the user's.
    Parametertype parameters;
    ReadSettingsWithReport(parameters);
    RandomGenerator random;
    random.SeedRandom();
    std::future<void> background;
    std::optional<QApplication> application;
    if (parameters.CustomPicture.empty()) {
        RandomGenerator ahead = random; // the scene makes the same choice from the same state
        background = std::async(std::launch::async,
                                [index = ChooseBackground(parameters.Background, ahead)] {
                                    DecodeBackgroundAhead(index);
                                });
    } else {
        application.emplace(argc, argv);
    }
    const SaverStart start = StartOnScreen(parameters, screen);
    // Made after the switch: a scene waits for the sprites, decoded on another core till then.
    auto opening = std::make_unique<SaverOpening>();
    opening->Parameters = parameters;
    opening->Start = start;
    opening->Scene.Random() = random;
    // The art for the window's size is made on the other cores while Qt starts.
    std::future<void> art;
    if (!start.NoMode) {
        PrepareOpeningScene(*opening);
        opening->Sketch = surfaces.ShowFirstPicture(start.Primary, opening->Scene);
        art =
            std::async(std::launch::async, [&scene = opening->Scene] { scene.FinishPreparing(); });
    }
    // A stop signal by now ends the run in order without starting Qt: the sketch goes, then the
    // display mode comes back.
    if (stop.Received()) {
        if (art.valid())
            art.wait();
        return 0;
    }
    if (!application)
        application.emplace(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fishsaver"));

    SoundPlayer sound;
    if (art.valid())
        art.wait();
    TFishSaver window(screen, surfaces, sound, &stop, std::move(opening));
    window.SetLockHandover(&handover);
    SingleInstanceListener listener([&window] { window.raise(); });
    window.Run();
    return 0;
}

}
