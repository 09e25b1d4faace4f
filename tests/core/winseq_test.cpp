// The win sequence: trails for the remaining moves (at most five), the time level's five pieces,
// the skip that credits the moves as score, and the result written to the store.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/item.h"
#include "core/level_flow.h"
#include "core/win_sequence.h"
#include "match/item_destruction.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/world.h"
#include "play/preference_keys.h"
#include "winlose_scene.h"

namespace orv {
namespace {

using testing::BoardFixtureOptions;
using testing::LevelScene;

// Five columns by four rows. The colour of a piece is (column + row) mod 5, so neighbours in a row
// or a column always differ and the board starts without a match.
const std::vector<std::string> kBoard{". . . . .", ". . . . .", ". . . . .", ". . . . ."};
const std::vector<std::string> kPieces{"0 1 2 3 4", "1 2 3 4 0", "2 3 4 0 1", "3 4 0 1 2"};

// A scene ready to win as level 4. Setting the state PreWinAnimations starts the controller's real
// sequence through the hook, and each trail it asks for is counted, so a test can tell how many
// moves were animated.
struct WinScene : LevelScene {
    int trailsMade = 0;

    explicit WinScene(BoardFixtureOptions options = {}) : LevelScene(kBoard, kPieces, options) {
        controller->currentLevel = 4;
        // Stands in for the drawn trail: a bare object under the parent given is enough for the
        // sequence to move, and the count goes up once for each call.
        controller->winTrail = [this](GameObject* parent) -> GameObject& {
            ++trailsMade;
            return GameObject::create("WinTrail", parent);
        };
        controller->hooks.winSequence = [c = controller] { return c->PreWinAnimationsCor(); };
    }
    // False when the state Win is not reached within the given seconds. Tests of a skip pass a
    // short time, so a sequence that plays on to its end fails them.
    bool runToWin(double seconds = 30) {
        return tw.runUntil([this] { return controller->gameStatus() == GameState::Win; }, seconds);
    }
};

// Eight moves are more than the five trails allowed. Each landed trail takes one move, which alone
// would leave 8 - 5 = 3, yet the limit has to read 0 once the level is won.
TEST(WinSequenceTest, EightMovesLeftSendFiveTrailsAndTheLimitEndsAtZero) {
    WinScene scene;
    scene.level().limit = 8;
    scene.state(GameState::PreWinAnimations);
    // Two trails have landed after 0.3 s + 0.5 s: a move each.
    scene.tw.runFor(0.85);
    EXPECT_EQ(scene.level().limit, 6);
    // Each landed trail has turned its piece striped; they go off once all have landed.
    std::size_t striped = 0;
    for (Item* piece : scene.board().GetAllExtaItems())
        striped +=
            piece->currentType == ItemsTypes::VERTICAL_STRIPED || piece->currentType == ItemsTypes::HORIZONTAL_STRIPED;
    EXPECT_EQ(striped, 2u);
    ASSERT_TRUE(scene.runToWin());
    EXPECT_EQ(scene.trailsMade, 5);
    EXPECT_EQ(scene.level().limit, 0);
    EXPECT_TRUE(scene.board().GetAllExtaItems().empty());  // the striped pieces were set off
}

TEST(WinSequenceTest, NoMovesLeftSendsNoTrail) {
    WinScene scene;
    scene.level().limit = 0;
    scene.state(GameState::PreWinAnimations);
    ASSERT_TRUE(scene.runToWin());
    EXPECT_EQ(scene.trailsMade, 0);
}

// Here the limit counts seconds, so a landed trail must not take one off: 20 stays 20 while trails
// land, and drops to 0 only by the time the level is won.
TEST(WinSequenceTest, ATimeLevelPicksFivePiecesAndZeroesTheSecondsOnlyAfterwards) {
    BoardFixtureOptions options;
    options.limitType = LIMIT::TIME;
    WinScene scene(options);
    scene.level().limit = 20;
    scene.state(GameState::PreWinAnimations);
    scene.tw.runFor(1.2);  // several trails have landed
    EXPECT_EQ(scene.level().limit, 20);
    ASSERT_TRUE(scene.runToWin());
    EXPECT_EQ(scene.trailsMade, 5);
    EXPECT_EQ(scene.level().limit, 0);
}

// The tap comes 0.1 s into the sequence, before three trails can have left, so the moves are paid
// as points instead.
TEST(WinSequenceTest, ATapCreditsTheRemainingMovesAsScoreAndEndsTheAnimation) {
    WinScene scene;  // five colours
    scene.level().limit = 3;
    LevelManager::Score = 1000;
    scene.state(GameState::PreWinAnimations);
    scene.tw.runFor(0.1);
    scene.controller->skipWin = true;
    ASSERT_TRUE(scene.runToWin(2));
    EXPECT_LT(scene.trailsMade, 3);
    int credited = LevelManager::Score - 1000;
    // The credit is moves times a draw from 500 to 2999, divided by the colours. With 3 moves and
    // 5 colours that is at least 1500 / 5 = 300 and at most 8997 / 5 = 1799, rounded down.
    EXPECT_GE(credited, 3 * 500 / 5);
    EXPECT_LE(credited, 3 * 2999 / 5);
    // Both flags must be cleared here: a skipWin left standing would skip the next level's
    // sequence before it began, as the next test shows a flag set early does.
    EXPECT_FALSE(scene.controller->skipWin);
    EXPECT_FALSE(scene.controller->tapToSkip);
    // The stored score equals the final one, so the credit has to be added before the result is
    // written.
    EXPECT_EQ(pref::LevelScore(4).get(), LevelManager::Score);
}

// The smallest possible credit, 5 * 500 / 5 = 500, already passes the third star's 300, so three
// stars are due whatever the draw. Both the controller and the store must have them, which means
// the stars are counted again after the credit.
TEST(WinSequenceTest, ASkipRaisesTheStars) {
    WinScene scene;
    scene.level().limit = 5;
    scene.level().star1 = 100;
    scene.level().star2 = 200;
    scene.level().star3 = 300;
    LevelManager::Score = 0;
    scene.controller->skipWin = true;  // tapped before the sequence began
    scene.state(GameState::PreWinAnimations);
    ASSERT_TRUE(scene.runToWin(1));
    EXPECT_EQ(scene.trailsMade, 0);
    EXPECT_GE(LevelManager::Score, 5 * 500 / 5);
    EXPECT_EQ(scene.controller->stars, 3);
    EXPECT_EQ(pref::LevelStars(4).get(), 3);
}

TEST(WinSequenceTest, ATournamentLevelStoresNothingAndStaysInTheSequence) {
    WinScene scene;
    pref::InTournament.set(1);
    bool shown = false;
    // The assignment does two jobs: it records that the hook was called and returns true as the
    // hook's answer.
    scene.controller->hooks.showTournamentComplete = [&] { return shown = true; };
    scene.level().limit = 2;
    LevelManager::Score = 700;
    scene.state(GameState::PreWinAnimations);
    // A fixed time instead of runToWin, since Win must not come. Three seconds are ample for two
    // trails, so a count of 0 shows that none was sent.
    scene.tw.runFor(3);
    EXPECT_TRUE(shown);
    EXPECT_EQ(scene.controller->gameStatus(), GameState::PreWinAnimations);
    EXPECT_FALSE(pref::ReachedLevel.has());
    EXPECT_EQ(scene.trailsMade, 0);
}

// The counter is static and outlives a scene. It is checked before another frame runs, so the
// reset has to happen inside the call that sets the state.
TEST(WinSequenceTest, StartsTheCountOfWinConversionsAgainForEveryLevel) {
    WinScene scene;
    ItemDestruction::finishBonusCounter = 7;  // as an earlier level's win animations left it
    scene.level().limit = 0;
    scene.state(GameState::PreWinAnimations);
    EXPECT_EQ(ItemDestruction::finishBonusCounter, 0);
    ASSERT_TRUE(scene.runToWin());
}

// Each threshold counts from its exact score: 99 gives no star and 100 gives one, 299 still one
// and 300 two. Points beyond the third threshold add nothing.
TEST(WinSequenceTest, EachStarNeedsItsScoreAndNoMore) {
    struct Case {
        int score, stars;
    };
    const Case cases[] = {{99, 0}, {100, 1}, {299, 1}, {300, 2}, {499, 2}, {500, 3}, {900, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        WinScene scene;
        scene.level().star1 = 100;
        scene.level().star2 = 300;
        scene.level().star3 = 500;
        scene.controller->stars = 0;
        // The score is static and carries over from one scene to the next, so each case sets its
        // own.
        LevelManager::Score = c.score;
        scene.controller->CheckStars();
        EXPECT_EQ(scene.controller->stars, c.stars);
    }
}

TEST(WinSequenceTest, ASkipCreditsTheMovesLeftTimesADrawDividedByTheColours) {
    struct Case {
        int moves, colours, divisor;
    };
    // A description that says 0 colours is read as one.
    const Case cases[] = {{3, 5, 5}, {5, 4, 4}, {2, 6, 6}, {4, 0, 1}, {0, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.moves) + " moves, " + std::to_string(c.colours) + " colours");
        testing::TestWorld tw;
        // The seed is set twice. The first time the test takes the draw itself, the second time it
        // puts the generator back so that SkipWinScore takes the same one.
        Random::initState(11);
        const int draw = Random::range(500, 3000);
        Random::initState(11);
        // The product is formed before the division. With 3 moves, 5 colours and a draw of 503
        // that gives 1509 / 5 = 301, while dividing first would give 3 * 100 = 300.
        EXPECT_EQ(SkipWinScore(c.moves, c.colours), c.moves * draw / c.divisor);
    }
}

// ---- The stored result ----

struct StoreCase {
    // A win, what the store held before it, and what it must hold after it. A stored value of -1
    // leaves the preference unset, which is not the same as storing 0.
    const char* name;
    int level, score, stars;
    int storedStars, storedScore, storedReached;  // -1: absent
    int wantStars, wantScore, wantReached;
};

// Stars and score are kept separately: a win with 900 points and 2 stars over a stored 400 and 3
// leaves 900 and 3. The reached level is the larger of the stored one and the level won plus one,
// so winning 4 with 9 reached leaves 9, and winning 9 makes it 10.
const StoreCase kStoreCases[] = {
    {"FirstWinStoresEverything", 7, 1500, 2, -1, -1, -1, 2, 1500, 8},
    {"StarsNeverGoDown", 12, 900, 2, 3, 400, 13, 3, 900, 13},
    {"BestScoreNeverGoesDown", 12, 300, 3, 1, 800, 13, 3, 800, 13},
    {"ReplayingAnOldLevelKeepsTheReachedLevel", 4, 100, 1, 1, 50, 9, 1, 100, 9},
    {"WinningTheReachedLevelUnlocksTheNext", 9, 100, 1, -1, -1, 9, 1, 100, 10},
};

class StoreWinResultsTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreWinResultsTest, KeepsTheBestAndUnlocksOnward) {
    const StoreCase& c = GetParam();
    testing::TestWorld tw;
    if (c.storedStars >= 0) pref::LevelStars(c.level).set(c.storedStars);
    if (c.storedScore >= 0) pref::LevelScore(c.level).set(c.storedScore);
    if (c.storedReached >= 0) pref::ReachedLevel.set(c.storedReached);
    StoreWinResults(c.level, c.score, c.stars);
    EXPECT_EQ(pref::LevelStars(c.level).get(), c.wantStars);
    EXPECT_EQ(pref::LevelScore(c.level).get(), c.wantScore);
    EXPECT_EQ(pref::ReachedLevel.get(), c.wantReached);
}

INSTANTIATE_TEST_SUITE_P(Table, StoreWinResultsTest, ::testing::ValuesIn(kStoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The points of each win go to the gems and to the server score alike: 10000 + 1200 = 11200 and
// 250 + 1200 = 1450. The two later wins of 800 bring the gems to 12800.
TEST(StoreWinResultsTest, AddsThePointsAndCountsTheWinsOfTheDay) {
    testing::TestWorld tw;
    pref::Gems.set(10000);
    pref::ServerScore.set(250);
    StoreWinResults(3, 1200, 1);
    EXPECT_EQ(pref::Gems.get(), 11200);
    EXPECT_EQ(pref::ServerScore.get(), 1450);
    EXPECT_EQ(pref::TransactionAmount.get(), 1200);
    EXPECT_EQ(pref::TransactionKind.get(), "level_complete: 3");
    // With no play day stored the wins are counted under a fixed text.
    EXPECT_EQ(pref::LevelWinsOn(3, kNoDateText).get(), 1);
    EXPECT_EQ(pref::WinsOn(kNoDateText).get(), 1);

    // From here on the wins are counted under this date. The count under the fixed text has to
    // stay at 1, which shows that the days do not mix.
    pref::TodayDate.set("2026-12-23");
    StoreWinResults(3, 800, 1);
    StoreWinResults(3, 800, 1);
    EXPECT_EQ(pref::LevelWinsOn(3, "2026-12-23").get(), 2);
    EXPECT_EQ(pref::WinsOn("2026-12-23").get(), 2);
    EXPECT_EQ(pref::LevelWinsOn(3, kNoDateText).get(), 1);
    EXPECT_EQ(pref::Gems.get(), 12800);
}

// Both sums pass the largest 32-bit int, 2147483647: the gems would come to 2147484200, and the
// server score starts only 47 below it. Wrapped round, either would turn into a large debt.
TEST(StoreWinResultsTest, PointsStopAtTheLargestBalanceInsteadOfWrapping) {
    testing::TestWorld tw;
    pref::Gems.set(2147483000);
    pref::ServerScore.set(2147483600);
    StoreWinResults(3, 1200, 1);
    EXPECT_EQ(pref::Gems.get(), 2147483647);
    EXPECT_EQ(pref::ServerScore.get(), 2147483647);
}

TEST(StoreWinResultsTest, SavesTheWholeWinPointsIncludedInOneSave) {
    // The process id in the name keeps test runs side by side from sharing a file.
    auto file = std::filesystem::temp_directory_path() / ("orvanta-winseq-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        // The inner block ends the world and the second reader before the files are removed below.
        WorldConfig config;
        config.preferencesFile = file.string();
        testing::TestWorld tw(config);
        StoreWinResults(5, 640, 2);

        // A second reader of the same file sees what has been committed, not what the world still
        // holds in memory. Reading everything through it shows that StoreWinResults saved by
        // itself, without a later save.
        Preferences committed(file);  // what a crash right now would leave
        EXPECT_EQ(pref::LevelStars(5).get(committed), 2);
        EXPECT_EQ(pref::LevelScore(5).get(committed), 640);
        EXPECT_EQ(pref::ReachedLevel.get(committed), 6);
        EXPECT_EQ(pref::Gems.get(committed), 640);
        EXPECT_EQ(pref::ServerScore.get(committed), 640);
        EXPECT_EQ(pref::TransactionKind.get(committed), "level_complete: 5");
        // The key is spelled out here instead of built by the preference helpers, so a change in
        // its stored form is noticed.
        EXPECT_EQ(committed.getInt("NUM_LEVEL5TODAY_DATE_NOT_FOUND"), 1);
        EXPECT_FALSE(tw.world.prefs().hasUnsavedChanges());
    }
    std::filesystem::remove(file);
    // SQLite may leave these two files of its write-ahead log beside the database.
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}

}  // namespace
}  // namespace orv
