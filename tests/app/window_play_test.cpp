// The real window on a virtual display (Xvfb), played without the mouse: level 1 by the keyboard
// alone to a win, and a swap by a game controller (SDL's virtual one). Every key and button goes
// through the window's event queue. A run without a display starts itself again under xvfb-run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ads/ads_startup.h"
#include "app/keyboard_play.h"
#include "app/scenes.h"
#include "backends/sdl/sdl_window.h"
#include "match/swap_input.h"
#include "support/keyboard_player.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Runs this test case again under xvfb-run when there is no display; true when this process is
// the one with the display (the test goes on), false when the case ran elsewhere.
bool hasXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

bool onVirtualDisplay() {
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) return true;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The display's libraries (D-Bus, Mesa's JIT) keep memory to the end of the process; that is theirs.
    const std::string command =
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 "
        "1280x1024x24' '" +
        self + "' --gtest_filter='" + info->test_suite_name() + "." + info->name() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the case failed on the virtual display: run " << command;
    return false;
}

// The game in a window, as the player starts it (ads and all), with a player of keys.
struct WindowGame {
    testing::TestWorld tw;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<KeyboardPlay> keys;

    WindowGame() {
        registerScenes(tw.world);
        startAds(tw.world, 1, false);  // a full-screen ad waits for the player to close it
        std::string why;
        window = SdlWindow::open(tw.world, {}, why);
        if (!window) return;
        keys = std::make_unique<KeyboardPlay>(tw.world);
        tw.world.loadScene("game");
    }

    // Runs the window until `done`, pressing (through `press`) what the keyboard player wants;
    // false when the time ran out first.
    bool play(const std::function<void(Key, bool)>& press, const std::function<bool()>& done, double seconds) {
        testing::KeyboardPlayer player;
        std::optional<Key> held;
        long frame = 0;
        bool finished = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        window->run([&] {
            keys->afterFrame();
            if ((finished = done())) return false;
            if (held) {
                press(*held, false);
                held.reset();
            } else if (++frame % 4 == 0) {
                held = player.next(*keys);
                if (held) press(*held, true);
            }
            return std::chrono::steady_clock::now() < until;
        });
        return finished;
    }
};

TEST(WindowPlay, LevelOneIsWonByTheKeyboardAlone) {
    if (!hasXvfb() && !std::getenv("DISPLAY")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps)";
    if (!onVirtualDisplay()) return;
    WindowGame g;
    ASSERT_TRUE(g.window);
    const bool won = g.play([&](Key k, bool down) { g.window->pushKey(k, down); },
                            [] {
                                const GameState s = LevelManager::GetGameStatus();
                                return s == GameState::PreWinAnimations || s == GameState::Win;
                            },
                            400);
    EXPECT_TRUE(won) << "state " << gameStateName(LevelManager::GetGameStatus());
    ASSERT_NE(SwapInput::THIS, nullptr);
    EXPECT_GT(SwapInput::THIS->swapsAccepted, 0);
}

TEST(WindowPlay, AGameControllerPicksAndSwapsAPiece) {
    if (!hasXvfb() && !std::getenv("DISPLAY")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps)";
    if (!onVirtualDisplay()) return;
    WindowGame g;
    ASSERT_TRUE(g.window);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Orvanta test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    const auto buttonFor = [](Key k) {
        switch (k) {
            case Key::Left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            case Key::Right: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
            case Key::Up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
            case Key::Down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
            case Key::Tab: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
            case Key::BackTab: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
            default: return SDL_CONTROLLER_BUTTON_A;  // Return and Space
        }
    };
    const bool swapped =
        g.play([&](Key k, bool down) { SDL_JoystickSetVirtualButton(pad, buttonFor(k), down ? 1 : 0); },
               [] { return SwapInput::THIS && SwapInput::THIS->swapsAccepted > 0; }, 120);
    EXPECT_EQ(g.window->controllers(), 1);
    EXPECT_TRUE(swapped) << "state " << gameStateName(LevelManager::GetGameStatus());
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace orv
