// SPDX-License-Identifier: MIT
#include "qt/saver/TFishSaver.h"

#include "core/saver/StartPlan.h"
#include "core/settings/Settings.h"
#include "qt/drawing/SceneImage.h"
#include "qt/drawing/SceneSetup.h"
#include "qt/process/LockHandover.h"
#include "qt/process/Roads.h"
#include "qt/process/StopSignals.h"
#include "qt/saver/InputWatcher.h"
#include "qt/saver/SaverOpening.h"
#include "qt/saver/SaverScreen.h"
#include "qt/saver/SaverSurfaces.h"
#include "qt/sound/SoundPlayer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QSocketNotifier>
#include <QThread>
#include <QWindow>

namespace fish {

TFishSaver::TFishSaver(SaverScreen& screen, SaverSurfaces& surfaces, SoundPlayer& sound,
                       StopSignals* stop, std::unique_ptr<SaverOpening> opening)
    : QWidget(nullptr,
              Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint)
    , screen_(screen)
    , surfaces_(surfaces)
    , sound_(sound)
    , stop_(stop)
    , opened_(opening != nullptr)
    , opening_(opening ? std::move(opening) : std::make_unique<SaverOpening>())
{
    setWindowTitle(QStringLiteral("FishSaver"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, TickerPainter::StripColour());
    setPalette(colours);
}

TFishSaver::~TFishSaver()
{
    if (created_ && !closed_)
        FormClose();
    opening_->Sketch.reset();
    screen_.Restore();
}

void TFishSaver::Run()
{
    if (!FormCreate())
        return;
    FormShow();
    FormActivate();
}

bool TFishSaver::FormCreate()
{
    if (!opened_) {
        ReadSettingsWithReport(parameters_);
        scene_.Random().SeedRandom();
        opening_->Start = StartOnScreen(parameters_, screen_);
        if (!opening_->Start.NoMode)
            PrepareOpeningScene(*opening_);
    }
    if (opening_->Start.NoMode) {
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle),
                        QString::fromLatin1(kNoModeMessage), QMessageBox::Ok);
        // The box waits for the user, but a stop signal (a host ending the saver, Ctrl-C, a
        // closed terminal) must end the run here too.
        std::unique_ptr<QSocketNotifier> stopWatch;
        if (stop_ && stop_->WakeFd() >= 0) {
            stopWatch = std::make_unique<QSocketNotifier>(stop_->WakeFd(), QSocketNotifier::Read);
            QObject::connect(stopWatch.get(), &QSocketNotifier::activated, &box, [this, &box] {
                if (stop_->Received())
                    box.reject();
            });
        }
        if (!(stop_ && stop_->Received()))
            box.exec();
        return false;
    }

    const ScreenArea primary = opening_->Start.Primary;
    windowX_ = primary.X;
    windowY_ = primary.Y;
    screenWidth_ = primary.Width;
    screenHeight_ = primary.Height;
    ticker_.SetScale(scene_.Geometry());
    ticker_.SetMessage(parameters_.Message);
    scene_.SetMessageWidth(ticker_.MessageWidth(parameters_.Message));
    monitors_.Prepare(PlanOtherMonitors(opening_->Start.Areas, parameters_, scene_.BgIndex(),
                                        scene_.Random().RandomState()));
    scene_.SetOutput(this);
    sceneImage_ = WrapBitmap(scene_.SceneBmp());
    if (!parameters_.Message.empty()) {
        tickerImage_ =
            QImage(screenWidth_, screenHeight_ - scene_.WindowSceneHeight(), QImage::Format_RGB32);
        tickerImage_.fill(TickerPainter::StripColour());
    }
    created_ = true;
    return true;
}

void TFishSaver::FormShow()
{
    screen_.SetSaverRunning(true);
    setGeometry(windowX_, windowY_, screenWidth_, screenHeight_);
    show();
    raise();
    activateWindow();
    // The keyboard and the pointer come to this window alone, whatever has the focus.
    grabKeyboard();
    grabMouse(Qt::BlankCursor);
    presenter_ =
        surfaces_.ForWindow(static_cast<std::uintptr_t>(winId()), screenWidth_, screenHeight_);
    if (presenter_) {
        // Composed straight into the memory the screen reads, when there is such: a frame then
        // goes to the screen without a single copy.
        if (std::uint32_t* memory =
                presenter_->SceneMemory(screenWidth_, scene_.WindowSceneHeight())) {
            scene_.ComposeInMemory(memory);
            sceneImage_ = WrapBitmap(scene_.SceneBmp());
        }
    }
    if (windowHandle())
        windowHandle()->installEventFilter(this);
    monitors_.Show(surfaces_);
    sound_.Play("NIX"); // names no sound: a request that plays nothing
    const QPoint startPos = QCursor::pos();
    setCursor(Qt::BlankCursor);
    watcher_ = new InputWatcher(startPos, this);
    qApp->installEventFilter(watcher_);
    LookForHandover();
}

void TFishSaver::LookForHandover()
{
    if (handedOver_ || !handover_ || !handover_->Received())
        return;
    handedOver_ = true;
    releaseKeyboard();
    releaseMouse();
    if (watcher_)
        watcher_->Hold();
}

void TFishSaver::FormActivate()
{
    sound_.Play("BUBBLES"); // once at the start, whatever the sound setting says
    driver_.Run();
    screen_.Restore();
    if (!closed_)
        close();
}

