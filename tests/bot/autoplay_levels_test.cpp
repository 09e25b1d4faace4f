// The bot end to end: whole starter levels played with the hinted moves on the virtual clock, a
// win and a loss each reproduced from its seed, and the result stored after a win.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "bot/autoplay.h"
#include "core/level_manager.h"
#include "core/win_sequence.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "play/preference_keys.h"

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

// A starter level and seed that the bot wins (looking from the first level on) or loses (from the
// last, the hardest, back). The levels are tuned by hand, so the tests look for an outcome instead
// of naming a level.
struct Found {
    int level = 0;
    unsigned seed = 0;
    AutoplayResult result;
};

AutoplayOptions scanOptions() {
    AutoplayOptions o;
    o.maxSeconds = 300;  // a level that stalls is passed over quickly
    return o;
}

std::optional<Found> firstWith(AutoplayStatus wanted) {
    const bool fromTheEnd = wanted == AutoplayStatus::Lost;
    for (unsigned seed : {1u, 2u, 3u})
        for (int i = 0; i < 12; ++i) {
            int level = fromTheEnd ? 12 - i : 1 + i;
            AutoplayResult r = runAutoplay(level, seed, scanOptions());
            if (r.status == wanted) return Found{level, seed, r};
        }
    return std::nullopt;
}

TEST(AutoplayLevelsTest, TheBotWinsAStarterLevelTheSameWayFromTheSameSeed) {
    std::optional<Found> won = firstWith(AutoplayStatus::Won);
    ASSERT_TRUE(won) << "no starter level was won";
    Line line = parse(won->result.line);
    EXPECT_EQ(line.outcome, "win") << won->result.line;
    EXPECT_GE(line.rest, 0);
    EXPECT_GT(won->result.moves, 0);

    AutoplayResult again = runAutoplay(won->level, won->seed, scanOptions());
    EXPECT_EQ(again.line, won->result.line) << "level " << won->level << " seed " << won->seed;
    EXPECT_EQ(again.moves, won->result.moves);
}

TEST(AutoplayLevelsTest, TheBotLosesAStarterLevelTheSameWayFromTheSameSeed) {
    std::optional<Found> lost = firstWith(AutoplayStatus::Lost);
    ASSERT_TRUE(lost) << "no starter level was lost";
    Line line = parse(lost->result.line);
    EXPECT_EQ(line.outcome, "lose") << lost->result.line;
    EXPECT_EQ(line.rest, 0);

    AutoplayResult again = runAutoplay(lost->level, lost->seed, scanOptions());
    EXPECT_EQ(again.line, lost->result.line) << "level " << lost->level << " seed " << lost->seed;
}

TEST(AutoplayLevelsTest, AWonLevelLeavesItsResultInTheStore) {
    std::optional<Found> won = firstWith(AutoplayStatus::Won);
    ASSERT_TRUE(won) << "no starter level was won";
    const int kWonLevel = won->level;
    AutoplayOptions options = scanOptions();
    int finalScore = -1, finalStars = -1, winReward = 0;
    std::vector<PrefEntry> stored;
    bool unsaved = true;
    options.inspect = [&](World& world) {
        stored = world.prefs().entries();
        unsaved = world.prefs().hasUnsavedChanges();
        finalScore = LevelManager::Score;
        finalStars = LevelManager::THIS ? LevelManager::THIS->stars : -1;
        winReward = LevelManager::THIS ? LevelManager::THIS->winRewardAmount : 0;
    };
    AutoplayResult r = runAutoplay(kWonLevel, won->seed, options);
    ASSERT_EQ(r.status, AutoplayStatus::Won) << r.line;
    Line line = parse(r.line);
    // The line is the stored result, after the win sequence has turned the moves left into
    // striped pieces and set them off.
    EXPECT_EQ(line.score, finalScore);
    EXPECT_EQ(line.stars, finalStars);
    EXPECT_FALSE(unsaved) << "the bot leaves its writes unsaved";

    auto value = [&](const std::string& key) -> std::string {
        for (const PrefEntry& e : stored)
            if (e.key == key) return prefValueText(e.value);
        return "<absent>";
    };
    std::string n = std::to_string(kWonLevel);
    EXPECT_EQ(value(pref::LevelStars(kWonLevel).name()), finalStars > 0 ? std::to_string(finalStars) : "<absent>");
    EXPECT_EQ(value("Score" + n), std::to_string(finalScore));
    EXPECT_EQ(value("ReachedLevel"), std::to_string(kWonLevel + 1));
    // The bot starts from a first launch: full lives, the first balance and the first-install
    // bonus, then the level's points and the win's gem reward.
    EXPECT_EQ(value("Lauched"), "1");
    EXPECT_EQ(value("Lifes"), "5");
    EXPECT_EQ(value("scorecount"), std::to_string(10000 + 20 + finalScore + winReward));
    EXPECT_EQ(value("serverScore"), std::to_string(10000 + 20 + finalScore + winReward));
    EXPECT_EQ(value("server"), std::to_string(finalScore));
    EXPECT_EQ(value("type"), "level_complete: " + n);
    EXPECT_EQ(value("OpenLevel"), n);
    // The bot never shows the map, so the day is the fixed text.
    EXPECT_EQ(value("NUM_LEVEL" + n + kNoDateText), "1");
    EXPECT_EQ(value(kNoDateText), "1");
}

}  // namespace
}  // namespace orv
