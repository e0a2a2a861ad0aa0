// SPDX-License-Identifier: MIT
#pragma once

// How the scene is fitted into a window of any size.
//
// The scene's motion is counted in design pixels: it was made for a screen 600 pixels high, and
// every position, wrap and random draw is worked out on that scale. A window of another size
// shows the same motion, drawn finer or coarser: one scale factor for both directions (never two,
// so nothing is stretched), and the scene as wide as the window's shape asks. A sprite at design
// position x is drawn at x times the scale, from art prepared at exactly that scale.
//
// The rule (FitScene):
//   - the scene is 600 design pixels high and as wide as the window's shape gives:
//     width = window width x 600 / window height, rounded (1067 for 16:9, 1382 for 21:9, 338 for
//     a 1080 x 1920 portrait screen); scale = window height / 600;
//   - a window narrower than kMinSceneWidth : 600 (a tall strip, a phone-shaped portrait) keeps
//     the scene kMinSceneWidth wide instead and lets its height follow the shape:
//     scale = window width / kMinSceneWidth, height = window height / scale, rounded;
//   - small windows (a 320 x 240 preview pane) follow the same rule: the whole scene, shrunk.
// So the scene always fills the whole window with no bars and no cut, is never narrower than
// kMinSceneWidth nor lower than 600, and the motion's arithmetic (which needs at least 151 x 223)
// always has room.

#include <cstdint>

namespace fish {

inline constexpr std::int32_t kDesignHeight = 600;
inline constexpr std::int32_t kMinSceneWidth = 320;
// No window system makes windows larger than this on a side (X11: 32767).
inline constexpr std::int32_t kMaxWindowSide = 65535;

struct SceneGeometry {
    std::int32_t Width = 800;       // the scene in design pixels: where the motion wraps
    std::int32_t Height = 600;      // (the ticker strip, when there is one, included)
    std::int32_t WindowWidth = 800; // the window in its own pixels
    std::int32_t WindowHeight = 600;
    // The scale, window pixels per design pixel: ScaleNum / ScaleDen, kept as a fraction so that
    // positions are worked out exactly.
    std::int32_t ScaleNum = 1;
    std::int32_t ScaleDen = 1;

    // A window whose pixels are design pixels: the scene drawn as it was made.
    static SceneGeometry Unscaled(std::int32_t width, std::int32_t height);

    bool Unit() const { return ScaleNum == ScaleDen; }
    double Scale() const { return double(ScaleNum) / double(ScaleDen); }

    // A design position or length in window pixels: v x scale, rounded to the nearest (halves
    // away from minus infinity), exact for any 32-bit v.
    std::int32_t ToWindow(std::int32_t v) const;
    // Where a design position `to`, reached by a step of `motion`, stands `between` (0 to 1) of
    // the way through that step, in window pixels: to - (1 - between) x motion, scaled and
    // rounded as ToWindow, and exactly ToWindow(to) at 1. For a frame drawn between two steps.
    std::int32_t ToWindowBetween(std::int32_t to, std::int32_t motion, double between) const;
    // A design length that must show: at least one window pixel when it is at least one design
    // pixel.
    std::int32_t LengthToWindow(std::int32_t v) const;
    // A window length in design pixels, rounded up: what covers at least that many pixels.
    std::int32_t ToDesignCeil(std::int32_t v) const;

    bool operator==(const SceneGeometry&) const = default;
};

// The scene for a window of this size (each side taken as 1 to kMaxWindowSide), by the rule above.
SceneGeometry FitScene(std::int32_t windowWidth, std::int32_t windowHeight);

}
