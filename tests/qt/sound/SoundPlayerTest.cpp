// SPDX-License-Identifier: MIT
#include "qt/sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace fish {
namespace {

// A well-formed 8-bit mono wave of the given number of samples at 11025 Hz.
std::vector<unsigned char> MakeWave(unsigned samples)
{
    // Wave files store numbers low byte first: 11025, or 0x2B11, goes out as 11 2B 00 00.
    auto put32 = [](std::vector<unsigned char>& v, unsigned x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<unsigned char>(x >> (8 * i)));
    };
    auto put16 = [](std::vector<unsigned char>& v, unsigned x) {
        v.push_back(static_cast<unsigned char>(x));
        v.push_back(static_cast<unsigned char>(x >> 8));
    };
    std::vector<unsigned char> w{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, then the samples and any padding. 100 samples give 136.
    put32(w, 36 + samples + (samples & 1));
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(w, 16);
    put16(w, 1);
    put16(w, 1);
    put32(w, 11025);
    // Bytes per second, equal to the sample rate because a mono 8-bit sample is one byte.
    put32(w, 11025);
    put16(w, 1);
    put16(w, 8);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    // The data size does not count the padding byte, unlike the RIFF size above.
    put32(w, samples);
    // 8-bit samples are unsigned with silence at 128, so this is a small ramp from 128 to 143.
    for (unsigned i = 0; i < samples; ++i)
        w.push_back(static_cast<unsigned char>(128 + (i % 16)));
    // RIFF chunks are padded to an even length.
    if (samples & 1)
        w.push_back(0);
    return w;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    // Set before a test makes its player, since SDL reads the variable when it starts audio.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SoundPlayerTest, ANewStartCutsOffTheSoundStillPlaying)
{
    SoundPlayer player;
    const std::vector<unsigned char> wave = MakeWave(11025 * 4);
    // Asked for at once: the audio system may still be starting, and the sound waits for it.
    player.PlayWave(wave);
    ASSERT_TRUE(player.HasDevice()) << "the dummy audio driver always opens";
    // At one byte a sample, this is also the wave's length in bytes: 44100, or four seconds.
    const unsigned samples = 11025 * 4;
    EXPECT_GT(player.QueuedBytes(), 0u);
    EXPECT_LE(player.QueuedBytes(), samples);
    player.PlayWave(wave);
    // The device plays on meanwhile, so the second start is measured against one whole wave.
    EXPECT_LE(player.QueuedBytes(), samples) << "the second start must replace, not append";
    player.Stop();
    EXPECT_EQ(player.QueuedBytes(), 0u);
}

TEST_F(SoundPlayerTest, TheCarriedBubblesPlayAndUnknownNamesStaySilent)
{
    SoundPlayer player;
    player.Play("NIX");
    EXPECT_EQ(player.QueuedBytes(), 0u);
    player.Play("BUBBLES");
    EXPECT_GT(player.QueuedBytes(), 0u);
}

TEST_F(SoundPlayerTest, DamagedWavesPlayNothing)
{
    SoundPlayer player;
    std::vector<unsigned char> wave = MakeWave(100);
    // 30 bytes end inside the format chunk, after 10 of its 16 bytes, so no data chunk is left.
    wave.resize(30);
    player.PlayWave(wave);
    player.PlayWave({});
    EXPECT_EQ(player.QueuedBytes(), 0u);
}

TEST(SoundPlayerWithoutDevice, StaysSilentWithoutErrors)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SoundPlayer player;
        player.Play("BUBBLES");
        player.Stop();
        EXPECT_FALSE(player.HasDevice());
        EXPECT_EQ(player.QueuedBytes(), 0u);
    }
    // The player above is gone by now; later tests in this process get the dummy driver again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}
}
