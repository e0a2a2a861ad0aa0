// SPDX-License-Identifier: MIT
#include "qt/saver/TFishSaver.h"

#include "core/app/ExitCode.h"
#include "qt/app/LockHandover.h"
#include "qt/app/Roads.h"
#include "qt/app/StopSignals.h"
#include "qt/drawing/SceneImage.h"
#include "qt/saver/EventRest.h"
#include "qt/saver/InputWatcher.h"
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

// Another monitor: a cover window of the window system's over its area, showing the scene the
// run gives it, with the ticker's text at its scale. It takes no input: the primary window holds
// the keyboard and the pointer, so a key or a move over any monitor reaches the run all the same.
// The window knows it while it lives, to wake its dark rest on the cover's news.
class TFishSaver::CoveredMonitor final : public MonitorView {
public:
    CoveredMonitor(TFishSaver& window, const ScreenArea& area)
        : window_(window)
        , area_(area)
    {
        window_.covers_.push_back(this);
    }
    ~CoveredMonitor() override { std::erase(window_.covers_, this); }

    std::int32_t SetTicker(const SceneGeometry& geometry, const std::string& message) override
    {
        ticker_.SetScale(geometry);
        ticker_.SetMessage(message);
        return ticker_.MessageWidth(message);
    }
    bool Show(FishScene& scene) override
    {
        surface_ = window_.surfaces_.CoverMonitor(area_, scene, ticker_);
        return surface_ != nullptr;
    }
    SceneOutput& Output() override { return surface_->Output(); }
    bool FrameWanted() override { return surface_->FrameWanted(); }
    bool AwaitPresented() override { return surface_->AwaitPresented(); }
    void Present() override { surface_->Present(); }
    bool LookAtNews() override { return surface_->LookAtNews(); }
    MonitorSurface* Surface() const { return surface_.get(); }

private:
    TFishSaver& window_;
    ScreenArea area_;
    TickerPainter ticker_;
    std::unique_ptr<MonitorSurface> surface_;
};

// The primary monitor's view: this window.
class TFishSaver::Primary final : public MonitorView {
public:
    explicit Primary(TFishSaver& window)
        : window_(window)
    {}
    ~Primary() override { window_.FormClose(); }

    std::int32_t SetTicker(const SceneGeometry& geometry, const std::string& message) override
    {
        window_.ticker_.SetScale(geometry);
        window_.ticker_.SetMessage(message);
        return window_.ticker_.MessageWidth(message);
    }
    bool Show(FishScene& scene) override
    {
        window_.FormShow(scene);
        return true;
    }
    SceneOutput& Output() override { return window_; }
    // Frames that go through Qt are always wanted; straight into the window, while any of it
    // can be seen.
    bool FrameWanted() override { return !window_.presenter_ || window_.presenter_->FrameWanted(); }
    bool LookAtNews() override
    {
        if (window_.presenter_)
            window_.presenter_->LookAtNews();
        return true;
    }
    bool AwaitPresented() override { return window_.AwaitFrame(); }
    void Present() override { window_.PresentFrame(); }
    std::optional<std::chrono::steady_clock::time_point> LastShown() override
    {
        return window_.presenter_ ? window_.presenter_->LastShown() : std::nullopt;
    }

private:
    TFishSaver& window_;
};

TFishSaver::TFishSaver(SaverSystem& system, SaverSurfaces& surfaces, SoundPlayer& sound,
                       StopSignals* stop, std::unique_ptr<SaverOpening> opening)
    : QWidget(nullptr,
              Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint)
    , surfaces_(surfaces)
    , sound_(sound)
    , stop_(stop)
    , opening_(opening ? std::move(opening) : std::make_unique<SaverOpening>())
{
    if (!opening_->Run)
        opening_->Run = std::make_unique<SaverRun>(system);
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
    // The run ends first, however it got here: the mode back, the views closed, while this
    // window is still whole.
    opening_.reset();
}

int TFishSaver::Run()
{
    return ExitCodeOf(run().Run(*this));
}

void TFishSaver::RequestEnd()
{
    run().RequestEnd();
}

bool TFishSaver::Done() const
{
    return run().Ended();
}

void TFishSaver::ShowMessage(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle),
                    QString::fromStdString(text), QMessageBox::Ok);
    // The box waits for the user, but a stop signal (a host ending the saver, Ctrl-C, a closed
    // terminal) must end the run here too.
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
}

std::unique_ptr<MonitorView> TFishSaver::MakeView(const ScreenArea& area, bool primary)
{
    if (!primary)
        return std::make_unique<CoveredMonitor>(*this, area);
    area_ = area;
    return std::make_unique<Primary>(*this);
}

void TFishSaver::FormShow(FishScene& scene)
{
    scene_ = &scene;
    sceneImage_ = WrapBitmap(scene.SceneBmp());
    if (!scene.Message().empty()) {
        tickerImage_ =
            QImage(area_.Width, area_.Height - scene.WindowSceneHeight(), QImage::Format_RGB32);
        tickerImage_.fill(TickerPainter::StripColour());
    }
    setGeometry(area_.X, area_.Y, area_.Width, area_.Height);
    show();
    raise();
    activateWindow();
    // The keyboard and the pointer come to this window alone, whatever has the focus.
    grabKeyboard();
    grabMouse(Qt::BlankCursor);
    presenter_ =
        surfaces_.ForWindow(static_cast<std::uintptr_t>(winId()), area_.Width, area_.Height);
    if (presenter_) {
        // Composed straight into the memory the screen reads, when there is such: a frame then
        // goes to the screen without a single copy.
        if (std::uint32_t* memory =
                presenter_->SceneMemory(area_.Width, scene.WindowSceneHeight())) {
            scene.ComposeInMemory(memory);
            sceneImage_ = WrapBitmap(scene.SceneBmp());
        }
    }
    if (windowHandle())
        windowHandle()->installEventFilter(this);
    shown_ = true;
}

