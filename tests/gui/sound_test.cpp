/*
 * Checks what the player hears and sees of the game's audio: the switches in the popups, the
 * stored volumes, the sound bank's rules for repeated sounds, and the choice of music track. Each
 * test builds its own MenuScene, whose recording output keeps the plays in order, so a test
 * triggers a sound or event and then reads the recorded clips. The banks are reached through their
 * static Instance pointers, which the scene must have set up first. Time passes only when a test
 * runs frames on the virtual clock.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gui/music_base.h"
#include "gui/sound_base.h"
#include "menu_scene.h"
#include "platform/render.h"
#include "play/preference_keys.h"

namespace orv::testing {
namespace {

// EXPECT_TRUE does not stop the test: when GetFloat returns false the test is marked as failed but
// still goes on with the returned value.
float mixerValue(const char* parameter) {
    float value = 0;
    EXPECT_TRUE(AudioSystem::current().mixer().GetFloat(parameter, value));
    return value;
}

struct SwitchCase {
    const char* popup;
    // Serves both as the name in the object paths and as the output group whose gain is read.
    const char* kind;  // "Sound" or "Music"
    const char* parameter;
    const PrefKey<int>* stored;
};

class AudioSwitches : public ::testing::TestWithParam<SwitchCase> {};

// A switch has to agree in four places after each click: the preference, the mixer parameter, the
// output gain and the picture. The same number, -80 or 1, goes into the preference and the mixer.
TEST_P(AudioSwitches, OffThenOnStoresMinus80Then1) {
    const SwitchCase& c = GetParam();
    MenuScene s;
    s.open(c.popup);
    GameObject& popup = s.popup(c.popup);
    // For "Sound" this gives "Sound/Sound", and the marker below it is "Sound/Sound/SoundOff".
    std::string picture = std::string(c.kind) + "/" + c.kind;
    GameObject& marker = *popup.find(picture + "/" + c.kind + "Off");
    ASSERT_FALSE(marker.activeSelf());  // stored 1 at first launch: on

    click(popup, picture);
    EXPECT_EQ(c.stored->get(), -80);
    EXPECT_FLOAT_EQ(mixerValue(c.parameter), -80);
    EXPECT_EQ(s.audio.output().gain(c.kind), 0);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_FALSE(popup.find(picture)->getComponent<UIImage>()->enabled());

    click(popup, picture);
    EXPECT_EQ(c.stored->get(), 1);
    EXPECT_FLOAT_EQ(mixerValue(c.parameter), 1);
    EXPECT_GT(s.audio.output().gain(c.kind), 1);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_TRUE(popup.find(picture)->getComponent<UIImage>()->enabled());
}

// Popup and kind are joined, as in SettingsSound and MenuPauseSound, because the kind alone would
// repeat and gtest needs unique names.
INSTANTIATE_TEST_SUITE_P(Popups, AudioSwitches,
                         ::testing::Values(SwitchCase{"Settings", "Sound", "SoundVolume", &pref::SoundVolume},
                                           SwitchCase{"Settings", "Music", "MusicVolume", &pref::MusicVolume},
                                           SwitchCase{"MenuPause", "Sound", "SoundVolume", &pref::SoundVolume}),
                         [](const auto& param) { return std::string(param.param.popup) + param.param.kind; });

struct MarkerCase {
    int stored;
    bool on;
};

class SwitchMarkers : public ::testing::TestWithParam<MarkerCase> {};

// The volumes change after the scene has loaded but before the popup opens, so the markers have to
// follow the values stored at opening. Zero counts as off, just like -80.
TEST_P(SwitchMarkers, ShowOnOnlyAboveZero) {
    MenuScene s([] { pref::Launched.set(1); });
    pref::SoundVolume.set(GetParam().stored);
    pref::MusicVolume.set(GetParam().stored);
    s.open("Settings");
    GameObject& popup = s.popup("Settings");
    EXPECT_EQ(popup.find("Sound/Sound/SoundOff")->activeSelf(), !GetParam().on);
    EXPECT_EQ(popup.find("Music/Music/MusicOff")->activeSelf(), !GetParam().on);
    EXPECT_EQ(popup.find("Sound/Sound")->getComponent<UIImage>()->enabled(), GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Stored, SwitchMarkers,
                         ::testing::Values(MarkerCase{1, true}, MarkerCase{0, false}, MarkerCase{-80, false},
                                           MarkerCase{5, true}),
                         [](const auto& param) {
                             // The minus sign is spelled out, so -80 becomes "Minus80", because
                             // gtest allows only letters, digits and underscores in these names.
                             return (param.param.stored < 0 ? "Minus" + std::to_string(-param.param.stored)
                                                            : std::to_string(param.param.stored));
                         });

TEST(SoundBanks, ApplyTheStoredVolumesAtStart) {
    // The preferences are stored before the scene loads, so the banks find -80 and 1 when they
    // start.
    MenuScene s([] {
        pref::Launched.set(1);
        pref::SoundVolume.set(-80);
        pref::MusicVolume.set(1);
    });
    s.tw.frame();  // the banks start
    EXPECT_FLOAT_EQ(mixerValue("SoundVolume"), -80);
    EXPECT_FLOAT_EQ(mixerValue("MusicVolume"), 1);
}

TEST(SoundBanks, LimitedPlayWithinAFifthOfASecondPlaysOnce) {
    MenuScene s;
    SoundBase& bank = *SoundBase::Instance;
    bank.PlayLimitSound(bank.clip(Sound::strippedExplosion));
    s.tw.runFor(0.1);
    bank.PlayLimitSound(bank.clip(Sound::strippedExplosion));
    bank.PlayLimitSound(bank.clip(Sound::explosion2));  // another clip is not held back
    EXPECT_EQ(s.played(bank.clip(Sound::strippedExplosion)), 1);
    EXPECT_EQ(s.played(bank.clip(Sound::explosion2)), 1);
    // This request comes 0.25 seconds after the clip was played but only 0.15 after the refused
    // one. It is heard, so a refused request must not restart the wait.
    s.tw.runFor(0.15);
    bank.PlayLimitSound(bank.clip(Sound::strippedExplosion));
    EXPECT_EQ(s.played(bank.clip(Sound::strippedExplosion)), 2);
}

// How the bank plays a sound its table describes, asked for several times at one instant.
struct PlayCase {
    Sound sound;
    int times;
    std::vector<std::string> heard;  // in order; empty for a drawn sound (checked apart)
};

class SoundTable : public ::testing::TestWithParam<PlayCase> {};

TEST_P(SoundTable, PlaysEachSoundFromItsOwnFilesAsItsLineSays) {
    const PlayCase& c = GetParam();
    MenuScene s;
    // Sounds may already have been played while the scene was built, so only the entries from this
    // index on are compared.
    const std::size_t before = s.audio.output().played().size();
    // No frame runs between the requests, so they all fall at one instant of the virtual clock and
    // a held-back clip gets no time to end.
    for (int i = 0; i < c.times; ++i) playGameSound(c.sound);
    std::vector<std::string> heard;
    for (std::size_t i = before; i < s.audio.output().played().size(); ++i)
        heard.push_back(s.audio.output().played()[i].clip);
    EXPECT_EQ(heard, c.heard);
}

// Click and swish are not held back: click is heard twice at one instant, and swish, having two
// files, returns to swish1 on its third request.
INSTANTIATE_TEST_SUITE_P(Sounds, SoundTable,
                         ::testing::Values(PlayCase{Sound::click, 2, {"click", "click"}},
                                           // Held back while it still sounds: a chain of blasts is heard once.
                                           PlayCase{Sound::strippedExplosion, 3, {"strippedExplosion"}},
                                           PlayCase{Sound::swish, 3, {"swish1", "swish2", "swish1"}},
                                           PlayCase{Sound::star, 3, {"star1", "star2", "star3"}},
                                           // In turn and held back: the fourth landing finds drop1 still sounding.
                                           PlayCase{Sound::drop, 4, {"drop1", "drop2", "drop3"}}),
                         [](const auto& param) { return std::string(soundInfo(param.param.sound).name); });

// The draw is random, so the test collects clips until each file should have turned up. If the
// three are equally likely, 60 draws miss one with a chance of about 3 * (2/3)^60, far below one
// in a billion.
TEST(SoundBanks, ADestroyedPieceDrawsOneOfTheDestroySounds) {
    MenuScene s;
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) {
        const std::size_t before = s.audio.output().played().size();
        playGameSound(Sound::destroy);
        // Exactly one new entry per request shows that this sound is not held back, and makes sure
        // that back() below is the clip just drawn.
        ASSERT_EQ(s.audio.output().played().size(), before + 1);
        heard.insert(s.audio.output().played().back().clip);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"destroy1", "destroy2", "destroy3"}));
}

TEST(SoundBanks, ASecondSoundBankRemovesItself) {
    MenuScene s;
    SoundBase* first = SoundBase::Instance;
    GameObject& other = GameObject::create("SoundBase2");
    other.addComponent<SoundBase>();
    // The lookup waits for one frame, so the second bank need not vanish at the moment it is
    // added.
    s.tw.frame();
    EXPECT_EQ(SoundBase::Instance, first);
    EXPECT_EQ(s.tw.world.findActive("SoundBase2"), nullptr);
}

TEST(Music, TheMapPlaysTheMapTrackAndALevelOneOfTheLevelTracks) {
    MenuScene s;
    MusicBase& music = *MusicBase::Instance;
    LevelManager::OnMapState.raise();
    EXPECT_EQ(music.audioSource->clip, music.music[0]);
    EXPECT_TRUE(music.audioSource->isPlaying());
    int plays = static_cast<int>(s.audio.output().played().size());
    LevelManager::OnMapState.raise();  // already the map track and playing: nothing new
    EXPECT_EQ(static_cast<int>(s.audio.output().played().size()), plays);

    LevelManager::OnEnterGame.raise();
    const std::string& clip = music.audioSource->clip;
    // Either level track may be chosen, so both are accepted; the recorded play must then match
    // the one the source holds.
    EXPECT_TRUE(clip == music.music[1] || clip == music.music[2]) << clip;
    ASSERT_FALSE(s.audio.output().played().empty());
    EXPECT_TRUE(s.audio.output().played().back().music);
    EXPECT_EQ(s.audio.output().played().back().clip, clip);
    EXPECT_EQ(s.audio.output().played().back().group, "Music");
}

TEST(Music, TheBankOutlivesASceneReload) {
    MenuScene s;
    MusicBase* first = MusicBase::Instance;
    // Loading runs buildGame again, and with it installGameMenus, yet Instance must still point to
    // the same bank.
    s.tw.world.loadScene("game");
    s.tw.frame();
    EXPECT_EQ(MusicBase::Instance, first);
}

}  // namespace
}  // namespace orv::testing
