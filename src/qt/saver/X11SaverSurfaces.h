// SPDX-License-Identifier: MIT
#pragma once

// The saver's surfaces on X11: frames into the saver's window through a connection of its own
// and the window painter (shared memory when the server allows it, with the wait for the
// server's completion word), and a cover window for each other monitor, each with a connection
// of its own so that its window's news are its own. The first picture goes into a still window
// of its own, through the socket.

#include "qt/saver/SaverSurfaces.h"

namespace fish {

class X11SaverSurfaces final : public SaverSurfaces {
public:
    std::unique_ptr<FirstPicture> ShowFirstPicture(const ScreenArea& area,
                                                   const FishScene& scene) override;
    std::unique_ptr<WindowPresenter> ForWindow(std::uintptr_t window, std::int32_t width,
                                               std::int32_t height) override;
    std::unique_ptr<MonitorSurface> CoverMonitor(const ScreenArea& area, FishScene& scene,
                                                 const TickerPainter& ticker) override;
};

}
