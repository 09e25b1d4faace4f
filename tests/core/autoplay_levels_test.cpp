// The bot end to end: whole starter levels played with the hinted moves on the virtual clock, a
// win and a loss each reproduced from its seed, and the result stored after a win.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/autoplay.h"
#include "core/level_manager.h"
#include "core/win_sequence.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace orv {
namespace {

struct Line {
    std::string outcome;
    int score = -1, stars = -1, rest = -1;
};

Line parse(const std::string& text) {
    Line l;
    char word[8] = {};
    if (std::sscanf(text.c_str(), "%7s  score %d stars %d moves/time rest %d", word, &l.score, &l.stars, &l.rest) == 4)
        l.outcome = word;
    return l;
}

// A starter level and seed the bot wins, and one it loses.
constexpr int kWonLevel = 1;
constexpr unsigned kWonSeed = 1;
constexpr int kLostLevel = 12;  // the hard one
constexpr unsigned kLostSeed = 1;

TEST(AutoplayLevelsTest, TheBotWinsAStarterLevelTheSameWayFromTheSameSeed) {
    AutoplayResult first = runAutoplay(kWonLevel, kWonSeed);
    ASSERT_EQ(first.status, AutoplayStatus::Won) << first.line;
    Line line = parse(first.line);
    EXPECT_EQ(line.outcome, "win");
    EXPECT_GT(line.score, 0);
    EXPECT_GT(first.moves, 0);

    AutoplayResult again = runAutoplay(kWonLevel, kWonSeed);
    EXPECT_EQ(again.line, first.line);
    EXPECT_EQ(again.moves, first.moves);
}

TEST(AutoplayLevelsTest, TheBotLosesAStarterLevelTheSameWayFromTheSameSeed) {
    AutoplayResult first = runAutoplay(kLostLevel, kLostSeed);
    ASSERT_EQ(first.status, AutoplayStatus::Lost) << first.line;
    Line line = parse(first.line);
    EXPECT_EQ(line.outcome, "lose");
    EXPECT_EQ(line.rest, 0);

    AutoplayResult again = runAutoplay(kLostLevel, kLostSeed);
    EXPECT_EQ(again.line, first.line);
}

TEST(AutoplayLevelsTest, AWonLevelLeavesItsResultInTheStore) {
    AutoplayOptions options;
    int finalScore = -1, finalStars = -1;
    std::vector<PrefEntry> stored;
    options.inspect = [&](World& world) {
        stored = world.prefs().entries();
        finalScore = LevelManager::Score;
        finalStars = LevelManager::THIS ? LevelManager::THIS->stars : -1;
    };
    AutoplayResult r = runAutoplay(kWonLevel, kWonSeed, options);
    ASSERT_EQ(r.status, AutoplayStatus::Won) << r.line;
    Line line = parse(r.line);
    // The win sequence turns the moves left into striped pieces and sets them off: more score.
    EXPECT_GE(finalScore, line.score);

    auto value = [&](const std::string& key) -> std::string {
        for (const PrefEntry& e : stored)
            if (e.key == key) return prefValueText(e.value);
        return "<absent>";
    };
    std::string n = std::to_string(kWonLevel);
    EXPECT_EQ(value(StarsKey(kWonLevel)), finalStars > 0 ? std::to_string(finalStars) : "<absent>");
    EXPECT_EQ(value("Score" + n), std::to_string(finalScore));
    EXPECT_EQ(value("ReachedLevel"), std::to_string(kWonLevel + 1));
    EXPECT_EQ(value("scorecount"), std::to_string(finalScore));
    EXPECT_EQ(value("serverScore"), std::to_string(finalScore));
    EXPECT_EQ(value("server"), std::to_string(finalScore));
    EXPECT_EQ(value("type"), "level_complete: " + n);
    EXPECT_EQ(value("OpenLevel"), n);
    // The bot never shows the map, so the day is the fixed text.
    EXPECT_EQ(value("NUM_LEVEL" + n + kNoDateText), "1");
    EXPECT_EQ(value(kNoDateText), "1");
}

}  // namespace
}  // namespace orv
