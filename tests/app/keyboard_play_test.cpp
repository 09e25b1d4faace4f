// Play without the mouse: the keyboard's cursor and focus over the real scenes, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ads_startup.h"
#include "app/keyboard_play.h"
#include "match/swap_input.h"
#include "scene_driver.h"
#include "support/keyboard_player.h"

namespace orv {
namespace {

using testing::Game;

// Runs frames, pressing what the keyboard player wants every few frames, until `done`.
bool playByKeys(Game& g, KeyboardPlay& keys, const std::function<bool()>& done, int maxFrames, int* pressed = nullptr) {
    testing::KeyboardPlayer player;
    Key held = Key::Other;  // Other: none held
    for (int frame = 0; frame < maxFrames; ++frame) {
        g.tw.frame();
        keys.afterFrame();
        if (done()) return true;
        if (held != Key::Other) {
            g.tw.world.input().keyUp(held);
            held = Key::Other;
        } else if (frame % 3 == 0) {
            if (const std::optional<Key> next = player.next(keys)) {
                held = *next;
                g.tw.world.input().keyDown(held);
                if (pressed) ++*pressed;
            }
        }
    }
    return false;
}

// Presses a key and runs the frames a player's press takes.
void press(Game& g, KeyboardPlay& keys, Key k) {
    g.tw.world.input().keyDown(k);
    g.tw.frame();
    keys.afterFrame();
    g.tw.world.input().keyUp(k);
    for (int i = 0; i < 3; ++i) {
        g.tw.frame();
        keys.afterFrame();
    }
}

TEST(KeyboardPlay, LevelOneIsWonWithTheKeysAlone) {
    Game g("game");
    // The game as it ships: the first-install gems pay for more moves when they run out.
    startAds(g.tw.world, 1, true);
    KeyboardPlay keys(g.tw.world);
    int pressed = 0;
    const bool won = playByKeys(
        g, keys,
        [] {
            return LevelManager::GetGameStatus() == GameState::PreWinAnimations ||
                   LevelManager::GetGameStatus() == GameState::Win;
        },
        60 * 60 * 10, &pressed);
    std::string shown;
    for (const KeyboardPlay::Target& t : keys.targets())
        shown +=
            (t.button ? testing::KeyboardPlayer::pathOf(t.button->gameObject()) : t.level->gameObject().name) + " ";
    ASSERT_TRUE(won) << shown << " focus " << keys.focused() << " state "
                     << gameStateName(LevelManager::GetGameStatus()) << " after " << pressed << " keys";
    ASSERT_NE(SwapInput::THIS, nullptr);
    EXPECT_GT(SwapInput::THIS->swapsAccepted, 0);
    EXPECT_EQ(SwapInput::THIS->swapsUndone, 0) << "every move the player made was a match";
    // Return hurries the win sequence as a tap does (it takes some 7 s of game time untouched here).
    LevelManager* lm = LevelManager::THIS;
    ASSERT_TRUE(g.tw.runUntil([&] { return lm->gameStatus() == GameState::PreWinAnimations; }, 10));
    const double pressedAt = g.tw.world.time().unscaledTime;
    press(g, keys, Key::Return);
    ASSERT_TRUE(g.tw.runUntil([&] { return lm->gameStatus() == GameState::Win; }, 60));
    EXPECT_LT(g.tw.world.time().unscaledTime - pressedAt, 2);
}

TEST(KeyboardPlay, TheMapsArrowsWalkTheOpenLevelsAndReturnOpensOne) {
    Game g("game");
    startAds(g.tw.world, 1, true);  // the banner over the popups has buttons of its own
    KeyboardPlay keys(g.tw.world);
    g.tw.runFor(1);
    EXPECT_EQ(keys.focused(), "") << "nothing is focused before a key";
    press(g, keys, Key::Right);
    EXPECT_EQ(keys.focused(), "Level1") << "the level to play";
    press(g, keys, Key::Right);
    EXPECT_EQ(keys.focused(), "Level1") << "the locked levels are passed over";
    press(g, keys, Key::Return);
    ASSERT_TRUE(g.tw.runUntil([&] { return g.shown("MenuPlay") != nullptr; }, 3));
    // Tab walks the popup's buttons in reading order, then the banner's, and comes round.
    g.tw.runFor(1);
    std::vector<std::string> seen;
    for (int i = 0; i < 14; ++i) {
        press(g, keys, Key::Tab);
        seen.push_back(keys.focused());
    }
    EXPECT_NE(seen.front().find("MenuPlay/"), std::string::npos) << seen.front();
    bool inAds = false;
    for (const std::string& path : seen) {
        const bool ad = path.find("AdNetwork/") != std::string::npos;
        EXPECT_TRUE(ad || path.find("MenuPlay/") != std::string::npos) << path;
        if (ad) inAds = true;
        else if (inAds) break;  // round again
    }
    const auto play = std::find_if(seen.begin(), seen.end(), [](const std::string& p) { return p.ends_with("/Play"); });
    ASSERT_NE(play, seen.end());
    const auto again = std::find(play + 1, seen.end(), *play);
    EXPECT_NE(again, seen.end()) << "Tab comes round to the first button again";
    press(g, keys, Key::BackTab);
    EXPECT_EQ(keys.focused(), seen[seen.size() - 2]) << "Shift+Tab goes back";
    while (!keys.focused().ends_with("/Play")) press(g, keys, Key::Tab);
    press(g, keys, Key::Return);
    EXPECT_TRUE(g.tw.runUntil([] { return LevelManager::GetGameStatus() == GameState::Playing; }, 20));
}

TEST(KeyboardPlay, TheCursorWalksTheBoardPicksAndSwaps) {
    Game g("game");
    testing::playLevel(g, 1);
    KeyboardPlay keys(g.tw.world);
    g.tw.frame();
    keys.afterFrame();
    ASSERT_TRUE(keys.onBoard());
    ASSERT_TRUE(keys.cursor());
    EXPECT_EQ(*keys.cursor(), (KeyboardPlay::Cell{3, 3})) << "a new board starts in its middle";
    struct Case {
        Key key;
        int times;
        KeyboardPlay::Cell at;
    } walks[] = {{Key::Left, 1, {2, 3}},
                 {Key::Up, 2, {2, 1}},
                 {Key::Left, 9, {0, 1}} /* stops at the edge */,
                 {Key::Down, 9, {0, 6}},
                 {Key::Right, 9, {6, 6}}};
    for (const Case& w : walks) {
        for (int i = 0; i < w.times; ++i) press(g, keys, w.key);
        EXPECT_EQ(*keys.cursor(), w.at);
    }
    ASSERT_NE(g.shown("KeyboardCursor"), nullptr) << "the cursor is drawn";
    // Return picks the piece under the cursor and lets it go again.
    press(g, keys, Key::Return);
    ASSERT_NE(SwapInput::THIS->Selected(), nullptr);
    EXPECT_EQ(SwapInput::THIS->Selected()->square->col, 6);
    press(g, keys, Key::Return);
    EXPECT_EQ(SwapInput::THIS->Selected(), nullptr);
    // Picked, an arrow moves the piece that way: the swap stands or slides back.
    press(g, keys, Key::Space);
    press(g, keys, Key::Up);
    g.tw.runFor(2);
    EXPECT_EQ(SwapInput::THIS->swapsAccepted + SwapInput::THIS->swapsUndone, 1);
    EXPECT_EQ(*keys.cursor(), (KeyboardPlay::Cell{6, 5})) << "the cursor follows the piece";
}

}  // namespace
}  // namespace orv
