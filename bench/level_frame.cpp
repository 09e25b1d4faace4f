// What one frame of level play costs on the headless virtual clock, next to an empty frame of a
// world with nothing in it: a level's board at rest, the frames of a whole bot game (mostly
// moves and cascades), and how many complete levels the bot plays per second on one core (level 1,
// an 8x8 level, and every 8x8 level in turn).
// Also what creating and tearing down many objects costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/scenes.h"
#include "backends/headless/headless.h"
#include "board/level_data.h"
#include "board/loading_manager.h"
#include "bot/autoplay.h"
#include "core/level_flow.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "play/game_state.h"
#include "play/preference_keys.h"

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
    pref::OpenLevel.set(static_cast<int>(state.range(0)));
    world.loadScene("game");
    runner.runUntil([] { return LevelManager::THIS && LevelManager::THIS->initialized(); }, 5);
    LevelManager& controller = *LevelManager::THIS;
    controller.gameStatus(GameState::PrepareGame);
    runner.runUntil([&] { return controller.gameStatus() == GameState::WaitForPopup && !controller.animStarted; }, 10);
    if (MenuReference::THIS && MenuReference::THIS->PrePlay) MenuReference::THIS->PrePlay->setActive(false);
    controller.gameStatus(GameState::Tutorial);
    runner.runFor(3);
    if (controller.gameStatus() != GameState::Playing) state.SkipWithError("the level did not reach play");
    for (auto _ : state) world.step(kFrame);
}
BENCHMARK(BM_LevelFrameAtRest)->Args({1, 0})->Args({9, 0})->Args({1, 1})->Args({9, 1})->Unit(benchmark::kMicrosecond);

// What an empty frame of an empty world costs, timed here so that a figure and its baseline come
// from the same run.
double emptyFrameMicroseconds() {
    Log::setQuiet(true);
    World world;
    constexpr int kFrames = 200000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) world.step(kFrame);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / kFrames;
}

// The shipped levels of one 8x8 board, read from their descriptions.
const std::vector<int>& levels8x8() {
    static const std::vector<int> levels = [] {
        Log::setQuiet(true);
        World world;
        Resources& resources = world.resources();
        std::vector<int> out;
        for (int level = 1; level <= LoadingManager::LastLevel(resources); ++level) {
            const LevelLoadResult loaded = LoadingManager::LoadForPlay(resources, level);
            if (loaded && loaded.level->fields.size() == 1 && loaded.level->fields[0].maxRows == 8 &&
                loaded.level->fields[0].maxCols == 8)
                out.push_back(level);
        }
        return out;
    }();
    return levels;
}

// Whole bot games: the complete levels per second on one core (goal: 1,000 of 8x8), and the time
// per frame over the games next to an empty frame. Argument 0: the level, or 0 for every 8x8 level
// in turn; argument 1: whether the bot plays in the game's own scenes (menus, counters, ads), as
// the simulator does, or in its least scene.
void BM_BotLevel(benchmark::State& state) {
    double frames = 0;
    unsigned seed = 1;
    std::size_t next = 0;
    const std::vector<int>& mix = levels8x8();
    for (auto _ : state) {
        int level = static_cast<int>(state.range(0));
        if (level == 0) level = mix[next++ % mix.size()];
        AutoplayOptions options;
        if (state.range(1)) options.registerScenes = registerScenes;
        AutoplayResult r = runAutoplay(level, seed++, options);
        frames += r.seconds * 60;
    }
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["goal_levels/s"] = 1000;
    if (state.range(0) == 0) state.counters["levels_in_turn"] = static_cast<double>(mix.size());
    state.counters["frame_us"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                    benchmark::Counter::kIs1000);
    state.counters["empty_frame_us"] = emptyFrameMicroseconds();
}
BENCHMARK(BM_BotLevel)
    ->ArgNames({"level", "gameScenes"})
    ->Args({1, 0})
    ->Args({9, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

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
