// Entering a state runs its action, every time it is entered; the drag block lifts by itself.
#include <gtest/gtest.h>

#include <memory>

#include "board/item.h"
#include "core/crossscene_data.h"
#include "core/level_manager.h"
#include "core/restart_level.h"
#include "game_scene_fixture.h"
#include "level_files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "play/preference_keys.h"
#include "support/test_world.h"

namespace orv {
namespace {

using testing::ActionLog;

class GameStatesTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the reset comes after the scene's first
    // enable and gives the test body fresh cross-scene data.
    GameStatesTest() : recorder(log) { CrosssceneData::reset(); }

    // Enters the state twice and expects the same log both times, so an action that runs only on
    // the first entry fails. The state must also still be the same after the run, so this suits
    // only states that do not move on by themselves.
    void enterTwiceExpectingEachTime(GameState state, double seconds, const ActionLog& expected) {
        for (int entry = 1; entry <= 2; ++entry) {
            SCOPED_TRACE(std::string(gameStateName(state)) + ", entry " + std::to_string(entry));
            // A popup that is still open would not log when shown again, so all are closed before
            // each entry.
            hideEverything();
            log.clear();
            scene.controller->gameStatus(state);
            world.runFor(seconds);
            EXPECT_EQ(log, expected);
            EXPECT_EQ(scene.controller->gameStatus(), state);
        }
    }

    void hideEverything() {
        for (GameObject* popup : scene.popups) popup->setActive(false);
        scene.failedWord->setActive(false);
    }

