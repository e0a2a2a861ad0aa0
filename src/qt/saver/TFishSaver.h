// SPDX-License-Identifier: MIT
#pragma once

// The saver's full-screen window on Qt, and the Qt side of its run.
//
// The run is the core's (core/saver/SaverRun.h): the settings, the start on the display, the
// scene of every monitor, the sounds, the frames and the end are decided there, the same as on
// every platform. This window is the platform's part of it (SaverWindows): the primary monitor's
// view, a cover window over each other monitor (through the window system's SaverSurfaces), the
// message box, the pointer, the sound, and the rest between frames, in which Qt's events become
// the run's input (InputWatcher). The names of its parts are the design's:
//   FormShow     the window over the primary monitor, frameless, on top, with the keyboard and
//                the pointer grabbed; frames go straight into it the window system's way when
//                there is one (a WindowPresenter), else through Qt's repaint;
//   FormPaint    what the window system asks to see: the last frame (the scene as it stands
//                before the first one), the message strip below it;
//   FormClose    the window goes, its buffers with it (once, however the run ended).
// A sketch of the scene shown before Qt started (SaverOpening.h) goes once the window shows over
// it.
//
// While nothing of any of the windows can be seen (another window, a locker's say, covers them
// whole) the run composes nothing: each view says so from its window's news (the window
// system's way in tells them), and the dark rest then wakes on Qt's events, so that input ends
// the run at once, and on those news, so that a window that shows again is drawn whole at once.

#include "core/saver/SaverPlatform.h"
#include "core/saver/SaverRun.h"
#include "core/scene/FishScene.h"
#include "core/scene/SceneOutput.h"
#include "qt/drawing/TickerPainter.h"
#include "qt/saver/SaverOpening.h"

#include <QImage>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace fish {

class InputWatcher;
class LockHandover;
class SaverSurfaces;
class WindowPresenter;
class SoundPlayer;
class StopSignals;

class TFishSaver : public QWidget, private SaverWindows, private SceneOutput {
    Q_OBJECT
public:
    // The screen's modes and monitors come from `system`, the ways to the screen's pixels from
    // `surfaces`. stop, when given, ends the run on SIGTERM, SIGINT or SIGHUP as input does.
    // opening, when given, is the run begun before Qt (SaverOpening.h); Run goes on from it.
    TFishSaver(SaverSystem& system, SaverSurfaces& surfaces, SoundPlayer& sound,
               StopSignals* stop = nullptr, std::unique_ptr<SaverOpening> opening = nullptr);
    ~TFishSaver() override;

    // The run, to its end; the exit code (core/app/ExitCode.h).
    int Run();

    // Ends the run after the frame under way, as input does.
    void RequestEnd();
    // Where the idle watcher's hand-over to a locker shows (LockHandover.h): once it has come,
    // the window lets the keyboard and the pointer go and no input ends the run.
    void SetLockHandover(const LockHandover* handover) { handover_ = handover; }

    bool Done() const;
    std::int64_t FramesDrawn() const { return run().FramesDrawn(); }
    // The primary monitor's scene.
    const FishScene& Scene() const { return *run().LeadScene(); }
    // The scenes of the other monitors.
    class Others {
    public:
        explicit Others(const SaverRun& run)
            : run_(run)
        {}
        std::size_t Count() const { return run_.OtherCount(); }
        const FishScene& Scene(std::size_t i) const { return run_.OtherScene(i); }

    private:
        const SaverRun& run_;
    };
    Others OtherMonitors() const { return Others(run()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Primary;
    class CoveredMonitor;

    SaverRun& run() const { return *opening_->Run; }
    void FormShow(FishScene& scene);
    void FormClose();
    // The locker takes over, when the watcher has said so.
    void LookForHandover();
    // The scene as it stands over the area (FishScene::SketchRows), its art made or not.
    void PaintSketch(QPainter& painter, const QRect& area) const;
    bool AwaitFrame();
    void PresentFrame();
    // The rest while no frame is wanted: until the pause is over, the run ends, or news come of
    // a window the frames go to. True when a stop signal ended it.
    bool DarkRest(std::chrono::milliseconds pause);

    // SaverWindows
    void ShowMessage(const std::string& text) override;
    std::unique_ptr<MonitorView> MakeView(const ScreenArea& area, bool primary) override;
    std::optional<ScreenPoint> TakePointer() override;
    void WatchInput(InputRule& rule) override;
    void StartSound(const char* name) override;
    SaverNews Rest(std::chrono::milliseconds pause) override;

    // SceneOutput: the primary's frames. (Its sound is the run's.)
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override;
    void ShowTicker(std::int32_t tickerX) override;

    SaverSurfaces& surfaces_;
    SoundPlayer& sound_;
    StopSignals* stop_;
    const LockHandover* handover_ = nullptr;
    bool handedOver_ = false;
    std::unique_ptr<SaverOpening> opening_;
    FishScene* scene_ = nullptr; // the primary's, while the window shows it
    TickerPainter ticker_;
    InputWatcher* watcher_ = nullptr;
    QImage sceneImage_;  // shares the pixels of the scene's SceneBmp
    QImage tickerImage_; // the message strip below the scene
    // Frames go straight into the window the window system's way (on X11 through shared memory
    // when the server allows it); without a presenter they go through Qt's repaint.
    std::unique_ptr<WindowPresenter> presenter_;
    std::vector<CoveredMonitor*> covers_; // the other monitors' views, while they live
    bool exposed_ = false; // the window system asked for a repaint: the next frame shows it all
    bool closedOutside_ = false;
    // The primary monitor's area: the window covers it.
    ScreenArea area_;
    bool shown_ = false;
    bool closed_ = false;
    bool frameShown_ = false;
};

}
