// SPDX-License-Identifier: MIT
#pragma once

// The saver's start up to its first picture, none of which needs Qt or the saver's window, so
// that the screen shows the scene while Qt is still starting: the display mode decided and
// switched, the monitors as they then are, and the scene for the primary monitor prepared
// quickly (its art for the size is made when the first frame comes, see FishScene::SetQuickStart)
// with its sprites at their start places. The saver window (TFishSaver) goes on from there.

#include "core/saver/MonitorPlan.h"
#include "core/scene/FishScene.h"
#include "core/settings/Settings.h"
#include "qt/saver/SaverSurfaces.h"

#include <memory>
#include <vector>

namespace fish {

class SaverScreen;

// The display as the run found and left it.
struct SaverStart {
    // The display has no 800 x 600 mode: nothing was switched, and the run shows the message and
    // ends.
    bool NoMode = false;
    std::vector<ScreenArea> Areas; // every monitor told apart, after the switch
    ScreenArea Primary;            // the area the saver's window covers
};

// Plans the start from the settings and switches the display when the plan says so.
SaverStart StartOnScreen(const Parametertype& parameters, SaverScreen& screen);

struct SaverOpening {
    Parametertype Parameters; // the run's settings
    SaverStart Start;
    FishScene Scene; // its generator seeded before PrepareOpeningScene
    // The scene's sketch on the screen, until the saver's window shows over it.
    std::unique_ptr<FirstPicture> Sketch;
};

// Prepares the scene for the primary monitor quickly and puts its sprites at their start places.
// A user's picture is read through Qt: a QGuiApplication must exist then.
void PrepareOpeningScene(SaverOpening& opening);

}
