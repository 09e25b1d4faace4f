// From the map to a playable board and back: loading, placing the boards, the camera pan, sub-level
// changes, the map destroying the boards, refusing a level that does not exist, and the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "board/field_board.h"
#include "board/level_data.h"
#include "board/square.h"
#include "core/crossscene_data.h"
#include "core/level_manager.h"
#include "core/orientation_game_camera_handle.h"
#include "core/restart_level.h"
#include "game_scene_fixture.h"
#include "level_files.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "play/preference_keys.h"
#include "support/test_world.h"

namespace orv {
namespace {

using testing::ActionLog;

// The fixture writes files for 901 and 902 only; nothing here writes 9999, so it stands for a
// level without a description.
constexpr int kThreeBoardLevel = 901;
constexpr int kOneBoardLevel = 902;
constexpr int kMissingLevel = 9999;

class LevelLoadingTest : public ::testing::Test {
protected:
    // The cross-scene data is static and would carry over between tests in one process. Several
    // tests compare passLevelCounter with exact values, so it has to start fresh.
    LevelLoadingTest() : world(files.config()), recorder(log) { CrosssceneData::reset(); }

    // The level number reaches the controller through the OpenLevel preference, so it must be
    // stored before PrepareGame is entered. No frame is run here; what a caller sees right
    // afterwards happened inside the status change.
    void play(int level) {
        pref::OpenLevel.set(level);
        controller().gameStatus(GameState::PrepareGame);
    }
    // What the boards do when their initial clean-up ends: each one enters WaitForPopup.
    void boardsCleaned() {
        for (std::size_t i = 0; i < controller().fieldBoards.size(); ++i)
            controller().gameStatus(GameState::WaitForPopup);
    }
    // Runs until the camera has arrived on the board and the pause after the move is over.
    void runUntilThePanEnds() {
        boardsCleaned();
        // Without this check the wait below would succeed at once if no pan had started. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(controller().animStarted);
        ASSERT_TRUE(world.runUntil([&] { return !controller().animStarted; }, 20));
    }
    [[nodiscard]] LevelManager& controller() const { return *scene.controller; }
    [[nodiscard]] Vec3 cameraPosition() const { return controller().transform().position(); }
    // Where the camera should come to rest for a board: the board's position plus the centre
    // offset that the camera handle works out for it. The index counts from 0, so sub-level 2 is
    // panTarget(1).
    [[nodiscard]] Vec3 panTarget(int board) const {
        Vec2 p = controller().fieldBoards[static_cast<std::size_t>(board)]->GetPosition() +
                 controller().orientationGameCameraHandle->GetCenterOffset(
                     controller().fieldBoards[static_cast<std::size_t>(board)].get());
        return {p.x, p.y, 0};
    }
    // Counts whole entries that match exactly, so "show PrePlay" does not count entries that
    // merely contain it.
    [[nodiscard]] int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    // Members are built in this order and destroyed in reverse. The files must exist before the
    // world takes its configuration from them, and the log before the recorder and the scene that
    // write to it. The folder is therefore deleted last, after the world that reads it.
    testing::LevelFiles files{{{kThreeBoardLevel, 3}, {kOneBoardLevel, 1}}};
    testing::TestWorld world;
    ActionLog log;
    testing::EventRecorder recorder;
    testing::GameScene scene = testing::BuildGameScene(log);
};

TEST_F(LevelLoadingTest, ThreeBoardsArePlacedSideBySideAndTheCameraPansFromBeyondTheLastToTheFirst) {
    play(kThreeBoardLevel);
    LevelManager& c = controller();
    ASSERT_EQ(c.GetLastSubLevel(), 3);
    // Neighbouring boards stand 15 units apart: -0.9, then 14.1, then 29.1.
    const float expectedX[] = {-0.9f, 14.1f, 29.1f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("board " + std::to_string(i + 1));
        FieldBoard* board = c.fieldBoards[static_cast<std::size_t>(i)].get();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->gameObject().parent(), scene.fieldsParent);
        Vec3 at = board->transform().position();
        EXPECT_NEAR(at.x, expectedX[i], 1e-4);
        EXPECT_NEAR(at.y, 0, 1e-4);
        EXPECT_NEAR(at.z, -10, 1e-4);
    }
    EXPECT_EQ(c.field(), c.fieldBoards[0].get());
    EXPECT_EQ(c.CurrentSubLevel(), 1);
    EXPECT_EQ(c.levelData->currentSublevelIndex, 0);

