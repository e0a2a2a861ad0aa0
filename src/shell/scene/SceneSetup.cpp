#include "shell/scene/SceneSetup.h"

#include "shell/scene/SceneImage.h"

#include <optional>

namespace fish {

Parametertype ReadSettingsAndSeed(FishScene& scene, std::optional<std::uint32_t> seed)
{
    Parametertype settings;
    ReadSettings(settings);
    if (seed)
        scene.Random().SeedRandomWith(*seed);
    else
        scene.Random().SeedRandom();
    return settings;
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