void TFishSaver::RequestEnd()
{
    driver_.RequestEnd();
}

bool TFishSaver::Done() const
{
    return driver_.Ended() || closed_ || (watcher_ && watcher_->Done());
}

bool TFishSaver::RestAndLook(std::chrono::milliseconds pause)
{
    // A stop signal cuts the pause short and ends the run in order.
    if (stop_) {
        if (stop_->WaitFor(pause))
            RequestEnd();
    } else {
        QThread::msleep(static_cast<unsigned long>(pause.count()));
    }
    LookForHandover();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    monitors_.LookAtNews();
    return !Done();
}

void TFishSaver::FormClose()
{
    closed_ = true;
    opening_->Sketch.reset();
    monitors_.Close();
    sound_.Stop();
    screen_.SetSaverRunning(false);
    releaseMouse();
    releaseKeyboard();
    sceneImage_ = QImage();
    tickerImage_ = QImage();
    scene_.SetOutput(nullptr);
    scene_.FreeBitmaps(); // before the presenter: the scene may live in its memory
    presenter_.reset();
}

void TFishSaver::closeEvent(QCloseEvent* event)
{
    // A close from outside (the window manager, the system) ends the loop like input does; the
    // loop then restores the display. The buffers are freed here, once.
    if (!closed_ && created_)
        FormClose();
    event->accept();
}

void TFishSaver::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const std::int32_t sceneRows = scene_.WindowSceneHeight();
    const QRect sceneArea(0, 0, screenWidth_, sceneRows);
    for (const QRect& area : event->region()) {
        const QRect inScene = area & sceneArea;
        if (!inScene.isEmpty()) {
            if (frameShown_ && !sceneImage_.isNull())
                painter.drawImage(inScene, sceneImage_, inScene);
            else if (!closed_)
                PaintSketch(painter, inScene); // the scene as it stands, before its first frame
            else
                painter.fillRect(inScene, TickerPainter::StripColour());
        }
        const QRect below = area & QRect(0, sceneRows, screenWidth_, screenHeight_ - sceneRows);
        if (!below.isEmpty()) {
            if (!tickerImage_.isNull())
                painter.drawImage(below, tickerImage_, below.translated(0, -sceneRows));
            else
                painter.fillRect(below, TickerPainter::StripColour());
        }
    }
}

void TFishSaver::PaintSketch(QPainter& painter, const QRect& area) const
{
    Bitmap band(scene_.Geometry().WindowWidth, area.height());
    scene_.SketchRows(band, area.y());
    painter.drawImage(area, WrapBitmap(band), QRect(area.x(), 0, area.width(), area.height()));
}

void TFishSaver::PlaySound(std::string_view name)
{
    sound_.Play(name);
}

bool TFishSaver::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Expose)
        exposed_ = true;
    return false;
}

bool TFishSaver::AwaitPresented()
{
    // The other monitors' pictures are written only once their server has read the last ones.
    monitors_.AwaitPresented();
    // The sketch goes once the window shows over it (its first frame has gone out by then).
    if (opening_->Sketch && driver_.FramesDrawn() > 0 &&
        opening_->Sketch->CoveredBy(static_cast<std::uintptr_t>(winId())))
        opening_->Sketch.reset();
    if (!presenter_)
        return true;
    // The screen must be done with the last frame's pixels before the scene or a put changes
    // them; when the window cannot be drawn that way any more (gone under us), the frames go
    // through Qt from now on, the scene back in memory of its own first.
    if (!presenter_->AwaitPresented()) {
        if (scene_.SceneBmp().UsesOutsideMemory()) {
            scene_.ComposeInOwnMemory();
            sceneImage_ = WrapBitmap(scene_.SceneBmp());
        }
        presenter_.reset();
    }
    return true;
}

void TFishSaver::Present()
{
    // Qt's repaints have already painted; the presenter's puts go out now.
    if (presenter_)
        presenter_->Present();
    // The other monitors' frames, drawn after the primary's and sent the same way.
    monitors_.DrawFrames();
}

void TFishSaver::ShowScene(const Bitmap& scene, std::span<const Rect> changed)
{
    frameShown_ = true;
    // The scene's buffer is made with its art, at the first frame, unless it lives in the
    // presenter's memory.
    if (sceneImage_.constBits() != reinterpret_cast<const uchar*>(scene.Pixels()))
        sceneImage_ = WrapBitmap(scene_.SceneBmp());
    if (exposed_) {
        // After an expose the window may show anything; the whole frame goes through Qt once.
        exposed_ = false;
        repaint();
        return;
    }
    if (presenter_) {
        presenter_->PutScene(scene, changed);
        return;
    }
    QRegion region;
    for (const Rect& r : changed)
        region += QRect(r.X, r.Y, r.W, r.H);
    repaint(region);
}

void TFishSaver::ShowTicker(std::int32_t tickerX)
{
    if (tickerImage_.isNull())
        return;
    ticker_.PaintInto(tickerImage_, 0, tickerX);
    if (presenter_) {
        // Put after this frame's scene areas, which never reach into the strip.
        presenter_->PutRows(reinterpret_cast<const std::uint32_t*>(tickerImage_.constBits()),
                            tickerImage_.width(), tickerImage_.height(),
                            static_cast<std::int32_t>(tickerImage_.bytesPerLine() / 4),
                            scene_.WindowSceneHeight());
        return;
    }
    repaint(0, scene_.WindowSceneHeight(), screenWidth_, tickerImage_.height());
}

}
