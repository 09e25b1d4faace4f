// Play without the mouse: the keyboard's cursor and focus over the real scenes, on the virtual clock.
#include <gtest/gtest.h>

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

TEST(KeyboardPlay, LevelOneIsWonWithTheKeysAlone) {
    Game g("game");
    // The game as it ships: the first-install gems pay for more moves when they run out.
    startAds(g.tw.world, 1, true);
    KeyboardPlay keys(g.tw.world);
    int pressed = 0;
    const bool won = playByKeys(g, keys, [] {
        return LevelManager::GetGameStatus() == GameState::PreWinAnimations || LevelManager::GetGameStatus() == GameState::Win;
    }, 60 * 60 * 10, &pressed);
    std::string shown;
    for (const KeyboardPlay::Target& t : keys.targets()) shown += (t.button ? testing::KeyboardPlayer::pathOf(t.button->gameObject()) : t.level->gameObject().name) + " ";
    ASSERT_TRUE(won) << shown << " focus " << keys.focused() << " state " << gameStateName(LevelManager::GetGameStatus()) << " after " << pressed << " keys";
    ASSERT_NE(SwapInput::THIS, nullptr);
    EXPECT_GT(SwapInput::THIS->swapsAccepted, 0);
    EXPECT_EQ(SwapInput::THIS->swapsUndone, 0) << "every move the player made was a match";
}

}  // namespace
}  // namespace orv
