// The sound recipes orvanta-bake makes the sound files from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tools/art/tone_synth.h"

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

}  // namespace
}  // namespace orv
