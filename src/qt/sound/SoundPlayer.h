// SPDX-License-Identifier: MIT
#pragma once

// Plays the program's one sound without waiting for it.
//
// A new start cuts off a sound still playing, and Stop silences it. Sound is a nicety: with no
// audio device, or one that is busy, the player stays silent and never reports an error, never
// blocks and never shows a message. Only SDL2's audio part is used, no SDL video.

#include <span>
#include <string_view>

namespace fish {

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the embedded sound of that name ("BUBBLES"); a name the program does not carry
    // plays nothing.
    void Play(std::string_view name);

    // Starts a RIFF WAVE held in memory. A wave that cannot be read plays nothing.
    void PlayWave(std::span<const unsigned char> wave);

    void Stop();

    // Whether an audio device was opened, and how many bytes of sound wait to be played.
    bool HasDevice() const { return device_ != 0; }
    unsigned QueuedBytes() const;

private:
    unsigned device_ = 0;
    bool subsystemStarted_ = false;
    int deviceFormat_ = 0;
    int deviceChannels_ = 0;
    int deviceRate_ = 0;
    bool OpenFor(int format, int channels, int rate);
};

}
