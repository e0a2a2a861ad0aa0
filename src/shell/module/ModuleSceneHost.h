#pragma once

// Where the scene's frames go when the program runs inside a screen-saver host's window: to a
// ScaledFrame that reads the scene's rows from the scene's own buffer and the ticker strip's from
// its frame, with the changed areas marked, for the module's loop to scale and put into the
// window. The scene buffer must keep its size while frames are shown (the scene allocates
// nothing per frame).

#include "core/scene/SceneHost.h"
#include "shell/bridge/TickerPainter.h"
#include "shell/sound/SoundPlayer.h"
#include "core/picture/ScaledFrame.h"

namespace fish {

class ModuleSceneHost final : public SceneHost {
public:
    // sceneHeight: the scene's height in the frame; the ticker strip lies below it. sound may be
    // null: the module is silent.
    ModuleSceneHost(ScaledFrame& frame, const TickerPainter& ticker, std::int32_t sceneHeight,
                    SoundPlayer* sound = nullptr);

    void PlaySound(std::string_view name) override;
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override;
    void ShowTicker(std::int32_t tickerX) override;

private:
    ScaledFrame& frame_;
    const TickerPainter& ticker_;
    std::int32_t sceneHeight_;
    SoundPlayer* sound_;
};

}
