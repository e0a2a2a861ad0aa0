// SPDX-License-Identifier: MIT
#pragma once

// The program's sound: wave resources of its own module played with PlaySoundA. A request
// returns at once, the wave plays in the background, and a new request cuts off the one still
// playing. Results are not examined: without a sound device nothing else changes.

namespace fish::win32 {

// Starts the wave resource `name` ("BUBBLES"). A name the program carries no wave for plays
// nothing: the system's default sound is not put in its place.
void PlayWave(const char* name);

// Stops the wave that plays.
void StopWave();

}