    // Just beyond the last board, whatever its pivot.
    Vec2 lastPivot = c.fieldBoards[2]->GetPosition();
    // Read before any frame runs, so this is where the level start itself put the camera and not a
    // point along the pan.
    Vec3 start = cameraPosition();
    EXPECT_NEAR(start.x, lastPivot.x + 10 - testing::kFieldOffset.x, 1e-4);
    EXPECT_NEAR(start.y, lastPivot.y - testing::kFieldOffset.y, 1e-4);
    EXPECT_NEAR(start.z, -10, 1e-4);
    EXPECT_TRUE(scene.level->activeSelf());
    EXPECT_FALSE(scene.map->activeSelf());
    EXPECT_FALSE(scene.mapCamera->enabled());

    // The pan runs right to left without turning back, and ends exactly on the first board.
    // Every board's clean-up enters WaitForPopup; only the first entry starts a pan.
    boardsCleaned();
    ASSERT_TRUE(c.animStarted);
    // Each of the three entries into WaitForPopup logs its hint, so three hints together with a
    // single pan show that the later entries arrived and were ignored for the camera.
    EXPECT_EQ(count("idleHint"), 3);
    float lastX = cameraPosition().x;
    bool passedSecondBoard = false;
    while (c.animStarted) {
        world.frame();
        float x = cameraPosition().x;
        // The small allowance is for float rounding; x may stay level or fall from one frame to
        // the next, but not rise.
        ASSERT_LE(x, lastX + 1e-4) << "the camera turned back";
        lastX = x;
        passedSecondBoard = passedSecondBoard || x < panTarget(1).x;
        // Bounds the loop: a pan that never finished would otherwise hang the test instead of
        // failing it.
        ASSERT_LT(world.world.time().unscaledTime, 60) << "the pan never ended";
    }
    EXPECT_TRUE(passedSecondBoard);
    Vec3 end = cameraPosition();
    EXPECT_NEAR(end.x, panTarget(0).x, 1e-4);
    EXPECT_NEAR(end.y, panTarget(0).y, 1e-4);
    EXPECT_NEAR(end.z, 0, 1e-4);
    EXPECT_FLOAT_EQ(c.getComponent<Camera>()->orthographicSize,
                    c.orientationGameCameraHandle->GetCameraParameters(c.fieldBoards[0].get()));
    // Three entries into WaitForPopup must still give one popup. The extra second leaves time for
    // a surplus one to show up in the count.
    world.runFor(1);
    EXPECT_EQ(count("show PrePlay"), 1);
}

// Unlike the tests that call boardsCleaned(), this one lets the boards finish their own clean-up,
// so the handover into WaitForPopup is tested too.
TEST_F(LevelLoadingTest, TheBoardsCleanUpLeadsIntoThePanAndThePrePlayPopup) {
    play(kThreeBoardLevel);
    LevelManager& c = controller();
    ASSERT_TRUE(world.runUntil([&] { return c.gameStatus() == GameState::WaitForPopup; }, 10))
        << "the boards' clean-up never handed over";
    ASSERT_TRUE(world.runUntil([&] { return count("show PrePlay") == 1; }, 20));
    EXPECT_NEAR(cameraPosition().x, panTarget(0).x, 1e-4);
    // The wait above stops at the first popup; running on shows that no second one follows from
    // the other boards.
    world.runFor(1);
    EXPECT_EQ(count("show PrePlay"), 1);
}

TEST_F(LevelLoadingTest, PreparingALevelRunsItsStepsInOrder) {
    // Drops whatever building the scene logged. The whole log is compared below, so an extra entry
    // fails the test just as a missing or misplaced one does.
    log.clear();
    play(kOneBoardLevel);
    EXPECT_EQ(log,
              (ActionLog{"startPossibleMoveSearch", "initScoreBar", "OnEnterGame", "setPreBoosts", "OnLevelLoaded"}));
    EXPECT_EQ(controller().gameStatus(), GameState::PrepareGame);
    EXPECT_TRUE(controller().levelLoaded);
    EXPECT_EQ(controller().currentLevel, kOneBoardLevel);
    EXPECT_EQ(CrosssceneData::passLevelCounter, 1);
}

// Sub-levels here count from 1, as CurrentSubLevel() does, while currentSublevelIndex counts from
// 0: moving on from 2 gives sub-level 3 and index 2. The moves flag says whether the camera is
// expected to set off.
struct SubLevelCase {
    const char* name;
    int from;
    int expectedSubLevel;
    bool moves;
};

class ChangingSubLevel : public LevelLoadingTest, public ::testing::WithParamInterface<SubLevelCase> {};

TEST_P(ChangingSubLevel, MovesOnToTheNextBoardExceptFromTheLast) {
    const SubLevelCase& sc = GetParam();
    play(kThreeBoardLevel);
    runUntilThePanEnds();
    LevelManager& c = controller();
    // Puts the controller on the starting board directly, without playing through the earlier
    // ones. The camera position and the cleared log are taken after this, so only the effects of
    // ChangeSubLevel are measured.
    c.CurrentSubLevel(sc.from);
    Vec3 before = cameraPosition();
    log.clear();

    c.gameStatus(GameState::ChangeSubLevel);
    EXPECT_EQ(c.CurrentSubLevel(), sc.expectedSubLevel);
    EXPECT_EQ(c.levelData->currentSublevelIndex, sc.expectedSubLevel - 1);
    // Checked before any frame runs: the move has to begin within the status change, or not at all
    // on the last board.
    EXPECT_EQ(c.animStarted, sc.moves);
    // Long enough for the move to finish and for the status to pass on to Playing by itself.
    world.runFor(5);
    if (sc.moves) {
        Vec3 after = cameraPosition();
        EXPECT_NEAR(after.x, panTarget(sc.expectedSubLevel - 1).x, 1e-4);
        EXPECT_EQ(log, (ActionLog{"OnSublevelChanged", "startPossibleMoveSearch"}));
        EXPECT_EQ(c.gameStatus(), GameState::Playing);
    } else {
        // From the last board nothing follows: sub-level 3 stays 3, the camera holds its place, no
        // event is logged and the status remains ChangeSubLevel, because no move runs that would
        // end in Playing.
        EXPECT_EQ(cameraPosition(), before);
        EXPECT_EQ(log, ActionLog{});
        EXPECT_EQ(c.gameStatus(), GameState::ChangeSubLevel);
    }
}

// The last argument turns each case into the end of its test name. GoogleTest wants these names
// unique and made of letters, digits and underscores, which is why the cases are named like
// identifiers.
INSTANTIATE_TEST_SUITE_P(Boards, ChangingSubLevel,
                         ::testing::Values(SubLevelCase{"FromTheFirst", 1, 2, true},
                                           SubLevelCase{"FromTheSecond", 2, 3, true},
                                           SubLevelCase{"FromTheLast", 3, 3, false}),
                         [](const ::testing::TestParamInfo<SubLevelCase>& p) { return std::string(p.param.name); });

// Pairs a limitType, spelled as in the level file, with the one extra button that should show for
// it; the other must be hidden.
struct LimitCase {
    const char* name;
    const char* limitType;
    bool extraMovesShown;
    bool extraTimeShown;
};

class BoostBar : public LevelLoadingTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(BoostBar, ShowsTheButtonThatFitsTheLimit) {
    // Written after the world was built but before play(), which is early enough because the
    // description is read when the level starts. The braces around "rows" nest as a list of
    // boards, one board object, and one key with its value.
    files.writeLevel(
        904,
        {{"limitType", GetParam().limitType}, {"limit", 30}, {"fields", {{{"rows", {". . .", ". . .", ". . ."}}}}}});
    play(904);
    ASSERT_EQ(controller().GetLastSubLevel(), 1);
    EXPECT_EQ(scene.extraMovesButton->activeSelf(), GetParam().extraMovesShown);
    EXPECT_EQ(scene.extraTimeButton->activeSelf(), GetParam().extraTimeShown);
    // The bomb button has to show under both limits; only the two extra buttons depend on the
    // limit type.
    EXPECT_TRUE(scene.level->find("BombButton")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Limits, BoostBar,
                         ::testing::Values(LimitCase{"Moves", "MOVES", true, false},
                                           LimitCase{"Time", "TIME", false, true}),
                         [](const ::testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

// One board size on one screen: landscape picks 1280 x 720 and otherwise the screen is 720 x 1280.
struct FramingCase {
    const char* name;
    int cols, rows;
    bool landscape;
};

class BoardFraming : public LevelLoadingTest, public ::testing::WithParamInterface<FramingCase> {};

// The board lands whole in the part of the screen the layout keeps for it (on a portrait screen
// between the counters above and the boost bar below; on a landscape one between the counters on
// the left and the boost bar on the right, under the banner), centred in it, and fills it along
// the side that limits it.
TEST_P(BoardFraming, TheBoardFitsThePartOfTheScreenLeftToIt) {
    const bool wide = GetParam().landscape;
    const float width = wide ? 1280 : 720, height = wide ? 720 : 1280;
    // The screen size and the kept borders have to be in place before play(), since the camera is
    // fitted to the board as part of the level start and the pan.
    world.world.setScreenSize(static_cast<int>(width), static_cast<int>(height));
    auto& framing = *controller().orientationGameCameraHandle;
    framing.portrait = {420, 180, 0, 0};
    framing.landscape = {100, 20, 440, 180};
    const OrientationGameCameraHandle::Frame kept = wide ? framing.landscape : framing.portrait;
    // Starts with one dot and adds a space and a dot for each further column, so 5 columns give ".
    // . . . .". Every row of the board repeats this string.
    const std::string row = [&] {
        std::string r = ".";
        for (int c = 1; c < GetParam().cols; ++c) r += " .";
        return r;
    }();
    files.writeLevel(
        905, {{"limitType", "MOVES"},
              {"limit", 20},
              {"colorLimit", 5},
              {"fields", {{{"rows", std::vector<std::string>(static_cast<std::size_t>(GetParam().rows), row)}}}}});
    play(905);
    // The camera starts beyond the last board, so screen positions mean nothing for this check
    // until the pan has ended.
    runUntilThePanEnds();
    FieldBoard& board = *controller().fieldBoards[0];
    Camera& camera = *controller().getComponent<Camera>();
    // The outer edges of the corner squares, on screen.
    const Vec3 first = board.GetSquare(0, 0)->worldPosition();
    const Vec3 last = board.GetSquare(board.maxCols() - 1, board.maxRows() - 1)->worldPosition();
    // A square's world position is its centre. Half a square is added outwards to reach the
    // board's edge: left and up from the first square, right and down from the last.
    const Vec3 half{board.squareWidth / 2, board.squareHeight / 2, 0};
    const Vec2 topLeft = camera.worldToScreenPoint({first.x - half.x, first.y + half.y, 0});
    const Vec2 bottomRight = camera.worldToScreenPoint({last.x + half.x, last.y - half.y, 0});
    // The part of the screen left for the board. In portrait 420 and 180 come off the height,
    // leaving 720 x 680; in landscape the borders leave 660 x 600.
    const float bandWidth = width - kept.keptLeft - kept.keptRight;
    const float bandHeight = height - kept.keptTop - kept.keptBottom;
    EXPECT_GE(topLeft.x, kept.keptLeft);
    EXPECT_LE(bottomRight.x, width - kept.keptRight);
    // Screen y grows upwards from the bottom edge, so the upper border is measured down from the
    // full height and the lower one from zero.
    EXPECT_LE(topLeft.y, height - kept.keptTop);
    EXPECT_GE(bottomRight.y, kept.keptBottom);
    // Centred in the band, and not shrunk further than the margins ask.
    EXPECT_NEAR((topLeft.y + bottomRight.y) / 2, kept.keptBottom + bandHeight / 2, 1);
    EXPECT_NEAR((topLeft.x + bottomRight.x) / 2, kept.keptLeft + bandWidth / 2, 1);
    // Only the side that limits the board has to be filled. A board of 9 x 5 leaves much of the
    // height empty, so the larger of the two ratios is the one to test.
    EXPECT_GT(std::max((bottomRight.x - topLeft.x) / bandWidth, (topLeft.y - bottomRight.y) / bandHeight), 0.8f);
}

// Four shapes, each on both orientations, so that width is the tighter side in some cases and
// height in others.
INSTANTIATE_TEST_SUITE_P(Sizes, BoardFraming,
                         ::testing::Values(FramingCase{"Small", 5, 5, false}, FramingCase{"Largest", 9, 9, false},
                                           FramingCase{"Wide", 9, 5, false}, FramingCase{"Tall", 6, 10, false},
                                           FramingCase{"SmallLandscape", 5, 5, true},
                                           FramingCase{"LargestLandscape", 9, 9, true},
                                           FramingCase{"WideLandscape", 9, 5, true},
                                           FramingCase{"TallLandscape", 6, 10, true}),
                         [](const ::testing::TestParamInfo<FramingCase>& p) { return std::string(p.param.name); });

TEST_F(LevelLoadingTest, ASecondCameraMoveWhileOneRunsDoesNothing) {
    play(kThreeBoardLevel);
    runUntilThePanEnds();
    LevelManager& c = controller();
    // Makes the second board current before the moves, so that an OnSublevelChanged in the log
    // comes from a finished move and not from the pan before it.
    c.CurrentSubLevel(2);
    log.clear();
    // The first move claims the camera and the second, started while it runs, must give up. If
    // both ran, the camera would not rest at 50, and the event would be logged twice.
    c.startRoutine(c.AnimateField({50, 0, 0}, 4));
    c.startRoutine(c.AnimateField({-50, 0, 0}, 4));
    world.runFor(8);
    EXPECT_NEAR(cameraPosition().x, 50, 1e-4);
    EXPECT_EQ(count("OnSublevelChanged"), 1);
}

TEST_F(LevelLoadingTest, TheMapDestroysTheBoards) {
    play(kThreeBoardLevel);
    runUntilThePanEnds();
    LevelManager& c = controller();
    // A copy of the handles, because the controller may empty its own list. A handle tests false
    // once its object is destroyed, so the copies can still tell whether the boards are gone.
    std::vector<Handle<FieldBoard>> boards = c.fieldBoards;
    log.clear();

    c.gameStatus(GameState::Map);
    // Gives the destruction one frame to take effect before the handles are looked at.
    world.frame();
    for (const auto& board : boards) EXPECT_FALSE(board) << "a board outlived the switch to the map";
    EXPECT_TRUE(scene.map->activeSelf());
    EXPECT_FALSE(scene.level->activeSelf());
    EXPECT_FLOAT_EQ(c.getComponent<Camera>()->orthographicSize, 5.3f);
    EXPECT_TRUE(scene.mapCamera->enabled());
    EXPECT_EQ(log, (ActionLog{"show LevelsMap", "OnMapState"}));

    // The same controller can play another level afterwards.
    play(kOneBoardLevel);
    EXPECT_EQ(c.GetLastSubLevel(), 1);
}

TEST_F(LevelLoadingTest, ALevelWithNoStoredDescriptionIsRefusedBeforePlayAndPlayStaysOnTheMap) {
    // Has to exist before play(), since the messages it should hold are logged during the status
    // change.
    LogCapture capture;
    log.clear();
    play(kMissingLevel);
    LevelManager& c = controller();
    EXPECT_EQ(c.gameStatus(), GameState::Map);
    EXPECT_TRUE(capture.contains("Level 9999")) << "the message does not name the level";
    EXPECT_GE(capture.count(LogLevel::Error), 1);
    EXPECT_TRUE(c.fieldBoards.empty());
    EXPECT_TRUE(scene.map->activeSelf());
    EXPECT_FALSE(scene.level->activeSelf());
    // A refused start must not count as a level played, so the counter stays where the fixture
    // reset it.
    EXPECT_EQ(CrosssceneData::passLevelCounter, 0);
    EXPECT_EQ(log, ActionLog{}) << "nothing of a level start may happen";
    // Runs on to show that the refusal is final and no later frame picks the level up again.
    world.runFor(2);
    EXPECT_EQ(c.gameStatus(), GameState::Map);

    // The start popup's look-up of the level's targets is refused the same way.
    EXPECT_FALSE(c.LoadLevel());
    EXPECT_EQ(c.levelData, nullptr);
}

TEST_F(LevelLoadingTest, AMalformedLevelFileEndsBackOnTheMapWithTheFileAndFieldNamed) {
    // The text is valid JSON, so it is the check of the values that has to turn the file down,
    // here for a limit of -3.
    files.writeLevel(903, {{"limit", -3}, {"fields", {{{"rows", {". . ."}}}}}});
    LogCapture capture;
    play(903);
    LevelManager& c = controller();
    EXPECT_EQ(c.gameStatus(), GameState::Map);
    EXPECT_TRUE(capture.contains("Levels/Level_903.json")) << "the message does not name the file";
    EXPECT_TRUE(capture.contains("limit")) << "the message does not name the field";
    EXPECT_TRUE(c.fieldBoards.empty());
    EXPECT_TRUE(scene.map->activeSelf());
    EXPECT_FALSE(scene.level->activeSelf());
}

// LoadLevel() alone only fills levelData: three board descriptions are there, but no board is
// built and the status stays on the map until PrepareGame is entered.
TEST_F(LevelLoadingTest, ChoosingALevelOnTheMapLoadsItsDescriptionWithoutBoards) {
    pref::OpenLevel.set(kThreeBoardLevel);
    LevelManager& c = controller();
    ASSERT_TRUE(c.LoadLevel());
    ASSERT_NE(c.levelData, nullptr);
    EXPECT_EQ(c.levelData->fields.size(), 3u);
    EXPECT_TRUE(c.fieldBoards.empty());
    EXPECT_EQ(c.gameStatus(), GameState::Map);
}

TEST_F(LevelLoadingTest, AnAbsentOrZeroOpenLevelMeansLevelOne) {
    // With nothing stored the preference reads as 0, so an absent value and a stored 0 take the
    // same path to level 1.
    EXPECT_EQ(LevelManager::openLevelNumber(), 1);
    pref::OpenLevel.set(0);
    EXPECT_EQ(LevelManager::openLevelNumber(), 1);
    pref::OpenLevel.set(7);
    EXPECT_EQ(LevelManager::openLevelNumber(), 7);
}

// Runs outside the fixture, because the scene must be built by a registered builder that a reload
// can call again; the fixture builds its scene only once.
TEST(LevelRestart, ReloadsTheSceneAndStartsTheSameLevelAgain) {
    CrosssceneData::reset();
    testing::LevelFiles files{{{kThreeBoardLevel, 3}}};
    testing::TestWorld world(files.config());
    ActionLog log;
    std::optional<testing::GameScene> scene;
    int builds = 0;
    world.world.registerScene("game", [&](Scene&) {
        ++builds;
        // Each build replaces the stored scene, so after the restart scene->controller is the new
        // controller. The earlier pointer, first, belongs to the scene that was torn down and is
        // not used again.
        scene = testing::BuildGameScene(log);
    });
    world.world.loadScene("game");
    world.frame();
    ASSERT_TRUE(scene);
    LevelManager* first = scene->controller;
    pref::OpenLevel.set(kThreeBoardLevel);
    first->gameStatus(GameState::PrepareGame);

    LogCapture capture;
    first->RestartLevel();
    ASSERT_TRUE(world.runUntil([&] { return capture.contains("restart"); }, 5));
    EXPECT_EQ(builds, 2) << "the scene was not rebuilt";
    LevelManager* second = LevelManager::THIS;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, scene->controller);
    EXPECT_EQ(second->currentLevel, kThreeBoardLevel);
    EXPECT_EQ(second->GetLastSubLevel(), 3);
    // The RestartLevel object may still exist when its message appears; one more frame lets it go.
    world.frame();
    EXPECT_FALSE(RestartLevel::exists());
    // Two starts, one by hand and one by the restart. The count survives the reload because it is
    // not kept in the scene.
    EXPECT_EQ(CrosssceneData::passLevelCounter, 2);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(AutomaticPlay, WithTheAISwitchAndATestLevelTheGameStartsThatLevelByItself) {
    CrosssceneData::reset();
    testing::LevelFiles files{{{kThreeBoardLevel, 3}}};
    // Written before the world is made, so the settings are already in place when the first scene
    // enters the map.
    files.writeRecord("Scriptable/DebugSettings", {{"AI", true}, {"testLevel", kThreeBoardLevel}});
    testing::TestWorld world(files.config());
    ActionLog log;
    std::optional<testing::GameScene> scene;
    int builds = 0;
    world.world.registerScene("game", [&](Scene&) {
        ++builds;
        scene = testing::BuildGameScene(log);
    });
    world.world.loadScene("game");
    // The first build is the initial load, and the second is the restart that entering the map
    // sets off. Only after that does the chosen level start.
    ASSERT_TRUE(world.runUntil([&] { return builds == 2; }, 5)) << "entering the map did not restart";
    EXPECT_EQ(pref::OpenLevel.get(), kThreeBoardLevel);
    // Asks through the static getter, since the controller was replaced along with the scene.
    ASSERT_TRUE(world.runUntil([&] { return LevelManager::GetGameStatus() == GameState::PrepareGame; }, 5));
    EXPECT_EQ(LevelManager::THIS->currentLevel, kThreeBoardLevel);
    EXPECT_EQ(LevelManager::THIS->GetLastSubLevel(), 3);
    // The restarted scene showed the map instead of restarting once more.
    world.runFor(1);
    EXPECT_EQ(builds, 2);
}

}  // namespace
}  // namespace orv
