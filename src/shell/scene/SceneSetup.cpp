/*
 * Reads the settings, seeds the random numbers and prepares the scene from both the settings and
 * the screen size. A settings file or picture that cannot be used is reported on stderr, and the
 * start goes on.
 */
#include "shell/scene/SceneSetup.h"

#include "core/scene/Random.h"
#include "shell/scene/SceneImage.h"

#include <cstdio>
#include <optional>

namespace fish {

void ReadSettingsWithReport(Parametertype& into)
{
    const std::string problem = ReadSettings(into);
    if (!problem.empty())
        std::fprintf(stderr, "fishsaver: the settings file %s; using the defaults\n", problem.c_str());
}

void ReadSettingsAndSeed(std::optional<std::uint32_t> seed)
{
    ReadSettingsWithReport(Parameters);
    // Tests whether a seed was given, not its value, so 0 counts as a seed.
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
    {
        std::string problem;
        custom = LoadCustomPicture(settings.CustomPicture, &problem);
        if (!custom)
            std::fprintf(stderr, "fishsaver: the custom picture %s; showing background 1\n",
                         problem.c_str());
    }
    // custom is empty here both when no picture is set and when loading failed.
    scene.PrepareScene(settings, screenWidth, screenHeight, std::move(custom),
                       ticker.MessageWidth(settings.Message));
}

}