std::optional<ScreenPoint> TFishSaver::TakePointer()
{
    const QPoint at = QCursor::pos();
    setCursor(Qt::BlankCursor);
    return ScreenPoint{at.x(), at.y()};
}

void TFishSaver::WatchInput(InputRule& rule)
{
    watcher_ = new InputWatcher(rule, this);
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

void TFishSaver::StartSound(const char* name)
{
    if (name)
        sound_.Play(name);
    else
        sound_.Stop();
}

SaverNews TFishSaver::Rest(std::chrono::milliseconds pause)
{
    // A stop signal cuts the pause short and ends the run in order. The short rest between
    // frames (until the next step is due, at most a step's time) sleeps; the dark rest, while no
    // frame is wanted, handles Qt's events as they come, so that input ends the run at once, and
    // ends when news come of a window the frames go to, so that one that shows again is drawn
    // at once.
    bool stopped = false;
    if (pause >= kDarkRest)
        stopped = DarkRest(pause);
    else if (stop_)
        stopped = stop_->WaitFor(pause);
    else
        QThread::msleep(static_cast<unsigned long>(pause.count()));
    LookForHandover();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return stopped || closedOutside_ ? SaverNews::Ended : SaverNews::None;
}

bool TFishSaver::DarkRest(std::chrono::milliseconds pause)
{
    // News already read from a connection never make its socket readable: they end the rest at
    // once.
    bool waiting = false;
    std::vector<int> fds;
    const auto watch = [&](int fd, bool newsWaiting) {
        waiting = waiting || newsWaiting;
        if (fd >= 0)
            fds.push_back(fd);
    };
    if (presenter_)
        watch(presenter_->NewsFd(), presenter_->NewsWaiting());
    for (const CoveredMonitor* cover : covers_) {
        if (MonitorSurface* surface = cover->Surface())
            watch(surface->NewsFd(), surface->NewsWaiting());
    }
    return RestOnEvents(
        pause, stop_, [this, waiting] { return waiting || Done() || closedOutside_; }, fds);
}

void TFishSaver::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    opening_->Sketch.reset();
    if (watcher_) {
        qApp->removeEventFilter(watcher_);
        delete watcher_; // it holds the run's rule, which goes with the run
        watcher_ = nullptr;
    }
    releaseMouse();
    releaseKeyboard();
    sceneImage_ = QImage();
    tickerImage_ = QImage();
    if (scene_)
        scene_->FreeBitmaps(); // before the presenter: the scene may live in its memory
    scene_ = nullptr;
    presenter_.reset();
    if (isVisible())
        close();
}

void TFishSaver::closeEvent(QCloseEvent* event)
{
    // A close from outside (the window manager, the system) ends the run like input does; the
    // run then puts the display back and closes the window in order.
    if (!closed_)
        closedOutside_ = true;
    event->accept();
}

void TFishSaver::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const std::int32_t sceneRows = scene_ ? scene_->WindowSceneHeight() : 0;
    const QRect sceneArea(0, 0, area_.Width, sceneRows);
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
        const QRect below = area & QRect(0, sceneRows, area_.Width, area_.Height - sceneRows);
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
    Bitmap band(scene_->Geometry().WindowWidth, area.height());
    scene_->SketchRows(band, area.y());
    painter.drawImage(area, WrapBitmap(band), QRect(area.x(), 0, area.width(), area.height()));
}

bool TFishSaver::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Expose)
        exposed_ = true;
    return false;
}

bool TFishSaver::AwaitFrame()
{
    // The sketch goes once the window shows over it (its first frame has gone out by then).
    if (opening_->Sketch && run().FramesDrawn() > 0 &&
        opening_->Sketch->CoveredBy(static_cast<std::uintptr_t>(winId())))
        opening_->Sketch.reset();
    if (!presenter_)
        return true;
    // The screen must be done with the last frame's pixels before the scene or a put changes
    // them; when the window cannot be drawn that way any more (gone under us), the frames go
    // through Qt from now on, the scene back in memory of its own first.
    if (!presenter_->AwaitPresented()) {
        if (scene_->SceneBmp().UsesOutsideMemory()) {
            scene_->ComposeInOwnMemory();
            sceneImage_ = WrapBitmap(scene_->SceneBmp());
        }
        presenter_.reset();
    }
    return true;
}

void TFishSaver::PresentFrame()
{
    // Qt's repaints have already painted; the presenter's puts go out now.
    if (presenter_)
        presenter_->Present();
}

void TFishSaver::ShowScene(const Bitmap& scene, std::span<const Rect> changed)
{
    frameShown_ = true;
    // The scene's buffer is made with its art, at the first frame, unless it lives in the
    // presenter's memory.
    if (sceneImage_.constBits() != reinterpret_cast<const uchar*>(scene.Pixels()))
        sceneImage_ = WrapBitmap(scene_->SceneBmp());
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
    const std::int32_t sceneRows = scene_->WindowSceneHeight();
    if (presenter_) {
        // Put after this frame's scene areas, which never reach into the strip.
        presenter_->PutRows(reinterpret_cast<const std::uint32_t*>(tickerImage_.constBits()),
                            tickerImage_.width(), tickerImage_.height(),
                            static_cast<std::int32_t>(tickerImage_.bytesPerLine() / 4), sceneRows);
        return;
    }
    repaint(0, sceneRows, area_.Width, tickerImage_.height());
}

}
