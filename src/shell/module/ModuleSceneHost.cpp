/*
 * Passes a scene's sounds, changed areas and ticker on to the player and the scaled frame, marking
 * what the next present must redraw.
 */
#include "shell/module/ModuleSceneHost.h"

#include "core/scene/FishScene.h"

namespace fish {

ModuleSceneHost::ModuleSceneHost(ScaledFrame& frame, const TickerPainter& ticker,
                                 std::int32_t sceneHeight, SoundPlayer* sound)
    : frame_(frame), ticker_(ticker), sceneHeight_(sceneHeight), sound_(sound)
{
}

void ModuleSceneHost::PlaySound(std::string_view name)
{
    if (sound_)
        sound_->Play(name);
}

void ModuleSceneHost::ShowScene(const Bitmap& scene, std::span<const Rect> changed)
{
    // The scene's rows are scaled straight from the scene's own buffer: nothing is copied here.
    frame_.ReadRowsFrom(scene, 0);
    // Clipped to the scene, so an area reaching past its edge marks nothing of the ticker strip
    // below.
    for (const Rect& area : changed)
        frame_.MarkChanged(Intersect(area, scene.Bounds()));
}

void ModuleSceneHost::ShowTicker(std::int32_t tickerX)
{
    ticker_.PaintInto(frame_.Frame(), sceneHeight_, tickerX);
    frame_.MarkChanged({0, sceneHeight_, frame_.Frame().Width(), kTickerStripHeight});
}

}
