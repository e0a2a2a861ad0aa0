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
    if (!presenter_.AwaitPresented()) {
        ended_ = true;
        return false;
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
