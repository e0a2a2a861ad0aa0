// SPDX-License-Identifier: MIT
#include "core/modes/ModeChoice.h"

namespace fish {

namespace {

// Sizes are compared as whole numbers, so a negative size never equals a huge unsigned one.
bool SameSize(const ModeDescription& mode, std::int32_t width, std::int32_t height)
{
    return static_cast<std::int64_t>(mode.Width) == width &&
           static_cast<std::int64_t>(mode.Height) == height;
}

}

std::optional<std::uint32_t> HighestRefreshRate(ModeBackend& display, std::int32_t Width,
                                                std::int32_t Height)
{
    std::optional<std::uint32_t> highest;
    for (std::uint32_t number = 0;; ++number) {
        const std::optional<ModeDescription> mode = display.DescribeMode(number);
        if (!mode)
            break;
        if (SameSize(*mode, Width, Height) && (!highest || mode->Frequency > *highest))
            highest = mode->Frequency;
    }
    return highest;
}

bool SetDisplayMode(ModeBackend& display, std::int32_t Width, std::int32_t Height,
                    std::int32_t Frequency, Displaymodetype& SavedMode)
{
    // Mode 0 serves only as a complete request; the field mask decides what the request changes,
    // so the colour depth it carries is never applied.
    const std::optional<ModeDescription> first = display.DescribeMode(0);
    ModeRequest request;
    if (first)
        request.Mode = *first;
    request.Fields = ModeField::PelsWidth | ModeField::PelsHeight | ModeField::DisplayFrequency;

    // The mode in force is recorded at every call, before the switch, whether or not it succeeds.
    SavedMode = display.CurrentMode();

    if (!first)
        return false;

    request.Mode.Width = static_cast<std::uint32_t>(Width);
    request.Mode.Height = static_cast<std::uint32_t>(Height);
    request.Mode.Frequency = static_cast<std::uint32_t>(Frequency);
    return display.ChangeMode(request);
}

}
