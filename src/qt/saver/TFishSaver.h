// SPDX-License-Identifier: MIT
#pragma once

// The saver's full-screen window.
//
// Run() is its whole life, in this order:
//   FormCreate   seed the generator, read the settings, switch the display to 800 x 600 at the
//                highest rate it offers (no such mode: a message box, and the run ends with
//                nothing switched; "Switch display mode" 0, or a primary output that shows
//                several monitors: no switch at all), then prepare the scene for the primary
//                monitor as it now is with its sprites at their start places (all of which the
//                saver road may have done before Qt started, see SaverOpening.h), the ticker's
//                message, and a scene for each other monitor;
//   FormShow     hold off the X server's blanking, cover every monitor, hide the pointer, note
//                where it is, start watching input;
//   FormActivate the main loop (the art for the window's size, unless made before, comes with
//                the first frame; a sketch shown before the window goes once the window shows
//                over it), a FrameDriver with this window as its presenter and shell: one
//                frame (on every monitor), a 10 ms rest in which the pending events are handled,
//                again and again until input, a signal or a close from outside ends it; then the
//                display mode is put back and the window closes;
//   FormClose    the sound stops, blanking is allowed again, the buffers are freed (once).
// Motion is counted per frame, not per unit of time, so the speed follows the loop's frame rate.

#include "core/loop/FrameDriver.h"
#include "core/scene/FishScene.h"
#include "core/scene/SceneOutput.h"
#include "qt/drawing/TickerPainter.h"
#include "qt/saver/MonitorScenes.h"
#include "qt/saver/SaverOpening.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <memory>

class QPainter;

namespace fish {

class InputWatcher;
class LockHandover;
class SaverScreen;
class SaverSurfaces;
class WindowPresenter;
class SoundPlayer;
class StopSignals;

class TFishSaver : public QWidget, private SceneOutput, private FramePresenter, private FrameShell {
    Q_OBJECT
public:
    // The screen's modes and monitors come from `screen`, the ways to the screen's pixels from
    // `surfaces`. stop, when given, ends the main loop on SIGTERM, SIGINT or SIGHUP as input does.
    // opening, when given, is the start made before Qt (SaverOpening.h); FormCreate goes on
    // from it.
    TFishSaver(SaverScreen& screen, SaverSurfaces& surfaces, SoundPlayer& sound,
               StopSignals* stop = nullptr, std::unique_ptr<SaverOpening> opening = nullptr);
    ~TFishSaver() override;

    // FormCreate, FormShow and FormActivate, in that order; returns when the run is over (at
    // once when the saver cannot run: no 800 x 600 mode, the message has then been shown).
    void Run();

    // Ends the main loop after the frame under way, as input does.
    void RequestEnd();
    // Where the idle watcher's hand-over to a locker shows (LockHandover.h): once it has come,
    // the window lets the keyboard and the pointer go and no input ends the run.
    void SetLockHandover(const LockHandover* handover) { handover_ = handover; }

    bool Done() const;
    std::int64_t FramesDrawn() const { return driver_.FramesDrawn(); }
    const FishScene& Scene() const { return scene_; }
    // The scenes of the other monitors.
    const MonitorScenes& OtherMonitors() const { return monitors_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // False when the saver cannot run (no 800 x 600 mode); the message has then been shown.
    bool FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();
    // The locker takes over, when the watcher has said so.
    void LookForHandover();
    // The scene as it stands over the area (FishScene::SketchRows), its art made or not.
    void PaintSketch(QPainter& painter, const QRect& area) const;

    // SceneOutput
    void PlaySound(std::string_view name) override;
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override;
    void ShowTicker(std::int32_t tickerX) override;

    // FramePresenter: the window presenter's and the other monitors'; Qt's repaint when there is
    // no window presenter.
    bool AwaitPresented() override;
    void Present() override;

    // FrameShell: the pause (cut short by a stop signal) and Qt's pending events.
    bool RestAndLook(std::chrono::milliseconds pause) override;

    SaverScreen& screen_;
    SaverSurfaces& surfaces_;
    SoundPlayer& sound_;
    StopSignals* stop_;
    const LockHandover* handover_ = nullptr;
    bool handedOver_ = false;
    bool opened_; // the start before the window was made before Qt
    std::unique_ptr<SaverOpening> opening_;
    Parametertype& parameters_ = opening_->Parameters; // the run's settings
    FishScene& scene_ = opening_->Scene;
    TickerPainter ticker_;
    MonitorScenes monitors_; // every monitor but the primary
    InputWatcher* watcher_ = nullptr;
    QImage sceneImage_;  // shares the pixels of scene_.SceneBmp
    QImage tickerImage_; // the message strip below the scene
    // Frames go straight into the window the window system's way (on X11 through shared memory
    // when the server allows it); without a presenter they go through Qt's repaint.
    std::unique_ptr<WindowPresenter> presenter_;
    bool exposed_ = false; // the window system asked for a repaint: the next frame shows it all
    // The primary monitor's area: the window covers it.
    std::int32_t windowX_ = 0;
    std::int32_t windowY_ = 0;
    std::int32_t screenWidth_ = 0;
    std::int32_t screenHeight_ = 0;
    bool created_ = false;
    bool closed_ = false;
    bool frameShown_ = false;
    FrameDriver driver_{scene_, *this, *this};
};

}
