// SPDX-License-Identifier: MIT
#include "qt/saver/SaverOpening.h"

#include "core/saver/StartPlan.h"
#include "qt/drawing/SceneSetup.h"
#include "qt/saver/SaverScreen.h"

namespace fish {

SaverStart StartOnScreen(const Parametertype& parameters, SaverScreen& screen)
{
    SaverStart start;
    const StartPlan plan =
        PlanStart(parameters.SwitchDisplayMode,
                  parameters.SwitchDisplayMode && screen.SwitchWouldHideMonitors(),
                  [&screen] { return screen.HighestRefreshRate(kSaverWidth, kSaverHeight); });
    if (plan.Action == StartAction::NoModeBox) {
        start.NoMode = true;
        return start;
    }
    // A refused switch is not reported: the scene is then built for the screen as it is.
    if (plan.Action == StartAction::Switch)
        screen.SwitchTo(kSaverWidth, kSaverHeight, plan.Frequency);

    // The window covers the primary monitor (the whole screen when there is one); every other
    // monitor gets a scene of its own.
    start.Areas = screen.Monitors();
    start.Primary = PrimaryArea(start.Areas, screen.ScreenWidth(), screen.ScreenHeight());
    return start;
}

void PrepareOpeningScene(SaverOpening& opening)
{
    // At 800 x 600 the scene is drawn as it was made; a screen of any other size (the mode kept,
    // or a refused switch) shows the same motion fitted to it, one scale both ways. The message's
    // width in the ticker's font is measured once Qt runs.
    const ScreenArea& primary = opening.Start.Primary;
    opening.Scene.SetQuickStart(true);
    opening.Scene.PrepareScene(opening.Parameters, FitScene(primary.Width, primary.Height),
                               CustomPictureOf(opening.Parameters));
    opening.Scene.StartScene();
}

}
