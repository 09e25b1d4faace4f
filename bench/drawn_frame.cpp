// What a drawn frame of level play costs natively: the game's frame and its drawing by the SDL
// software renderer, as the window and the browser page draw it, on a screen of the logical size
// (720 x 1280) and of the size the page's benchmark shows it at (a 390 x 844 phone at twice its
// pixels shows it 780 x 1387). The
// hint plays the level (the debug switch), and the frames are told apart into those of a cascade
// (the board is busy: drags are blocked while pieces match and fall) and those of a board at rest.
// Like the window and the page, the renderer draws only the part of the screen that changed.
// The browser's benchmark (tests/web/bench.mjs) prints the page's figure for the same frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/scenes.h"
#include "backends/headless/headless.h"
#include "backends/sdl/offscreen.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "match/ai.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/world.h"
#include "play/game_state.h"
#include "play/preference_keys.h"

namespace {
using namespace orv;

constexpr double kFrame = 1.0 / 60;

double median(std::vector<double> xs) {
    if (xs.empty()) return 0;
    std::nth_element(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(xs.size() / 2), xs.end());
    return xs[xs.size() / 2];
}

// Arguments: the level and the screen's width and height. Each iteration is one frame; the level is played by the hint
// from the start, so the figures cover its swaps, cascades and rests.
void BM_DrawnLevelFrame(benchmark::State& state) {
    Log::setQuiet(true);
    WorldConfig config;
    config.seed = 1;
    World world(config);
    HeadlessRunner runner(world);
    Random::initState(1);
    registerScenes(world);
    pref::OpenLevel.set(static_cast<int>(state.range(0)));
    world.loadScene("game");
    runner.runUntil([] { return LevelManager::THIS && LevelManager::THIS->initialized(); }, 5);
    LevelManager& controller = *LevelManager::THIS;
    controller.gameStatus(GameState::PrepareGame);
    runner.runUntil([&] { return controller.gameStatus() == GameState::WaitForPopup && !controller.animStarted; }, 10);
    if (MenuReference::THIS && MenuReference::THIS->PrePlay) MenuReference::THIS->PrePlay->setActive(false);
    controller.gameStatus(GameState::Tutorial);
    runner.runFor(3);
    if (controller.gameStatus() != GameState::Playing) {
        state.SkipWithError("the level did not reach play");
        return;
    }
    controller.DebugSettings.AI = true;
    if (AI::THIS) AI::THIS->_debugSettings.AI = true;

    Offscreen screen(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), 720, 1280);
    // As the window and the page draw: only what changed since the frame before.
    screen.renderer().skipUnchangedFrames(true);
    std::vector<double> cascade, rest;
    for (auto _ : state) {
        const bool busy = controller.DragBlocked();
        const auto start = std::chrono::steady_clock::now();
        world.step(kFrame);
        screen.draw(world);
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        (busy ? cascade : rest).push_back(took.count());
    }
    state.counters["cascade_frame_us"] = median(cascade);
    state.counters["rest_frame_us"] = median(rest);
    state.counters["cascade_frames"] = static_cast<double>(cascade.size());
}
BENCHMARK(BM_DrawnLevelFrame)
    ->Args({1, 720, 1280})
    ->Args({1, 780, 1387})
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
