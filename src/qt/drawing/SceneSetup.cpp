// SPDX-License-Identifier: MIT
#include "qt/drawing/SceneSetup.h"

#include "core/report/Report.h"
#include "qt/drawing/SceneImage.h"

#include <optional>

namespace fish {

// Carries the user's settings into a scene and its ticker, at the start and when the size changes.
// ReadSettingsAndSeed yields the record that PrepareSceneFromSettings hands on, together with the
// custom picture. Failed reads are reported and replaced by a fallback, so callers get no error to
// handle.
void ReadSettingsWithReport(Parametertype& into)
{
    const Result<void> read = ReadSettings(into);
    if (!read)
        ReportError("the settings file " + read.Error() + "; using the defaults");
}

Parametertype ReadSettingsAndSeed(FishScene& scene, std::optional<std::uint32_t> seed)
{
    Parametertype settings;
    ReadSettingsWithReport(settings);
    if (seed)
        scene.Random().SeedRandomWith(*seed);
    else
        scene.Random().SeedRandom();
    return settings;
}

std::optional<Bitmap> CustomPictureOf(const Parametertype& settings)
{
    if (settings.CustomPicture.empty())
        return std::nullopt;
    Result<Bitmap> loaded = LoadCustomPicture(settings.CustomPicture);
    if (!loaded) {
        ReportError("the custom picture " + loaded.Error() + "; showing background 1");
        return std::nullopt;
    }
    return std::move(*loaded);
}

void PrepareSceneFromSettings(FishScene& scene, TickerPainter& ticker,
                              const Parametertype& settings, const SceneGeometry& geometry)
{
    // The scale comes first: MessageWidth below measures with the font that SetScale sizes for
    // this geometry.
    ticker.SetScale(geometry);
    ticker.SetMessage(settings.Message);
    scene.PrepareScene(settings, geometry, CustomPictureOf(settings),
                       ticker.MessageWidth(settings.Message));
}

void ResizeScene(FishScene& scene, TickerPainter& ticker, const SceneGeometry& geometry)
{
    // SetScale also renders the ticker's stored text again, so the message need not be set anew;
    // only its width is measured again for the scene.
    ticker.SetScale(geometry);
    scene.Resize(geometry, ticker.MessageWidth(scene.Message()));
}
}
