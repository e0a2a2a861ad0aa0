// SPDX-License-Identifier: MIT
// The headless render: frames of the scene written as PNG files, with no display.
//
// It reads the same settings file as the saver, so the pictures show the user's own speed,
// extras, background, custom picture and message strip. The picture is 800 x 600, as the saver
// makes the screen, or the size --size asks for, fitted as a window of that size would be (see
// core/scene/SceneGeometry.h). --seed replaces the clock seed, so a render can be repeated exactly.

#include "core/report/Report.h"
#include "core/scene/FishScene.h"
#include "core/settings/Settings.h"
#include "qt/drawing/SceneImage.h"
#include "qt/drawing/SceneSetup.h"
#include "qt/drawing/TickerPainter.h"
#include "qt/app/Roads.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace fish {

namespace {

// Collects what the scene shows into one picture of the whole screen.
class FrameCollector final : public SceneOutput {
public:
    // sceneHeight: the rows the scene takes; the ticker strip lies below.
    FrameCollector(const TickerPainter& ticker, std::int32_t width, std::int32_t height,
                   std::int32_t sceneHeight)
        : ticker_(ticker)
        , sceneHeight_(sceneHeight)
        , frame_(width, height, QImage::Format_RGB32)
    {
        frame_.fill(TickerPainter::StripColour());
    }

    void PlaySound(std::string_view) override {}

    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override
    {
        const QImage source = WrapBitmap(scene);
        QPainter painter(&frame_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Rect& r : changed)
            painter.drawImage(QPoint(r.X, r.Y), source, QRect(r.X, r.Y, r.W, r.H));
    }

    void ShowTicker(std::int32_t tickerX) override
    {
        ticker_.PaintInto(frame_, sceneHeight_, tickerX);
    }

    const QImage& Frame() const { return frame_; }

private:
    const TickerPainter& ticker_;
    std::int32_t sceneHeight_;
    QImage frame_;
};

std::string FrameName(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", number);
    return name;
}

}

int RunHeadlessRender(const LaunchRequest& request, int& argc, char** argv)
{
    // No display is needed or used, whatever DISPLAY says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const std::filesystem::path folder(request.renderDir);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        ReportError("cannot make the folder " + folder.string() + ": " +
                    (error ? error.message() : std::string("a file of that name is in the way")));
        return 1;
    }

    FishScene scene;
    Parametertype settings = ReadSettingsAndSeed(scene, request.seed);
    ApplySettingOverrides(request.settings, settings); // for this run only: the file stays
    TickerPainter ticker;
    const SceneGeometry geometry = FitScene(request.renderWidth, request.renderHeight);
    PrepareSceneFromSettings(scene, ticker, settings, geometry);
    FrameCollector collector(ticker, geometry.WindowWidth, geometry.WindowHeight,
                             scene.WindowSceneHeight());
    scene.SetOutput(&collector);
    scene.StartScene();

    for (int number = 1; number <= request.renderFrames; ++number) {
        scene.DrawFrame();
        const std::filesystem::path file = folder / FrameName(number);
        QImageWriter writer(QString::fromStdString(file.string()), "png");
        // A middle compression level: files as small as the default's, in a third of the time.
        writer.setQuality(50);
        if (!writer.write(collector.Frame())) {
            ReportError("cannot write " + file.string() + ": " +
                        writer.errorString().toLocal8Bit().toStdString());
            return 1;
        }
    }
    ReportNote("wrote " + std::to_string(request.renderFrames) + " frames to " + folder.string());
    return 0;
}

}
