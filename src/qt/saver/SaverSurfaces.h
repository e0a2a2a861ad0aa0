// SPDX-License-Identifier: MIT
#pragma once

// Where the saver's frames go on a window system, apart from Qt: the window system's own way
// into the saver's window, and a window over each other monitor. The saver window and its scenes
// are the same everywhere; a window system implements these (on X11: X11SaverSurfaces) and the
// saver road hands them in.
//
//   WindowPresenter  frames straight into the saver's window. Its FramePresenter side is the
//                    frame driver's: AwaitPresented waits until the screen has read the last
//                    frame's pixels and is false once the window cannot be drawn this way any
//                    more (the saver then paints through Qt); Present sends this frame's puts;
//                    FrameWanted is false while nothing of the window can be seen (covered whole
//                    by another window, or unmapped), as LookAtNews last found.
//   MonitorSurface   another monitor's window, showing a scene through its SceneOutput. Its
//                    AwaitPresented is false once the window is gone; LookAtNews handles the
//                    window's news (uncovered: the whole frame goes out again) and is false once
//                    it is gone; FrameWanted as the presenter's.
// Both tell where their window's news come (NewsFd, NewsWaiting), so that a rest while nothing
// is drawn wakes as soon as a window shows again.
//   FirstPicture     the scene's still sketch over the primary monitor, shown before the saver's
//                    window exists (Qt takes a while to start); it goes when destroyed, once the
//                    window shows over it.

#include "core/loop/FrameDriver.h"
#include "core/picture/Rect.h"
#include "core/saver/MonitorPlan.h"
#include "core/scene/SceneOutput.h"

#include <cstdint>
#include <memory>
#include <span>

namespace fish {

class Bitmap;
class FishScene;
class TickerPainter;

class WindowPresenter : public FramePresenter {
public:
    // Memory the screen reads, to compose the scene in: rows of exactly `width` words, at least
    // `rows` of them; null when there is none such (the scene then keeps memory of its own).
    // Valid until the presenter is destroyed.
    virtual std::uint32_t* SceneMemory(std::int32_t width, std::int32_t rows) = 0;

    // Puts the changed areas of the scene (composed in SceneMemory or in memory of its own) at
    // the same place in the window.
    virtual void PutScene(const Bitmap& scene, std::span<const Rect> changed) = 0;

    // Puts the rows of 32-bit pixels (the ticker strip) at the window's left edge, row y.
    virtual void PutRows(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                         std::int32_t stride, std::int32_t y) = 0;

    // Takes the window's news since the last look: whether any of it can be seen. (Its other
    // news, an exposure say, come to Qt as well.)
    virtual void LookAtNews() {}
    // A descriptor that becomes readable when the window's news come (-1: none), and whether
    // some have come already that the descriptor will not tell of.
    virtual int NewsFd() { return -1; }
    virtual bool NewsWaiting() { return false; }
};

class MonitorSurface : public FramePresenter {
public:
    // Where the monitor's scene shows its frames.
    virtual SceneOutput& Output() = 0;
    virtual bool LookAtNews() = 0;
    // As WindowPresenter's.
    virtual int NewsFd() { return -1; }
    virtual bool NewsWaiting() { return false; }
};

class FirstPicture {
public:
    virtual ~FirstPicture() = default;
    // Whether the saver's window (its native id) is on the screen now, over this picture.
    virtual bool CoveredBy(std::uintptr_t window) = 0;
};

class SaverSurfaces {
public:
    virtual ~SaverSurfaces() = default;

    // Shows the scene's sketch (FishScene::SketchRows) over the area, or null when that cannot
    // be done (the first picture is then the window's first frame).
    virtual std::unique_ptr<FirstPicture> ShowFirstPicture(const ScreenArea& area,
                                                           const FishScene& scene) = 0;

    // A presenter for the saver's window (its native id, width x height), or null when frames
    // cannot go straight to it: they then go through Qt's repaint.
    virtual std::unique_ptr<WindowPresenter> ForWindow(std::uintptr_t window, std::int32_t width,
                                                       std::int32_t height) = 0;

    // Covers the monitor's area with a window of its own showing `scene` (prepared for the
    // area's size, with `ticker` for its message), or null when that cannot be done. The scene
    // must not be resized or freed before the surface is destroyed.
    virtual std::unique_ptr<MonitorSurface> CoverMonitor(const ScreenArea& area, FishScene& scene,
                                                         const TickerPainter& ticker) = 0;
};

}
