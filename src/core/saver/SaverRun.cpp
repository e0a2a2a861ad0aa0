// SPDX-License-Identifier: MIT
#include "core/saver/SaverRun.h"

#include "core/report/Report.h"
#include "core/saver/StartPlan.h"

#include <algorithm>
#include <exception>
#include <string>

namespace fish {

// One monitor's scene and its view. The scene shows its frames through this, which passes them
// to the view and lets only the lead's sound be heard.
struct SaverRun::Monitor final : SceneOutput {
    explicit Monitor(SaverRun& owner)
        : run(owner)
    {}
    ~Monitor() override { Close(); }

    void Close()
    {
        // The scene lets go of the view's memory and news before the view may go.
        scene.SetOutput(nullptr);
        scene.ComposeInAreas(nullptr);
        owned.reset();
        view = nullptr;
        scene.FreeBitmaps();
    }

    void PlaySound(std::string_view name) override
    {
        if (!run.monitors_.empty() && run.monitors_.front().get() == this)
            run.PlaySound(name);
    }
    void ShowScene(const Bitmap& frame, std::span<const Rect> changed) override
    {
        if (view)
            view->Output().ShowScene(frame, changed);
    }
    void ShowTicker(std::int32_t tickerX) override
    {
        if (view)
            view->Output().ShowTicker(tickerX);
    }

