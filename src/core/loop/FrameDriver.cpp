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
        // again), the first frame puts all of the scene, at once.
        dark_ = false;
        scene_->DrawBackground();
    }
    try {
        scene_->DrawFrame();
        ++framesDrawn_;
        presenter_.Present();
    } catch (const std::exception& error) {
        ReportError(std::string("a frame failed (") + error.what() + "); ending the saver");
        ended_ = true;
        failed_ = true;
        return false;
    }
    if (!rest_.RestAndLook(kFramePause))
        ended_ = true;
    return !ended_;
}

void FrameDriver::Run()
{
    while (Step()) {
    }
}

}
