// SPDX-License-Identifier: MIT
// The saver road: the core's saver run (core/saver/SaverRun.h) with the full-screen window on
// Qt, until input ends it.

#include "core/app/ExitCode.h"
#include "core/assets/AssetCatalog.h"
#include "core/scene/BackgroundChoice.h"
#include "qt/app/LockHandover.h"
#include "qt/app/Roads.h"
#include "qt/app/SingleInstance.h"
#include "qt/app/StopSignals.h"
#include "qt/saver/SaverOpening.h"
#include "qt/saver/TFishSaver.h"
#include "qt/saver/X11SaverSurfaces.h"
#include "qt/saver/X11SaverSystem.h"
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
    X11SaverSystem system;
    X11SaverSurfaces surfaces;

    // Qt takes a while to start, so the display is switched and the scene's sketch shown first;
    // the saver's window then takes over with the first frame. The background shown is decoded
    // on another core meanwhile. Qt starts first only to read a picture of the user's.
    auto opening = std::make_unique<SaverOpening>();
    opening->Run = std::make_unique<SaverRun>(system, SaverRun::Options{.quickStart = true});
    SaverRun& run = *opening->Run;
    run.ReadSettings();
    std::future<void> background;
    std::optional<QApplication> application;
    if (run.Settings().CustomPicture.empty()) {
        RandomGenerator ahead = run.Generator(); // the scene makes the same choice from it
        background = std::async(std::launch::async,
                                [index = ChooseBackground(run.Settings().Background, ahead)] {
                                    DecodeBackgroundAhead(index);
                                });
    } else {
        application.emplace(argc, argv);
    }
    // The art for the window's size is made on the other cores while Qt starts.
    std::future<void> art;
    if (run.Open()) {
        FishScene& scene = *run.LeadScene();
        opening->Sketch = surfaces.ShowFirstPicture(run.PrimaryArea(), scene);
        art = std::async(std::launch::async, [&scene] { scene.FinishPreparing(); });
    }
    // A stop signal by now ends the run in order without starting Qt: the sketch goes, then the
    // display mode comes back.
    if (stop.Received()) {
        if (art.valid())
            art.wait();
        return kExitDone;
    }
    if (!application)
        application.emplace(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fishsaver"));

    SoundPlayer sound;
    if (art.valid())
        art.wait();
    TFishSaver window(system, surfaces, sound, &stop, std::move(opening));
    window.SetLockHandover(&handover);
    SingleInstanceListener listener([&window] { window.raise(); });
    return window.Run();
}

}
