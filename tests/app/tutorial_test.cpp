// A level's guided tutorial in the game's own scenes, on the virtual clock, with a finger: the hand
// over the dimmed board on the first play, only its swap taken, the first touch starting play, the
// next step after the board is still, and no hand on a second play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_data.h"
#include "board/square.h"
#include "core/level_manager.h"
#include "core/tutorial.h"
#include "match/swap_input.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "play/preference_keys.h"
#include "scene_driver.h"

namespace orv {
namespace {

using testing::Game;

// Levels 1 to `open` - 1 won, no daily gift due: the map opens on level `open`.
void openUpTo(Game& g, int open) {
    for (int n = 1; n < open; ++n) pref::LevelStars(n).set(g.tw.world.prefs(), 1);
    pref::ReachedLevel.set(g.tw.world.prefs(), open);
    pref::DailyRewardDay.set(g.tw.world.prefs(), 1000000);
    pref::BonusSpinDay.set(g.tw.world.prefs(), 1000000);
    g.tapButton("Play");
    ASSERT_EQ(g.scene(), "game");
}

// From the map through the start popup to the board.
void startLevel(Game& g, int level) {
    testing::tapLevel(g, level);
    ASSERT_NE(g.shown("MenuPlay"), nullptr);
    g.tapButton("Play");
    ASSERT_TRUE(g.tw.runUntil(
        [] {
            GameState s = LevelManager::GetGameStatus();
            return s == GameState::Tutorial || s == GameState::Playing;
        },
        20));
    g.tw.runFor(0.5);
}

Vec2 onScreen(int col, int row) {
    return Camera::main()->worldToScreenPoint(LevelManager::THIS->field()->GetSquare(col, row)->worldPosition());
}

// A finger drags the piece on one square onto its neighbour and is lifted.
void drag(Game& g, Vector2Int from, Vector2Int to) {
    const Vec2 a = onScreen(from.x, from.y), b = onScreen(to.x, to.y);
    g.pointer.down(a);
    g.tw.frame();
    g.pointer.move(a + (b - a) * 0.5f);
    g.tw.frame();
    g.pointer.move(b);
    g.tw.runFrames(3);
    g.pointer.up(b);
    g.tw.runFrames(2);
}

// The active object at a path such as "Tutorial/Hand", or null.
GameObject* shownAt(Game& g, const std::string& path) {
    const std::size_t slash = path.find('/');
    GameObject* obj = g.shown(path.substr(0, slash));
    if (obj && slash != std::string::npos) obj = obj->find(path.substr(slash + 1));
    return obj && obj->activeInHierarchy() ? obj : nullptr;
}

TutorialManager& tutorial() { return *LevelManager::THIS->gameObject().getComponent<TutorialManager>(); }

Vec3 handAt(Game& g) { return shownAt(g, "Tutorial/Hand")->transform().position(); }

TEST(Tutorial, TheHandShowsItsSwapOverTheDimmedBoardAndOnlyThatSwapIsTaken) {
    Game g("main");
    openUpTo(g, 3);
    startLevel(g, 3);
    LevelManager& lm = *LevelManager::THIS;
    ASSERT_EQ(g.state(), GameState::Tutorial);
    const TutorialStep step = lm.levelData->tutorialSteps.at(0);

    // The hand, its line, and every square but the move's line dimmed.
    ASSERT_NE(shownAt(g, "Tutorial/Hand"), nullptr);
    ASSERT_NE(shownAt(g, "TutorialPanel/Text"), nullptr);
    EXPECT_EQ(shownAt(g, "TutorialPanel/Text")->getComponent<UIText>()->text, step.text);
    int dimmed = 0;
    for (const auto& child : g.shown("Tutorial")->children()) dimmed += child->name == "Dim";
    EXPECT_EQ(tutorial().Lit().size(), 4u);
    EXPECT_EQ(dimmed, 8 * 8 - 4);

    // It draws the move over and over: moving across, and back where it was one loop later.
    const Vec3 first = handAt(g);
    g.tw.runFor(0.7);
    EXPECT_GT(std::hypot(handAt(g).x - first.x, handAt(g).y - first.y), 0.3f);
    g.tw.runFor(TutorialManager::kHandLoopSeconds - 0.7);
    EXPECT_NEAR(handAt(g).x, first.x, 0.02f);
    EXPECT_NEAR(handAt(g).y, first.y, 0.02f);

    // A dimmed piece does not take a finger.
    drag(g, {0, 0}, {1, 0});
    EXPECT_EQ(g.state(), GameState::Tutorial);
    EXPECT_EQ(lm.moveID, 0);

    // The hand's piece does: play starts, but moved any other way it stays.
    drag(g, step.from, {step.from.x - 1, step.from.y});
    g.tw.runFor(0.5);
    EXPECT_EQ(g.state(), GameState::Playing);
    EXPECT_EQ(lm.moveID, 0);
    EXPECT_EQ(SwapInput::THIS->swapsAccepted, 0);
    EXPECT_EQ(SwapInput::THIS->swapsUndone, 0);  // refused before any exchange
    EXPECT_TRUE(lm.tutorialTime);                // lifted: touches are held to the hand's pieces again
    EXPECT_NE(shownAt(g, "Tutorial/Hand"), nullptr);
    EXPECT_FALSE(pref::TutorialSeen(3).has(g.tw.world.prefs()));

    // The hand's move is made: the tutorial is over and stays over for this level.
    drag(g, step.from, step.to);
    ASSERT_TRUE(g.tw.runUntil([&] { return lm.moveID == 1; }, 2));
    g.tw.frame();
    EXPECT_EQ(g.shown("Tutorial"), nullptr);
    EXPECT_EQ(g.shown("TutorialPanel"), nullptr);
    EXPECT_FALSE(lm.tutorialTime);
    EXPECT_EQ(tutorial().Holding(), nullptr);
    EXPECT_TRUE(pref::TutorialSeen(3).has(g.tw.world.prefs()));
    ASSERT_TRUE(g.tw.runUntil([&] { return !lm.DragBlocked() && !lm.findMatchesStarted; }, 10));
    g.tw.runFor(1);
    drag(g, {0, 0}, {1, 0});  // any piece moves now, whether or not that swap stands
    ASSERT_TRUE(g.tw.runUntil([&] { return !lm.DragBlocked(); }, 5));
    EXPECT_GT(SwapInput::THIS->swapsAccepted + SwapInput::THIS->swapsUndone, 1);
}

TEST(Tutorial, TheNextStepFollowsOnceTheBoardIsStill) {
    Game g("main");
    openUpTo(g, 2);
    startLevel(g, 2);
    LevelManager& lm = *LevelManager::THIS;
    ASSERT_EQ(lm.levelData->tutorialSteps.size(), 2u);
    const TutorialStep first = lm.levelData->tutorialSteps[0], second = lm.levelData->tutorialSteps[1];
    ASSERT_NE(tutorial().Holding(), nullptr);
    EXPECT_EQ(tutorial().Holding()->text, first.text);

    drag(g, first.from, first.to);
    ASSERT_TRUE(g.tw.runUntil([&] { return g.state() == GameState::Tutorial; }, 15));
    ASSERT_NE(tutorial().Holding(), nullptr);
    EXPECT_EQ(tutorial().Holding()->text, second.text);
    EXPECT_EQ(shownAt(g, "TutorialPanel/Text")->getComponent<UIText>()->text, second.text);
    EXPECT_TRUE(lm.tutorialTime);

    drag(g, second.from, second.to);
    ASSERT_TRUE(g.tw.runUntil([&] { return lm.moveID == 2; }, 2));
    g.tw.runFor(10);
    EXPECT_EQ(g.shown("Tutorial"), nullptr);
    EXPECT_EQ(g.state(), GameState::Playing);
}

TEST(Tutorial, ThePanelLiesOverTheBoardUprightAndAfterTheScreenTurns) {
    Game g("main");
    openUpTo(g, 9);
    startLevel(g, 9);
    ASSERT_EQ(g.state(), GameState::Tutorial);
    auto check = [&](const char* layout) {
        SCOPED_TRACE(layout);
        GameObject* panel = g.shown("TutorialPanel");
        ASSERT_NE(panel, nullptr);
        const ScreenRect r = panel->getComponent<UIRect>()->onScreen();
        const FieldBoard& board = *LevelManager::THIS->field();
        const float half = (onScreen(1, 0).x - onScreen(0, 0).x) / 2;
        const float left = onScreen(0, 0).x - half, right = onScreen(board.maxCols() - 1, 0).x + half;
        const float top = onScreen(0, 0).y + half, bottom = onScreen(0, board.maxRows() - 1).y - half;
        EXPECT_NEAR(r.center.x, (left + right) / 2, 2);
        EXPECT_LE(r.size.x, right - left + 41);
        EXPECT_GE(r.center.y - r.size.y / 2, bottom - half);
        EXPECT_LE(r.center.y + r.size.y / 2, top + half);
        EXPECT_LE(r.center.y + r.size.y / 2, static_cast<float>(g.tw.world.screenHeight()));
    };
    check("upright");
    g.tw.world.setScreenSize(1280, 720);
    g.tw.runFrames(2);
    check("lying down");
    EXPECT_EQ(g.state(), GameState::Tutorial);
    EXPECT_NE(shownAt(g, "Tutorial/Hand"), nullptr);
}

TEST(Tutorial, PlayStartsAtOnceWhereThereIsNoHandToShow) {
    struct Case {
        const char* name;
        int level;
        bool seen;  // the level's tutorial was shown on an earlier play
    } cases[] = {
        {"a level played before", 3, true},
        {"a level without steps", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g("main");
        if (c.seen) pref::TutorialSeen(c.level).set(g.tw.world.prefs(), 1);
        openUpTo(g, c.level);
        startLevel(g, c.level);
        EXPECT_EQ(g.state(), GameState::Playing);
        EXPECT_EQ(g.shown("Tutorial"), nullptr);
        EXPECT_FALSE(LevelManager::THIS->tutorialTime);
    }
}

}  // namespace
}  // namespace orv
