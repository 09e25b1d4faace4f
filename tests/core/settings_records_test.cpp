// The settings records the controller reads at its first enable.
#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "game_scene_fixture.h"
#include "level_files.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "play/settings_records.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Each record writes only some of its fields, so one load shows both halves of the rule: the
// written values arrive, while TimeScaleUI, Win and DoubleMulticolorDestroySolid, which these
// files leave out, read as 1.0, W and false.
TEST(SettingsRecords, ReadEveryFieldByItsNameAndKeepDefaultsForAbsentOnes) {
    testing::LevelFiles files{{}};
    files.writeRecord(
        "Scriptable/DebugSettings",
        {{"AI", true}, {"testLevel", 4}, {"TimeScaleItems", 2.5}, {"Restart", "Escape"}, {"TestLanguage", "fr"}});
    files.writeRecord("Scriptable/AdditionalSettings", {{"StripedStopByUndestroyable", true}});
    files.writeRecord("Scriptable/WinReward", {{"winRewardAmount", 25}});
    Resources resources(files.root());

    DebugSettingsRecord d = DebugSettingsRecord::load(resources);
    EXPECT_TRUE(d.AI);
    EXPECT_EQ(d.testLevel, 4);
    EXPECT_FLOAT_EQ(d.TimeScaleItems, 2.5f);
    EXPECT_FLOAT_EQ(d.TimeScaleUI, 1.0f);
    EXPECT_EQ(d.Restart, Key::Escape);
    EXPECT_EQ(d.Win, Key::W);
    EXPECT_EQ(d.TestLanguage, "fr");
    AdditionalSettingsRecord a = AdditionalSettingsRecord::load(resources);
    EXPECT_TRUE(a.StripedStopByUndestroyable);
    EXPECT_FALSE(a.DoubleMulticolorDestroySolid);
    EXPECT_EQ(WinRewardRecord::load(resources).winRewardAmount, 25);
}

// One way to spoil the debug settings. The name becomes the suffix of the test's name, the record
// is the whole content of the file, and the field is the text the error has to contain.
struct BrokenRecord {
    const char* name;
    nlohmann::json record;
    const char* field;
};

class BrokenDebugSettings : public ::testing::TestWithParam<BrokenRecord> {};

TEST_P(BrokenDebugSettings, NameTheFileAndTheField) {
    testing::LevelFiles files{{}};
    files.writeRecord("Scriptable/DebugSettings", GetParam().record);
    Resources resources(files.root());
    try {
        (void)DebugSettingsRecord::load(resources);
        // Reached only when load returns without throwing. FAIL returns from the test here, and an
        // exception of another type than ContentError is not caught below, so it fails the test
        // too.
        FAIL() << "a broken record was accepted";
    } catch (const ContentError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("Scriptable/DebugSettings.json"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().field), std::string::npos) << message;
    }
}

// The numbers are chosen to slip through a careless conversion: 4294967296 is 2^32, which cut down
// to 32 bits would read as level 0, and 1e300 fits a double but not a float, whose largest value
// is about 3.4e38.
INSTANTIATE_TEST_SUITE_P(Records, BrokenDebugSettings,
                         ::testing::Values(BrokenRecord{"UnknownKey", {{"Win", "F13"}}, "Win"},
                                           BrokenRecord{"WrongType", {{"AI", "yes"}}, "AI"},
                                           BrokenRecord{"NotANumber", {{"testLevel", "three"}}, "testLevel"},
                                           BrokenRecord{"StoppedTime", {{"TimeScaleItems", 0}}, "TimeScaleItems"},
                                           BrokenRecord{"RunawayTime", {{"TimeScaleUI", 1e300}}, "TimeScaleUI"},
                                           BrokenRecord{
                                               "IntegerWiderThanAnInt", {{"testLevel", 4294967296LL}}, "testLevel"}),
                         [](const ::testing::TestParamInfo<BrokenRecord>& p) { return std::string(p.param.name); });

TEST(SettingsRecords, TheControllerCarriesOnWithDefaultsWhenARecordIsBroken) {
    testing::LevelFiles files{{}};
    files.writeRecord("Scriptable/DebugSettings", {{"AI", "yes"}});
    files.writeRecord("Scriptable/WinReward", "not an object");
    testing::TestWorld world(files.config());
    // Capturing starts before the scene is built, because the controller reads its records during
    // that build and the errors counted at the end are logged then.
    LogCapture capture;
    testing::ActionLog log;
    testing::GameScene scene = testing::BuildGameScene(log);
    EXPECT_EQ(scene.controller->gameStatus(), GameState::Map);
    EXPECT_FALSE(scene.controller->DebugSettings.AI);
    EXPECT_EQ(scene.controller->winRewardAmount, 0);
    // One error for each of the two spoiled records: the first has a field of the wrong type, the
    // second is not an object at all. The count also shows that neither is reported twice.
    EXPECT_EQ(capture.count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace orv
