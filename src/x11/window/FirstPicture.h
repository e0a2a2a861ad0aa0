// SPDX-License-Identifier: MIT
#pragma once

// The first picture of a scene in a window: the scene sketched (FishScene::SketchRows) from
// quickly scaled art, a band of rows at a time through the X socket. The window's shared memory
// is written first by the first frame, once the art is ready: fresh memory costs more to write
// than the pixels cost to send.

#include "core/scene/FishScene.h"
#include "x11/window/WindowPainter.h"

namespace fish::x11 {

// Sends the sketch of `scene` (prepared for a window of `size`) to the painter's window and
// flushes the requests.
void ShowFirstPicture(WindowPainter& painter, const FishScene& scene, WindowSize size);

}
