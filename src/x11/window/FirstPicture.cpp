// SPDX-License-Identifier: MIT
#include "x11/window/FirstPicture.h"

#include <algorithm>

namespace fish::x11 {

// Sketches and sends the scene top to bottom through one reused band, so the buffer never exceeds
// 64 rows however tall the scene is.
void ShowFirstPicture(WindowPainter& painter, const FishScene& scene, WindowSize size)
{
    constexpr std::int32_t kBandRows = 64;
    const std::int32_t rows = scene.WindowSceneHeight();
    Bitmap band(size.width, std::min(kBandRows, rows));
    for (std::int32_t top = 0; top < rows; top += band.Height()) {
        scene.SketchRows(band, top);
        // The last band may be cut short: 150 rows go as 64, 64 and 22.
        const PixelView view{band.Pixels(), band.Width(), std::min(band.Height(), rows - top),
                             band.Width()};
        painter.PutThroughSocket(view, 0, top);
    }
    painter.FinishFrame();
}

}
