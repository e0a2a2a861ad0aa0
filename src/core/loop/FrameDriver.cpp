// SPDX-License-Identifier: MIT
#include "core/loop/FrameDriver.h"

#include "core/report/Report.h"

#include <exception>
#include <string>

namespace fish {

FrameDriver::FrameDriver(FishScene& scene, FramePresenter& presenter, FrameRest& rest)
    : scene_(&scene)
    , presenter_(presenter)
    , rest_(rest)
{}

FrameDriver::FrameDriver(FramePresenter& presenter, FrameRest& rest)
    : scene_(nullptr)
    , presenter_(presenter)
    , rest_(rest)
{}

bool FrameDriver::Step()
{
    if (ended_)
        return false;
    if (!scene_) {
        if (!rest_.RestAndLook(kFramePause))
            ended_ = true;
        return !ended_;
    }
    if (!presenter_.FrameWanted()) {
        // Nothing can be seen: nothing is composed and the model stands still until the
        // platform's news or the dark rest's end.
        dark_ = true;
        if (!rest_.RestAndLook(kDarkRest))
            ended_ = true;
        return !ended_;
    }
    if (!presenter_.AwaitPresented()) {
        ended_ = true;
        return false;
    }
    if (dark_) {
        // Whatever the screen shows after a dark spell (a window uncovered, a panel switched on
        // again), the first frame puts all of the scene, at once; the model stood still, and
        // goes on from there as at the first frame.
        dark_ = false;
        scene_->DrawBackground();
        pacer_.Restart();
    }
    // A refresh newer than the last frame's is this frame's time: the frames then follow the
    // screen. Otherwise (no such presenter, or the screen showed nothing new) the clock's.
    const auto shown = presenter_.LastShown();
    const bool paced = shown && (!lastShown_ || *shown > *lastShown_);
    if (shown)
        lastShown_ = shown;
    pace_ = pacer_.Frame(paced ? *shown : clock_->Now());
    try {
        for (std::int32_t i = 0; i < pace_.steps; ++i)
            scene_->Advance();
        scene_->Compose(pace_.between);
        ++framesDrawn_;
        presenter_.Present();
    } catch (const std::exception& error) {
        ReportError(std::string("a frame failed (") + error.what() + "); ending the saver");
        ended_ = true;
        failed_ = true;
        return false;
    }
    // Frames at the refresh wait in AwaitPresented; others rest until the next step is due.
    std::chrono::milliseconds pause{0};
    if (!paced)
        pause = std::chrono::ceil<std::chrono::milliseconds>(pacer_.UntilNextStep(clock_->Now()));
    if (!rest_.RestAndLook(pause))
        ended_ = true;
    return !ended_;
}

void FrameDriver::Run()
{
    while (Step()) {
    }
}

}
