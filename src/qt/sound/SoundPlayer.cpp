// SPDX-License-Identifier: MIT
#include "qt/sound/SoundPlayer.h"

#include "core/assets/EmbeddedFiles.h"

#include "qt/sound/SdlAudio.h"

namespace fish {

SoundPlayer::SoundPlayer()
{
    // Started in the body and not in the initialiser list, because members declared after starter_
    // must have their defaults before the thread writes to them.
    starter_ = std::thread([this] {
        // Loading and starting run without the lock, so Play and Stop do not wait for a slow sound
        // server.
        const SdlAudio* sdl = LoadSdlAudio();
        const bool started = sdl && sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
        const std::lock_guard<std::mutex> lock(mutex_);
        sdl_ = sdl;
        subsystemStarted_ = started;
        starting_ = false;
        // The waiting wave is played under the same lock that clears starting_. A concurrent
        // PlayWave either stores its wave before this point or plays it directly afterwards, so
        // none is lost.
        if (!pending_.empty())
            PlayStarted(pending_);
        pending_.clear();
        startDone_.notify_all();
    });
}

SoundPlayer::~SoundPlayer()
{
    // The thread writes sdl_ and may open the device, so it must have ended before either is
    // looked at.
    starter_.join();
    if (device_ != 0)
        sdl_->CloseAudioDevice(device_);
    if (subsystemStarted_)
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundPlayer::OpenFor(int format, int channels, int rate)
{
    // A device already open in the wave's format is kept, which spares reopening it for each
    // repeat of the same sound.
    if (device_ != 0 && format == deviceFormat_ && channels == deviceChannels_ &&
        rate == deviceRate_)
        return true;
    if (device_ != 0) {
        sdl_->CloseAudioDevice(device_);
        device_ = 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = static_cast<SDL_AudioFormat>(format);
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = 1024;
    // No changes allowed: SDL converts to whatever the hardware wants, so the wave's own bytes
    // can be queued as they are.
    device_ = sdl_->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    // SDL reports failure as 0. The remembered format may then be stale, but the check at the top
    // also needs an open device.
    if (device_ == 0)
        return false;
    deviceFormat_ = format;
    deviceChannels_ = channels;
    deviceRate_ = rate;
    // SDL opens a device paused; without this the queue would never drain.
    sdl_->PauseAudioDevice(device_, 0);
    return true;
}

void SoundPlayer::Play(std::string_view name)
{
    if (name == "BUBBLES")
        PlayWave(FindEmbeddedFile("bubbles.wav"));
}

std::unique_lock<std::mutex> SoundPlayer::Started() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait gives up the mutex while it sleeps, so the starting thread can take it and finish.
    startDone_.wait(lock, [this] { return !starting_; });
    return lock;
}

void SoundPlayer::PlayWave(std::span<const unsigned char> wave)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (starting_) {
        // Copied, because the caller's bytes need not outlive this call. A later wave replaces an
        // earlier one, so just the last is played.
        pending_.assign(wave.begin(), wave.end());
        return;
    }
    PlayStarted(wave);
}

void SoundPlayer::PlayStarted(std::span<const unsigned char> wave)
{
    // Runs with mutex_ held by the caller. A started subsystem also means that sdl_ is set.
    if (!subsystemStarted_ || wave.empty())
        return;
    SDL_RWops* source = sdl_->RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    if (!source)
        return;
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close source itself, also when reading fails.
    if (!sdl_->LoadWAV_RW(source, 1, &format, &samples, &length))
        return;
    if (OpenFor(format.format, format.channels, format.freq)) {
        // Dropping the queue cuts off the previous sound. QueueAudio copies the samples, so they
        // can be freed below.
        sdl_->ClearQueuedAudio(device_);
        sdl_->QueueAudio(device_, samples, length);
    }
    sdl_->FreeWAV(samples);
}

void SoundPlayer::Stop()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
    if (device_ != 0)
        sdl_->ClearQueuedAudio(device_);
}

bool SoundPlayer::HasDevice() const
{
    const auto lock = Started();
    return device_ != 0;
}

unsigned SoundPlayer::QueuedBytes() const
{
    const auto lock = Started();
    return device_ != 0 ? sdl_->GetQueuedAudioSize(device_) : 0;
}

}
