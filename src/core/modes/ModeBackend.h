// SPDX-License-Identifier: MIT
#pragma once

// The few things the display-mode switch needs from the platform: a numbered list of the primary
// display's modes, the mode in force, and a dynamic switch. Each platform implements it (XRandR on
// Linux); tests implement it over a plain list of modes.

#include <cstdint>
#include <optional>

namespace fish {

// A display mode as the saver keeps it: size and refresh rate, without the colour depth.
struct Displaymodetype {
    std::int32_t Width = 0;     // pixels
    std::int32_t Height = 0;    // pixels
    std::int32_t Frequency = 0; // vertical refresh in hertz
    bool operator==(const Displaymodetype&) const = default;
};

// One mode of the primary display as the platform lists it. Sizes and rates are unsigned, as the
// platform reports them; a rate of 0 means the platform does not know it.
struct ModeDescription {
    std::uint32_t Width = 0;      // pixels
    std::uint32_t Height = 0;     // pixels
    std::uint32_t BitsPerPel = 0; // colour depth
    std::uint32_t Frequency = 0;  // vertical refresh in hertz
    bool operator==(const ModeDescription&) const = default;
};

// Which fields of a mode request the platform is to change; the others stay as they are.
namespace ModeField {
inline constexpr std::uint32_t BitsPerPel = 0x00040000;
inline constexpr std::uint32_t PelsWidth = 0x00080000;
inline constexpr std::uint32_t PelsHeight = 0x00100000;
inline constexpr std::uint32_t DisplayFrequency = 0x00400000;
}

// A request to switch the display: a full mode description of which only the fields named in
// Fields are to be applied.
struct ModeRequest {
    std::uint32_t Fields = 0;
    ModeDescription Mode;
};

class ModeBackend {
public:
    virtual ~ModeBackend() = default;

    // The description of mode number `number` of the primary display, or none when no mode has
    // that number. Numbers run from 0 without gaps.
    virtual std::optional<ModeDescription> DescribeMode(std::uint32_t number) = 0;

    // Width, height and refresh rate of the mode in force.
    virtual Displaymodetype CurrentMode() = 0;

    // Switches the primary display at once, without storing the mode anywhere; true when the
    // platform reports the switch done.
    virtual bool ChangeMode(const ModeRequest& request) = 0;
};

}
