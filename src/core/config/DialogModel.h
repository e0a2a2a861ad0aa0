// SPDX-License-Identifier: MIT
#pragma once

// What the settings dialog holds and does, apart from how a platform draws it: the values of its
// controls, how they are read from the settings file and written back, and which background
// thumbnail the preview shows. Each platform's dialog is a view of it.
//
// Load, with the file's quirks as the dialog always read them:
//   - "Speed" (default 2) is clamped to the track bar's 1 .. 10;
//   - the sound key is looked up spelled "Enable sound"; keys match without regard to case, so it
//     finds the entry the writer spells "Enable Sound"; the three "Show" keys and the sound key
//     default to true;
//   - "Background" (default 0) is clamped to -1 (none selected) .. 3 ("Random"); selecting it
//     draws the thumbnail at once, as a click would (unless it is -1, the starting selection),
//     and the load ends by drawing it again: with a stored 3 the generator is drawn from twice;
//   - "Message" and "Custom picture" are read as text, default empty.
// Save writes, in this order, "Speed", "Enable Sound", "Show bubbles", "Show submarine",
// "Show diver", "Background", "Message", "Custom picture", unchanged and unchecked; a refused
// write throws EIniFileException and leaves the entries before it written.
//
// The thumbnail: the selection 0, 1 or 2 shows that thumbnail; "Random" shows the first or the
// second, drawn from the dialog's own generator, which is never seeded (every dialog shows the
// same sequence from state 0), never the third; no selection shows none (-1: a white preview).

#include "core/scene/Random.h"

#include <cstdint>
#include <string>

namespace fish {

inline constexpr std::int32_t kNoBackground = -1;
inline constexpr std::int32_t kRandomBackground = 3;

// The values the dialog's controls hold.
struct DialogValues {
    std::int32_t Speed = 1; // the track bar's position, 1 .. 10 (it starts at 1)
    bool EnableSound = false;
    bool ShowBubbles = false;
    bool ShowSubmarine = false;
    bool ShowDiver = false;
    std::int32_t Background = kNoBackground; // the selection, -1 .. 3
    std::string Message;
    std::string CustomPicture;
    bool operator==(const DialogValues&) const = default;
};

class DialogModel {
public:
    // Fills the values from the settings file at `path` (see above). A file that cannot be read
    // reads as the defaults.
    void Load(const std::string& path);

    // Writes the values to the settings file at `path`; throws EIniFileException when refused.
    void Save(const std::string& path) const;

    // The user selects a background (or the load does): the selection, clamped to -1 .. 3, is
    // taken and the thumbnail drawn anew when it changed. False when it was already selected:
    // nothing changes and nothing is drawn.
    bool SelectBackground(std::int32_t index);

    // Draws the thumbnail of the selection anew ("Random" takes a number from the generator).
    void DrawThumbnail();

    // The thumbnail the preview shows: 0, 1 or 2, or -1 for none.
    std::int32_t Thumbnail() const { return thumbnail_; }

    const RandomGenerator& Random() const { return random_; }

    DialogValues Values;

private:
    RandomGenerator random_;
    std::int32_t thumbnail_ = kNoBackground;
};

}