    SaverRun& run;
    ScreenArea area;
    FishScene scene;
    std::unique_ptr<MonitorView> owned; // a view the run asked for; else the platform's (Join)
    MonitorView* view = nullptr;
};

namespace {

std::string AreaText(const ScreenArea& a)
{
    return std::to_string(a.Width) + "x" + std::to_string(a.Height) + "+" + std::to_string(a.X) +
           "+" + std::to_string(a.Y);
}

void ReportUncovered(const ScreenArea& area)
{
    ReportError("cannot cover the monitor at " + AreaText(area) + "; it is left as it is");
}

}

SaverRun::SaverRun(SaverSystem& system)
    : SaverRun(system, Options{})
{}

SaverRun::SaverRun(SaverSystem& system, Options options)
    : system_(system)
    , options_(options)
{
    if (options_.clock)
        driver_.SetClock(*options_.clock);
}

SaverRun::~SaverRun()
{
    if (!finished_) {
        try {
            Finish();
        } catch (...) {
            // Nothing may leave a destructor; the mode switch puts the mode back on its own.
        }
    }
}

void SaverRun::ReadSettings()
{
    read_ = true;
    const Result<void> read = fish::ReadSettings(settings_, system_.SettingsFile());
    if (!read)
        ReportError("the settings file " + read.Error() + "; using the defaults");
    random_.SeedRandom();
}

std::optional<Bitmap> SaverRun::Picture(const Parametertype& settings)
{
    if (settings.CustomPicture.empty())
        return std::nullopt;
    Result<Bitmap> loaded = system_.LoadPicture(settings.CustomPicture);
    if (!loaded) {
        ReportError("the custom picture " + loaded.Error() + "; showing background 1");
        return std::nullopt;
    }
    return std::move(*loaded);
}

bool SaverRun::Open()
{
    if (!read_)
        ReadSettings();
    opened_ = true;
    ModeBackend* backend = system_.Modes();
    if (backend)
        modes_.emplace(*backend, system_.Guard());
    // Where no mode can be switched (a platform without modes) the mode in force is kept.
    const bool wanted = settings_.SwitchDisplayMode && backend;
    const StartPlan plan = PlanStart(wanted, wanted && system_.SwitchWouldHideMonitors(), [this] {
        return modes_->HighestRefreshRate(kSaverWidth, kSaverHeight);
    });
    if (plan.Action == StartAction::NoModeBox) {
        noMode_ = true;
        return false;
    }
    // A refused switch is not reported: the scene is then made for the screen as it is.
    if (plan.Action == StartAction::Switch)
        modes_->SwitchTo(kSaverWidth, kSaverHeight, plan.Frequency);
    if (options_.viewsJoin)
        return true;

    // The primary's view covers the first monitor (the whole screen when there is none told
    // apart); at 800 x 600 the scene is drawn as it was made, on a screen of any other size (the
    // mode kept, or a refused switch) the same motion is fitted to it, one scale both ways.
    areas_ = system_.Monitors();
    primaryArea_ = fish::PrimaryArea(areas_, system_.ScreenWidth(), system_.ScreenHeight());
    auto primary = std::make_unique<Monitor>(*this);
    primary->area = primaryArea_;
    FishScene& scene = primary->scene;
    scene.Random() = random_;
    const SceneGeometry geometry = FitScene(primaryArea_.Width, primaryArea_.Height);
    if (options_.quickStart) {
        scene.StartQuickly(settings_, geometry, Picture(settings_));
    } else {
        scene.PrepareScene(settings_, geometry, Picture(settings_));
        scene.StartScene();
    }
    primaryBg_ = scene.BgIndex();
    primarySeed_ = scene.Random().RandomState();
    primaryMade_ = true;
    monitors_.push_back(std::move(primary));
    return true;
}

SaverEnd SaverRun::Run(SaverWindows& windows)
{
    windows_ = &windows;
    if (!opened_)
        Open();
    if (noMode_) {
        // Nothing was switched and nothing is made: the run ends after the message.
        windows.ShowMessage(kNoModeMessage);
        return Finish();
    }
    if (!options_.viewsJoin && !MakeViews()) {
        failed_ = true;
        return Finish();
    }
    Show();
    if (!ended_) {
        windows.StartSound("BUBBLES"); // once at the start, whatever the sound setting says
        LeadChanged();
        driver_.Run();
    }
    return Finish();
}

bool SaverRun::MakeViews()
{
    Monitor& lead = *monitors_.front();
    lead.owned = windows_->MakeView(lead.area, true);
    if (!lead.owned)
        return false; // the platform has said why
    lead.view = lead.owned.get();
    lead.scene.SetMessageWidth(lead.view->SetTicker(lead.scene.Geometry(), settings_.Message));

    for (const MonitorPlan& plan : PlanOtherMonitors(areas_, settings_, primaryBg_, primarySeed_)) {
        auto monitor = std::make_unique<Monitor>(*this);
        monitor->area = plan.Area;
        monitor->owned = windows_->MakeView(plan.Area, false);
        if (!monitor->owned) {
            ReportUncovered(plan.Area);
            continue;
        }
        monitor->view = monitor->owned.get();
        monitor->scene.Random().SeedRandomWith(plan.Seed);
        const std::int32_t width = monitor->view->SetTicker(plan.Geometry, plan.Settings.Message);
        monitor->scene.PrepareScene(plan.Settings, plan.Geometry, Picture(plan.Settings), width);
        monitors_.push_back(std::move(monitor));
    }
    return true;
}

void SaverRun::Show()
{
    system_.SetSaverRunning(true);
    shown_ = true;
    if (!options_.viewsJoin) {
        Monitor& lead = *monitors_.front();
        if (!lead.view->Show(lead.scene)) {
            failed_ = true;
            ended_ = true;
            return;
        }
        lead.scene.SetOutput(&lead);
        for (std::size_t i = 1; i < monitors_.size();) {
            Monitor& monitor = *monitors_[i];
            if (!monitor.view->Show(monitor.scene)) {
                ReportUncovered(monitor.area);
                Drop(i);
                continue;
            }
            monitor.scene.SetOutput(&monitor);
            monitor.scene.StartScene();
            ++i;
        }
    }
    windows_->StartSound("NIX"); // names no sound: a request that plays nothing
    rule_.Start(windows_->TakePointer());
    windows_->WatchInput(rule_);
}

SaverEnd SaverRun::Finish()
{
    finished_ = true;
    ended_ = true;
    // The mode goes back before the windows do, so the desktop never shows at the saver's size.
    if (modes_)
        modes_->Restore();
    // Every view goes; the lead's scene stays (freed) for whoever asks how the run went.
    for (auto& monitor : monitors_)
        monitor->Close();
    if (monitors_.size() > 1)
        monitors_.erase(monitors_.begin() + 1, monitors_.end());
    driver_.SetScene(nullptr);
    if (shown_) {
        shown_ = false;
        windows_->StartSound(nullptr);
        system_.SetSaverRunning(false);
    }
    if (noMode_)
        return SaverEnd::NoMode;
    if (driver_.Failed())
        return SaverEnd::FrameFailed;
    return failed_ ? SaverEnd::Failed : SaverEnd::Ended;
}

void SaverRun::RequestEnd()
{
    ended_ = true;
    driver_.RequestEnd();
}

void SaverRun::PlaySound(std::string_view name)
{
    if (windows_)
        windows_->StartSound(std::string(name).c_str());
}

void SaverRun::LeadChanged()
{
    driver_.SetScene(monitors_.empty() ? nullptr : &monitors_.front()->scene);
}

void SaverRun::Drop(std::size_t i)
{
    monitors_[i]->Close();
    monitors_.erase(monitors_.begin() + std::ptrdiff_t(i));
    if (i == 0)
        LeadChanged();
}

FishScene& SaverRun::Join(MonitorView& view, const SceneGeometry& geometry)
{
    auto monitor = std::make_unique<Monitor>(*this);
    monitor->view = &view;
    monitor->area = {0, 0, geometry.WindowWidth, geometry.WindowHeight};
    FishScene& scene = monitor->scene;
    if (!primaryMade_) {
        // The first: the settings as read and the run's own generator.
        scene.Random() = random_;
        scene.PrepareScene(settings_, geometry, Picture(settings_),
                           view.SetTicker(geometry, settings_.Message));
        scene.StartScene();
        primaryBg_ = scene.BgIndex();
        primarySeed_ = scene.Random().RandomState();
        primaryMade_ = true;
    } else {
        const MonitorPlan plan =
            PlanMonitor(monitor->area, ++othersJoined_, settings_, primaryBg_, primarySeed_);
        scene.Random().SeedRandomWith(plan.Seed);
        scene.PrepareScene(plan.Settings, geometry, Picture(plan.Settings),
                           view.SetTicker(geometry, plan.Settings.Message));
        scene.StartScene();
    }
    scene.SetOutput(monitor.get());
    monitors_.push_back(std::move(monitor));
    if (monitors_.size() == 1)
        LeadChanged();
    return scene;
}

void SaverRun::Refit(MonitorView& view, const SceneGeometry& geometry)
{
    for (auto& monitor : monitors_) {
        if (monitor->view == &view)
            monitor->scene.Resize(geometry, view.SetTicker(geometry, monitor->scene.Message()));
    }
}

void SaverRun::Leave(MonitorView& view)
{
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
        if (monitors_[i]->view == &view) {
            Drop(i);
            return;
        }
    }
}

