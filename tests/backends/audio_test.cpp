// Sounds made in code, and the mixer that plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/tone_synth.h"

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

TEST(SdlAudio, PlaysOnTheSilentDriverWithoutADevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.available());
        audio.play("click", 0.5f);
        audio.playMusic("music", 0.3f);
        audio.play("click");  // the cached clip
        audio.stopMusic();
        audio.stopAll();
    }
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace orv
