// SPDX-License-Identifier: MIT
#pragma once

// Settings that show all the scene has: the bubbles with their sound, the submarine, the diver,
// a backdrop picked at random (3) and a message, at the given speed.

#include "core/settings/Settings.h"

#include <cstdint>
#include <string>

namespace fish::test {

inline Parametertype EverythingShown(std::uint8_t speed, const std::string& message)
{
    Parametertype p;
    p.Speed = speed;
    p.EnableSound = p.ShowBubbles = p.ShowSubmarine = p.ShowDiver = true;
    p.Background = 3;
    p.Message = message;
    return p;
}

}
