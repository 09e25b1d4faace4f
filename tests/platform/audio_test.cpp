/*
 * Checks the decibel conversion, the mixer's exposed parameters, which audio system is current,
 * and what a source sends out. A RecordingAudio is the current system while it lives, and its
 * output keeps the clips played and the group gains for the tests to read.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace orv {
namespace {

TEST(AudioMixer, DecibelsBecomeGroupGains) {
    EXPECT_FLOAT_EQ(AudioMixer::decibelsToGain(0), 1);
    // From -80 down the gain is exactly 0, not the 0.0001 of the formula; above that it is
    // 10^(dB/20), so -20 gives 0.1.
    EXPECT_FLOAT_EQ(AudioMixer::decibelsToGain(-80), 0);
    EXPECT_FLOAT_EQ(AudioMixer::decibelsToGain(-200), 0);
    EXPECT_NEAR(AudioMixer::decibelsToGain(-20), 0.1f, 1e-6f);
    EXPECT_NEAR(AudioMixer::decibelsToGain(1), 1.122f, 1e-3f);
}

TEST(AudioMixer, OnlyExposedParametersChangeAndTheOutputFollows) {
    RecordingAudio audio;
    EXPECT_FALSE(audio.mixer().SetFloat("Volume", -10));
    float value = 5;
    EXPECT_FALSE(audio.mixer().GetFloat("Volume", value));
    EXPECT_TRUE(audio.mixer().SetFloat("MusicVolume", -80));
    // The new gain reaches the output within SetFloat, and the other group keeps its own.
    EXPECT_EQ(audio.output().gain("Music"), 0);
    EXPECT_EQ(audio.output().gain("Sound"), 1);
    EXPECT_TRUE(audio.mixer().GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -80);
}

TEST(AudioSystem, TheLastOneCreatedIsCurrentUntilItGoes) {
    AudioSystem& before = AudioSystem::current();
    {
        RecordingAudio audio;
        EXPECT_EQ(&AudioSystem::current().mixer(), &audio.mixer());
    }
    EXPECT_EQ(&AudioSystem::current(), &before);
}

TEST(AudioSource, EffectsGoOutOnceAndALoopIsTheMusicStream) {
    RecordingAudio audio;
    testing::TestWorld tw;
    GameObject& obj = GameObject::create("Source");
    auto& source = obj.addComponent<AudioSource>();
    source.PlayOneShot("Sounds/click", 0.5f);
    source.PlayOneShot("");  // a clip the scene does not have
    source.clip = "Music/map";
    source.loop = true;
    source.outputGroup = "Music";
    source.Play();
    // Two, not three: the empty clip name sends nothing out.
    ASSERT_EQ(audio.output().played().size(), 2u);
    EXPECT_EQ(audio.output().played()[0].clip, "Sounds/click");
    EXPECT_FLOAT_EQ(audio.output().played()[0].volume, 0.5f);
    EXPECT_TRUE(audio.output().played()[1].music);
    EXPECT_TRUE(source.isPlaying());
    obj.setActive(false);
    EXPECT_FALSE(audio.output().musicPlaying());
}

}  // namespace
}  // namespace orv