FishScene* SaverRun::LeadScene()
{
    return monitors_.empty() ? nullptr : &monitors_.front()->scene;
}

const FishScene* SaverRun::LeadScene() const
{
    return monitors_.empty() ? nullptr : &monitors_.front()->scene;
}

std::size_t SaverRun::OtherCount() const
{
    return monitors_.empty() ? 0 : monitors_.size() - 1;
}

const FishScene& SaverRun::OtherScene(std::size_t i) const
{
    return monitors_[i + 1]->scene;
}

MonitorView& SaverRun::OtherView(std::size_t i) const
{
    return *monitors_[i + 1]->view;
}

bool SaverRun::FrameWanted()
{
    // Frames are composed while any monitor can show them.
    if (system_.ScreensLit()) {
        for (const auto& monitor : monitors_) {
            if (monitor->view && monitor->view->FrameWanted())
                return true;
        }
    }
    dark_ = true;
    return false;
}

bool SaverRun::AwaitPresented()
{
    // The other monitors' pictures are written only once their screens have read the last ones;
    // one whose view is gone is left out from now on.
    for (std::size_t i = 1; i < monitors_.size();) {
        if (monitors_[i]->owned && !monitors_[i]->view->AwaitPresented()) {
            Drop(i);
            continue;
        }
        ++i;
    }
    return monitors_.front()->view->AwaitPresented();
}

void SaverRun::Present()
{
    monitors_.front()->view->Present();
    // The other monitors' frames, drawn after the lead's at its pace and sent the same way;
    // after a dark spell whole, as the driver draws the lead's.
    const FramePacer::Pace& pace = driver_.Pace();
    for (std::size_t i = 1; i < monitors_.size(); ++i) {
        if (dark_)
            monitors_[i]->scene.DrawBackground();
        for (std::int32_t step = 0; step < pace.steps; ++step)
            monitors_[i]->scene.Advance();
        monitors_[i]->scene.Compose(pace.between);
        monitors_[i]->view->Present();
    }
    dark_ = false;
}

std::optional<std::chrono::steady_clock::time_point> SaverRun::LastShown()
{
    // The lead's screen paces the frames.
    return monitors_.empty() ? std::nullopt : monitors_.front()->view->LastShown();
}

bool SaverRun::RestAndLook(std::chrono::milliseconds pause)
{
    switch (windows_->Rest(pause)) {
    case SaverNews::None:
        break;
    case SaverNews::Ended:
        ended_ = true;
        break;
    case SaverNews::Failed:
        failed_ = true;
        ended_ = true;
        break;
    }
    if (rule_.Ended())
        ended_ = true;
    for (std::size_t i = 1; i < monitors_.size();) {
        if (monitors_[i]->owned && !monitors_[i]->view->LookAtNews()) {
            Drop(i);
            continue;
        }
        ++i;
    }
    if (!monitors_.empty() && monitors_.front()->owned && !monitors_.front()->view->LookAtNews())
        ended_ = true;
    return !ended_;
}

}
