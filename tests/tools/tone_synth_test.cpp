// The sound recipes and the files orvanta-bake makes from them.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/music_base.h"
#include "gui/sound_base.h"
#include "tools/art/tone_synth.h"
#include "tools/art/wav_file.h"

namespace orv {
namespace {

int peak(const SynthClip& c, std::size_t from, std::size_t to) {
    int p = 0;
    for (std::size_t i = from; i < std::min(to, c.samples.size()); ++i) p = std::max(p, std::abs(int{c.samples[i]}));
    return p;
}

// Zero crossings a second between two moments: how high it sounds, roughly.
double crossings(const SynthClip& c, double from, double to) {
    const auto a = static_cast<std::size_t>(from * c.sampleRate),
               b = std::min(c.samples.size(), static_cast<std::size_t>(to * c.sampleRate));
    int n = 0;
    for (std::size_t i = a + 1; i < b; ++i) n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
    return n / (to - from);
}

std::vector<std::string> clipsOfTheBanks() {
    SoundBase bank;
    bank.useDefaultClips();
    std::vector<std::string> clips = bank.clipNames();
    MusicBase music;
    clips.insert(clips.end(), music.music.begin(), music.music.end());
    return clips;
}

TEST(ToneSynth, EveryClipOfTheBanksHasARecipeIsAudibleAndEndsWithoutAClick) {
    for (const std::string& name : clipsOfTheBanks()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ToneSynth::knows(name));
        const SynthClip c = ToneSynth::clip(name);
        ASSERT_GT(c.samples.size(), 500u);
        EXPECT_GT(peak(c, 0, c.samples.size()), 15000);
        if (c.loops) continue;
        EXPECT_LT(std::abs(int{c.samples.front()}), 300);
        EXPECT_LT(peak(c, c.samples.size() - 3, c.samples.size()), 300);
    }
}

// A loop is played over and over: its last sample leads into its first as any two neighbours do.
TEST(ToneSynth, TheMusicLoopsMeetWithoutAClick) {
    for (const char* name : {"music/menu", "music/game"}) {
        SCOPED_TRACE(name);
        const SynthClip c = ToneSynth::clip(name);
        ASSERT_TRUE(c.loops);
        EXPECT_GT(c.seconds(), 6);
        std::vector<int> steps;
        for (std::size_t i = 1; i < c.samples.size(); ++i) steps.push_back(std::abs(c.samples[i] - c.samples[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(c.samples.back() - c.samples.front()), usual);
    }
}

// A match, a special, a combination, a win and a loss are told apart: by length and by where the
// pitch goes.
TEST(ToneSynth, MatchSpecialComboWinAndLossSoundApart) {
    const SynthClip match = ToneSynth::clip("destroy1"), special = ToneSynth::clip("strippedExplosion"),
                    boom = ToneSynth::clip("explosion"), combo = ToneSynth::clip("explosion2"),
                    win = ToneSynth::clip("complete1"), loss = ToneSynth::clip("gameOver1");
    EXPECT_LT(match.seconds(), 0.25);
    EXPECT_GT(special.seconds(), match.seconds() * 1.5);
    EXPECT_GT(combo.seconds(), boom.seconds() * 1.5);
    EXPECT_GT(win.seconds(), 0.8);
    EXPECT_GT(loss.seconds(), 1.2);
    // The win climbs, the loss falls.
    EXPECT_GT(crossings(win, win.seconds() / 2, win.seconds()), crossings(win, 0, 0.3) * 1.2);
    EXPECT_LT(crossings(loss, loss.seconds() * 0.6, loss.seconds()), crossings(loss, 0, 0.3) * 0.8);
    // Three matches in a row do not sound the same.
    EXPECT_NE(ToneSynth::clip("destroy1").samples, ToneSynth::clip("destroy2").samples);
}

// The shipped files are what the recipes make: a changed recipe is baked and committed.
TEST(ToneSynth, TheShippedSoundFilesAreWhatTheRecipesMake) {
    for (const std::string& name : clipsOfTheBanks()) {
        SCOPED_TRACE(name);
        int rate = 0;
        std::string why;
        const std::vector<std::int16_t> shipped =
            readWav(std::filesystem::path(ORVANTA_ASSETS_DIR) / "sounds" / (name + ".wav"), rate, why);
        ASSERT_FALSE(shipped.empty()) << why;
        EXPECT_EQ(rate, kSoundRate);
        EXPECT_TRUE(shipped == ToneSynth::clip(name, kSoundRate).samples) << "run orvanta-bake assets";
    }
}

TEST(WavFile, WhatIsWrittenReadsBack) {
    const auto file =
        std::filesystem::temp_directory_path() / ("orvanta-wav-test-" + std::to_string(::getpid()) + ".wav");
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
    std::string why;
    ASSERT_TRUE(writeWav(file, samples, 22050, why)) << why;
    int rate = 0;
    EXPECT_EQ(readWav(file, rate, why), samples);
    EXPECT_EQ(rate, 22050);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace orv
