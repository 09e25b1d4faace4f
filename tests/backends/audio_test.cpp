// Sounds made in code, and the mixer that plays them.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/tone_synth.h"
#include "platform/audio.h"

namespace orv {
namespace {

int peak(const SynthClip& c, std::size_t from, std::size_t to) {
    int p = 0;
    for (std::size_t i = from; i < std::min(to, c.samples.size()); ++i) p = std::max(p, std::abs(int{c.samples[i]}));
    return p;
}

TEST(ToneSynth, EveryClipIsAudibleAndStartsAndEndsSilently) {
    for (const char* name : {"click", "swap", "match", "combo", "complete", "gameOver", "noMatch", "music", "a sound nobody named"}) {
        SynthClip c = ToneSynth::clip(name);
        ASSERT_GT(c.samples.size(), 100u) << name;
        EXPECT_GT(peak(c, 0, c.samples.size()), 5000) << name;
        // No click at either end: the first and last few samples are near zero.
        EXPECT_LT(std::abs(int{c.samples.front()}), 1500) << name;
        EXPECT_LT(peak(c, c.samples.size() - 5, c.samples.size()), 1500) << name;
    }
}

TEST(ToneSynth, DifferentNamesSoundDifferentAndTheSameNameAlike) {
    EXPECT_NE(ToneSynth::clip("click").samples, ToneSynth::clip("swap").samples);
    EXPECT_NE(ToneSynth::clip("unnamed one").samples, ToneSynth::clip("unnamed two").samples);
    EXPECT_EQ(ToneSynth::clip("combo").samples, ToneSynth::clip("combo").samples);
    EXPECT_TRUE(ToneSynth::knows("Complete"));
    EXPECT_FALSE(ToneSynth::knows("unnamed one"));
}

TEST(SdlAudio, PlaysThroughTheMixerOnTheSilentDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        SdlAudio output;
        ASSERT_TRUE(output.available());
        AudioSystem audio(output);
        audio.mixer().SetFloat("MusicVolume", -80);  // the music switch off
        output.playEffect("click", 0.5f, "Sound");
        output.playMusic("music", true, 1, "Music");
        output.playEffect("click", 1, "Sound");  // the clip made once, played again
        const int musicChannel = 0;
        EXPECT_TRUE(Mix_Playing(musicChannel));
        EXPECT_EQ(Mix_Volume(musicChannel, -1), 0);
        audio.mixer().SetFloat("MusicVolume", 0);  // back on: the playing music is heard again
        EXPECT_EQ(Mix_Volume(musicChannel, -1), MIX_MAX_VOLUME);
        output.stopMusic();
        EXPECT_FALSE(Mix_Playing(musicChannel));
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace orv
