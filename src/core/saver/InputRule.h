// SPDX-License-Identifier: MIT
#pragma once

// The input that ends a saver run, the same for every platform. Each platform turns its system's
// events into SaverInput and hands them to the run's InputRule:
//   - a key pressed (the system key that only opens menus does not count), a touch;
//   - the pointer more than kPointerSlack pixels away from where it was when the saver appeared,
//     along either axis (both tests strict: 5 pixels right and 5 down leave the saver running),
//     or moved onto another of the saver's surfaces where positions are the surface's own;
//   - the saver losing activation to another window or program.
// Mouse clicks without movement and everything else let it run. Once a run has seen such input
// it ends; nothing takes that back. A run handed over to a locker (Hold) is ended by no input at
// all from then on: the locker takes the keyboard and the pointer, and the saver keeps the screen
// covered until it is told to end some other way.
//
// Where the pointer was when the saver appeared is a position it really had. X11 and Windows
// say where it is when the saver shows (InputRule's start). A Wayland client cannot ask: it hears
// of the pointer only when the compositor sends it onto a surface (PointerEnter) and moves it
// there (PointerMove). An enter is the compositor's word, not a move the user made, and is not
// always a place the pointer had (GNOME sends one part-way through a window's opening animation,
// in the animated surface's coordinates). So without a start an enter is only a candidate: the
// first move confirms it when it lies within the slack of it, and otherwise is itself the start.
// An enter never ends a run; a move onto another surface does.

#include <cstdint>
#include <optional>

namespace fish {

// How far the pointer may stray, per axis, before the saver ends.
inline constexpr std::int32_t kPointerSlack = 5;

struct ScreenPoint {
    std::int64_t X = 0; // screen pixels; wide enough for any platform's coordinates
    std::int64_t Y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

enum class InputKind {
    PointerMove,  // the pointer is now at At
    PointerEnter, // the pointer came onto one of the saver's surfaces, at At
    KeyPress,     // a key went down
    Touch,        // a finger touched the screen
    Deactivation, // the saver lost activation
    Other,        // clicks, the system key, window news: no effect
};

struct SaverInput {
    InputKind Kind = InputKind::Other;
    ScreenPoint At; // for the pointer: where it is, in pixels of Surface
    // Whose pixels At counts in: 0 for the screen's (X11, Windows); otherwise one of the saver's
    // surfaces (a Wayland output's), which are told apart but not placed on one plane.
    std::uint32_t Surface = 0;
};

// Whether the pointer at `at` has strayed from `start` by more than the slack.
bool PointerStrayed(ScreenPoint start, ScreenPoint at);

// Whether this input ends a run whose pointer was at `start` (screen pixels) when it appeared.
bool EndsRun(const SaverInput& input, ScreenPoint start);

// One run's rule: where its pointer started, and whether it has ended.
class InputRule {
public:
    // Where the pointer is as the saver appears, in screen pixels; none where the platform cannot
    // say (the first position it really has is taken then, as above).
    void Start(std::optional<ScreenPoint> pointer);

    // Takes one input; true when it ends the run (and from then on Ended()).
    bool Take(const SaverInput& input);

    bool Ended() const { return ended_; }

    // From now on no input ends the run (a locker has taken over); a run already ended stays so.
    void Hold() { held_ = true; }
    bool Held() const { return held_; }

    // Where the pointer started, once known, and on which surface.
    std::optional<ScreenPoint> StartPoint() const;

private:
    struct Place {
        std::uint32_t surface = 0;
        ScreenPoint at;
    };
    std::optional<Place> start_;
    std::optional<Place> entered_; // an enter not yet confirmed by a move
    bool ended_ = false;
    bool held_ = false;
};

}
