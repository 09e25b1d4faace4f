// What one frame of level play costs on the headless virtual clock, next to an empty frame of a
// world with nothing in it: a level's board at rest, the frames of a whole bot game (mostly
// moves and cascades), and how many complete levels the bot plays per second on one core.
// Also what creating and tearing down many objects costs.
#include <benchmark/benchmark.h>

#include "app/scenes.h"
#include "backends/headless/headless.h"
#include "core/autoplay.h"
#include "core/game_state.h"
#include "core/level_flow.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/world.h"

namespace {
using namespace orv;

constexpr double kFrame = 1.0 / 60;

void BM_EmptyFrame(benchmark::State& state) {
    Log::setQuiet(true);
    World world;
    for (auto _ : state) world.step(kFrame);
}
BENCHMARK(BM_EmptyFrame);

// A level loaded and brought to play, then left alone: the board at rest. Argument 0 is the
// level, argument 1 whether it plays in the player's game scene (menus, counters, ads) or in the
// bot's least scene.
void BM_LevelFrameAtRest(benchmark::State& state) {
    Log::setQuiet(true);
    WorldConfig config;
    config.seed = 7;
    World world(config);
    HeadlessRunner runner(world);
    Random::initState(7);
    if (state.range(1)) registerScenes(world);
    else world.registerScene("game", buildAutoplayScene);
    Prefs::setInt("OpenLevel", static_cast<int>(state.range(0)));
    world.loadScene("game");
    runner.runUntil([] { return LevelManager::THIS && LevelManager::THIS->initialized(); }, 5);
    LevelManager& controller = *LevelManager::THIS;
    controller.gameStatus(GameState::PrepareGame);
    runner.runUntil([&] { return controller.gameStatus() == GameState::WaitForPopup && !controller.animStarted; },
                    10);
    if (MenuReference::THIS && MenuReference::THIS->PrePlay) MenuReference::THIS->PrePlay->setActive(false);
    controller.gameStatus(GameState::Tutorial);
    runner.runFor(3);
    if (controller.gameStatus() != GameState::Playing) state.SkipWithError("the level did not reach play");
    for (auto _ : state) world.step(kFrame);
}
BENCHMARK(BM_LevelFrameAtRest)->Args({1, 0})->Args({9, 0})->Args({1, 1})->Args({9, 1})->Unit(benchmark::kMicrosecond);

// Whole bot games of level 1: the time per frame over the game, and the levels per second.
void BM_BotLevel(benchmark::State& state) {
    double frames = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        AutoplayOptions options;
        AutoplayResult r = runAutoplay(static_cast<int>(state.range(0)), seed++, options);
        frames += r.seconds * 60;
    }
    state.counters["levels/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frame_us"] = benchmark::Counter(
        frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_BotLevel)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Objects made and torn down with their world: each should cost the same whatever the count.
void BM_WorldTeardown(benchmark::State& state) {
    Log::setQuiet(true);
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        GameObject& parent = GameObject::create("boards");
        for (int64_t i = 0; i < state.range(0); ++i) {
            GameObject& o = GameObject::create("piece", &parent);
            o.addComponent<Component>();
        }
        world->step(kFrame);
        world.reset();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WorldTeardown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
