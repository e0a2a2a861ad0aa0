// SPDX-License-Identifier: MIT
#pragma once

// Plays the program's one sound without waiting for it.
//
// A new start cuts off a sound still playing, and Stop silences it. Sound is a nicety: with no
// audio device, or one that is busy, the player stays silent and never reports an error, never
// blocks and never shows a message. Only SDL2's audio part is used, no SDL video.
//
// The audio system starts on a thread of its own (loading SDL and connecting to a sound server
// can take a while), so making a player never holds up the first picture; a sound asked for
// before it is ready plays as soon as it is.

#include <condition_variable>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace fish {

struct SdlAudio;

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

    // Whether an audio device was opened, and how many bytes of sound wait to be played (both
    // wait for the audio system's start).
    bool HasDevice() const;
    unsigned QueuedBytes() const;

private:
    // Waits until the starting thread is done; the lock is held from then on.
    std::unique_lock<std::mutex> Started() const;
    void PlayStarted(std::span<const unsigned char> wave);

    mutable std::mutex mutex_;
    mutable std::condition_variable startDone_;
    bool starting_ = true;
    std::vector<unsigned char> pending_; // the wave asked for while the audio system started
    std::thread starter_;
    const SdlAudio* sdl_ = nullptr; // set with subsystemStarted_
    unsigned device_ = 0;
    bool subsystemStarted_ = false;
    int deviceFormat_ = 0;
    int deviceChannels_ = 0;
    int deviceRate_ = 0;
    bool OpenFor(int format, int channels, int rate);
};

}