    // The order of these members matters: objects need a world to be created in, the recorder and
    // the scene need the log, and the recorder must be listening before the scene is built, or the
    // first OnMapState would be missed.
    testing::TestWorld world;
    ActionLog log;
    testing::EventRecorder recorder;
    testing::GameScene scene = testing::BuildGameScene(log);
};

TEST_F(GameStatesTest, FirstEnableEntersTheMap) {
    EXPECT_EQ(LevelManager::THIS, scene.controller);
    EXPECT_EQ(LevelManager::GetGameStatus(), GameState::Map);
    EXPECT_TRUE(scene.map->activeSelf());
    EXPECT_FALSE(scene.level->activeSelf());
    EXPECT_EQ(log, (ActionLog{"show LevelsMap", "OnMapState"}));
}

// The seconds must reach past the slowest part of the state's action. For PreFailed the popup
// comes about three seconds after entry, hence 3.1.
struct StateCase {
    GameState state;
    double seconds;  // how long to run after entering it
    ActionLog expected;
};

class EnteringAState : public GameStatesTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(EnteringAState, RunsItsActionEachTimeItIsEntered) {
    // Set for every state, though only Win uses it; the amount shows up in its expected line
    // "showGemsReward 40".
    scene.controller->winRewardAmount = 40;
    enterTwiceExpectingEachTime(GetParam().state, GetParam().seconds, GetParam().expected);
}

// An empty list means that entering the state writes nothing at all, not that the log is left
// unchecked. PrepareGame and WaitForPopup are not in this table; other tests below enter them.
INSTANTIATE_TEST_SUITE_P(
    States, EnteringAState,
    ::testing::Values(StateCase{GameState::Map, 0.1, {"show LevelsMap", "OnMapState"}},
                      StateCase{GameState::RegenLevel, 0.1, {}},
                      StateCase{GameState::Tutorial, 0.1, {"OnWaitForTutorial"}}, StateCase{GameState::Pause, 0.1, {}},
                      StateCase{GameState::Playing, 0.1, {"startPossibleMoveSearch"}},
                      StateCase{GameState::PreFailed, 3.1, {"show FailedWord", "setFailed", "show PreFailed"}},
                      StateCase{GameState::GameOver, 0.1, {"show MenuFailed", "OnLose"}},
                      StateCase{GameState::PreWinAnimations, 0.1, {"winSequence"}},
                      StateCase{
                          GameState::Win,
                          0.1,
                          {"OnMenuComplete", "show MenuComplete", "playCompleteSound", "showGemsReward 40", "OnWin"}},
                      StateCase{GameState::WaitAfterClose, 0.1, {}}, StateCase{GameState::BlockedGame, 0.1, {}},
                      StateCase{GameState::BombFailed, 0.4, {"setBombFailed", "show PreFailed"}}),
    [](const ::testing::TestParamInfo<StateCase>& p) { return std::string(gameStateName(p.param.state)); });

// The clock is not run here, so everything in the log was done inside the call that set the state.
// With a reward of 0 the gems line is left out and the order of the rest stays.
TEST_F(GameStatesTest, WinWithoutARewardShowsNoGems) {
    scene.controller->winRewardAmount = 0;
    log.clear();
    scene.controller->gameStatus(GameState::Win);
    EXPECT_EQ(log, (ActionLog{"OnMenuComplete", "show MenuComplete", "playCompleteSound", "OnWin"}));
}

// Leaving PreFailed does not cancel what it started. The runs add up to 0.9, 1.1, 2.9 and 3.1 s,
// which pins the word to about one second and the offer to about three.
TEST_F(GameStatesTest, FailedWordAndOfferComeOnTimeEvenAfterTheStateMovedOn) {
    log.clear();
    scene.controller->gameStatus(GameState::PreFailed);
    scene.controller->gameStatus(GameState::Playing);
    world.runFor(0.9);
    EXPECT_EQ(log, (ActionLog{"startPossibleMoveSearch"}));
    world.runFor(0.2);
    EXPECT_EQ(log, (ActionLog{"startPossibleMoveSearch", "show FailedWord"}));
    world.runFor(1.8);
    EXPECT_FALSE(scene.popups[3]->activeSelf());
    world.runFor(0.2);
    EXPECT_EQ(log, (ActionLog{"startPossibleMoveSearch", "show FailedWord", "setFailed", "show PreFailed"}));
}

TEST_F(GameStatesTest, PopupsTheSceneLacksAreSkipped) {
    // Clears every hook, so the controller must cope with each one being empty. OnLose is still
    // logged because it is an event and not a hook.
    scene.controller->hooks = {};
    scene.controller->FailedWord = {};
    MenuReference::THIS->PreFailed = {};
    MenuReference::THIS->MenuFailed = {};
    log.clear();
    scene.controller->gameStatus(GameState::PreFailed);
    scene.controller->gameStatus(GameState::GameOver);
    scene.controller->gameStatus(GameState::BombFailed);
    // Longer than the three-second wait of PreFailed, so its late steps are reached too and must
    // skip the missing word and popup.
    world.runFor(3.5);
    EXPECT_EQ(log, (ActionLog{"OnLose"}));
}

struct DragCase {
    const char* name;
    bool newMoveBegins;
    bool blockedAfterThreeSeconds;
};

class DragBlock : public GameStatesTest, public ::testing::WithParamInterface<DragCase> {};

// The checks fall at 2.9 s, where both cases are still blocked, and at 3.1 s, where the block is
// gone only if the move number is the one it had when the block was set. Otherwise an old timer
// would free the drag in the middle of a newer move.
TEST_P(DragBlock, LiftsByItselfAfterThreeSecondsUnlessANewMoveBegan) {
    LevelManager& c = *scene.controller;
    c.DragBlocked(true);
    world.runFor(1.0);
    if (GetParam().newMoveBegins) ++c.moveID;
    world.runFor(1.9);
    EXPECT_TRUE(c.DragBlocked());
    world.runFor(0.2);
    EXPECT_EQ(c.DragBlocked(), GetParam().blockedAfterThreeSeconds);
}

INSTANTIATE_TEST_SUITE_P(Moves, DragBlock,
                         ::testing::Values(DragCase{"SameMove", false, false}, DragCase{"NewMove", true, true}),
                         [](const ::testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

TEST_F(GameStatesTest, ReleasingTheDragBlockLetsGoOfThePieceInUse) {
    auto& piece = GameObject::create("Piece").addComponent<Item>();
    // The piece in use is static, shared by all items, so a pointer left here would carry over
    // into later play.
    Item::usedItem = &piece;
    ASSERT_FALSE(scene.controller->DragBlocked());  // released even when it was not set
    scene.controller->DragBlocked(false);
    EXPECT_EQ(Item::usedItem, nullptr);
}

// Asking for the armed boost gives a real icon of type None when there is none, so the caller can
// read its type without a null check. The same placeholder comes back after a boost is cleared.
TEST_F(GameStatesTest, ActivatedBoostIsThePlaceholderWhenNoneIsArmed) {
    BoostIcon* placeholder = scene.controller->ActivatedBoost();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->type, BoostType::None);
    auto& armed = GameObject::create("Bomb").addComponent<BoostIcon>();
    armed.type = BoostType::Bomb;
    scene.controller->ActivatedBoost(&armed);
    EXPECT_EQ(scene.controller->ActivatedBoost(), &armed);
    scene.controller->ActivatedBoost(nullptr);
    EXPECT_EQ(scene.controller->ActivatedBoost(), placeholder);
}

// The draw goes from 1 to the number of spawners, not over their keys: after "2" is removed the
// keys are "1" and "3", yet the draw gives 1 or 2.
TEST_F(GameStatesTest, ChocolateSpawnersGetKeysInOrderAndTheDrawStaysInRange) {
    LevelManager& c = *scene.controller;
    EXPECT_EQ(c.SubScribeChocoSpread(), "1");
    EXPECT_EQ(c.SubScribeChocoSpread(), "2");
    EXPECT_EQ(c.SubScribeChocoSpread(), "3");
    c.UnSubscribeChocoSpread("2");
    c.UnSubscribeChocoSpread("7");  // unknown keys are ignored
    EXPECT_EQ(c.IfanythrivingBlock.size(), 2u);
    // The drawn number is used as the index, so slot 0 stays unused.
    bool seen[3] = {false, false, false};
    for (int i = 0; i < 200; ++i) {
        c.GenerateRandom();
        // The range checks have to stop the test before the number is used as an index, or a bad
        // draw would write outside the array.
        ASSERT_GE(c.Getint(), 1);
        ASSERT_LE(c.Getint(), 2);
        seen[c.Getint()] = true;
    }
    // With an even draw, 200 tries without one of the two values is practically impossible, so
    // this does not fail by chance.
    EXPECT_TRUE(seen[1] && seen[2]);
}

struct LevelTestCase {
    const char* name;
    bool restartMarker;
    bool testByPlay;
    GameState expectedState;
    int keyAfter;
};

// Unlike the fixture above, the scene is not a member: the first enable reads the test request
// from the preferences, so each test must write those before it builds the scene. The files come
// before the world because the world is made from their configuration.
class LevelTestRequest : public ::testing::Test, public ::testing::WithParamInterface<LevelTestCase> {
protected:
    LevelTestRequest() { CrosssceneData::reset(); }
    testing::LevelFiles files{{{1, 1}}};
    testing::TestWorld world{files.config()};
    ActionLog log;
};

TEST_P(LevelTestRequest, OpensTheLevelDirectlyUnlessARestartIsUnderWay) {
    const LevelTestCase& c = GetParam();
    pref::OpenLevelTest.set(1);
    pref::OpenLevel.set(1);
    // The marker must exist before the scene is built, since the first entry into the map already
    // looks for it.
    if (c.restartMarker) RestartLevel::create();
    testing::GameScene scene = testing::BuildGameScene(log);
    // The first entry, during the build, has used up the request, so the key is set again and the
    // map entered by hand. This time the key must stay at 1.
    if (c.testByPlay) {
        // A request kept alive by testByPlay is honoured on every entry into the map.
        pref::OpenLevelTest.set(1);
        scene.controller->testByPlay = true;
        scene.controller->gameStatus(GameState::Map);
    }
    EXPECT_EQ(scene.controller->gameStatus(), c.expectedState);
    EXPECT_EQ(pref::OpenLevelTest.get(), c.keyAfter);
}

// This is a plain fixture test on a parameterized class, so GetParam must not be called in it.
TEST_F(LevelTestRequest, ATestLevelThatCannotBePlayedLeavesTheMapShown) {
    // 9998 does not exist; 3 is malformed (its limit is below 0).
    files.writeLevel(3, {{"limit", -1}, {"fields", {{{"rows", {". . ."}}}}}});
    for (int level : {9998, 3}) {
        SCOPED_TRACE("test level " + std::to_string(level));
        // Each level gets its own world, so preferences and objects of the first round do not
        // reach the second. The malformed file is written before this, as the world takes its
        // configuration from the files.
        testing::TestWorld own(files.config());
        LogCapture capture;
        pref::OpenLevelTest.set(1);
        pref::OpenLevel.set(level);
        ActionLog ownLog;
        testing::EventRecorder events(ownLog);
        testing::GameScene scene = testing::BuildGameScene(ownLog);
        EXPECT_EQ(scene.controller->gameStatus(), GameState::Map);
        EXPECT_TRUE(scene.map->activeSelf());
        EXPECT_FALSE(scene.level->activeSelf());
        // Falling back to the map must not enter it a second time, which would raise the event
        // twice.
        EXPECT_EQ(std::count(ownLog.begin(), ownLog.end(), "OnMapState"), 1);
        // The request is cleared although the level failed to open, so the next entry into the map
        // does not try it again.
        EXPECT_EQ(pref::OpenLevelTest.get(), 0);
        EXPECT_GE(capture.count(LogLevel::Error), 1);
    }
}

// Plain uses the request up and leaves 0, testByPlay keeps it at 1, and a restart under way leaves
// both the map and the request as they are.
INSTANTIATE_TEST_SUITE_P(Requests, LevelTestRequest,
                         ::testing::Values(LevelTestCase{"Plain", false, false, GameState::PrepareGame, 0},
                                           LevelTestCase{"KeptForTestByPlay", false, true, GameState::PrepareGame, 1},
                                           LevelTestCase{"DuringARestart", true, false, GameState::Map, 1}),
                         [](const ::testing::TestParamInfo<LevelTestCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Counts the idle hint sequences alive: a stopped sequence's frame goes, and its guard with it.
// The count is shared, since the last sequence outlives the test body until the world goes.
struct AliveGuard {
    explicit AliveGuard(std::shared_ptr<int> alive) : alive_(std::move(alive)) { ++*alive_; }
    ~AliveGuard() { --*alive_; }
    // A copy would not raise the count but would still lower it when destroyed, so copying is
    // ruled out.
    AliveGuard(const AliveGuard&) = delete;
    AliveGuard& operator=(const AliveGuard&) = delete;
    std::shared_ptr<int> alive_;
};

// The guard lives in the coroutine's frame, so it goes when the frame is destroyed, even in the
// middle of the wait. The wait is too long to end during the test, so only stopping the sequence
// can lower the count.
Routine CountedIdleHint(std::shared_ptr<int> alive) {
    AliveGuard guard(std::move(alive));
    co_await wait(1000);
}

// Enters the same state three times. If the earlier sequence were not stopped, the count would
// read 1, 2, 3 and not stay at 1.
TEST_F(GameStatesTest, EnteringWaitForPopupAgainLeavesExactlyOneIdleHintRunning) {
    auto alive = std::make_shared<int>(0);
    // The hook keeps its own share of the counter and hands one to every sequence it starts.
    scene.controller->hooks.idleHint = [alive] { return CountedIdleHint(alive); };
    for (int i = 0; i < 3; ++i) {
        scene.controller->gameStatus(GameState::WaitForPopup);
        world.frame();
        EXPECT_EQ(*alive, 1) << "after entry " << i + 1;
    }
}

}  // namespace
}  // namespace orv
