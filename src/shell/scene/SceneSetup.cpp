#include "shell/scene/SceneSetup.h"

#include "core/scene/Random.h"
#include "shell/scene/SceneImage.h"

#include <optional>

namespace fish {

void ReadSettingsAndSeed(std::optional<std::uint32_t> seed)
{
    ReadSettings(Parameters);
    if (seed)
        SeedRandomWith(*seed);
    else
        SeedRandom();
}

void PrepareSceneFromSettings(FishScene& scene, TickerPainter& ticker, const Parametertype& settings,
                              std::int32_t screenWidth, std::int32_t screenHeight)
{
    ticker.SetMessage(settings.Message);
    std::optional<Bitmap> custom;
    if (!settings.CustomPicture.empty())
        custom = LoadCustomPicture(settings.CustomPicture);
    scene.PrepareScene(settings, screenWidth, screenHeight, std::move(custom),
                       ticker.MessageWidth(settings.Message));
}

}
