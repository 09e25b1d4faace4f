// The cost of one frame step of the engine with 1,000 live routines and 500 objects whose
// components have per-frame calls, on the headless virtual clock.
#include <benchmark/benchmark.h>

#include "platform/log.h"
#include "platform/world.h"

namespace {
using namespace orv;

struct Ticker : Component {
    int ticks = 0;
    void update() override { ++ticks; }
    void lateUpdate() override { ticks ^= 1; }
};

struct Waiter : Component {
    int resumes = 0;
    Routine loop(int kind) {
        for (;;) {
            if (kind == 0) co_await nextFrame();
            else if (kind == 1) co_await wait(0.05);
            else co_await until([this] { return (resumes & 1) == 0; });
            ++resumes;
        }
    }
};

void BM_FrameStep(benchmark::State& state) {
    Log::setQuiet(true);
    World world;
    for (int i = 0; i < 500; ++i) GameObject::create("ticker").addComponent<Ticker>();
    auto& waiterObj = GameObject::create("waiters");
    for (int i = 0; i < 10; ++i) {
        auto& w = waiterObj.addComponent<Waiter>();
        for (int r = 0; r < 100; ++r) w.startRoutine(w.loop(r % 3));
    }
    world.step(1.0 / 60);
    for (auto _ : state) world.step(1.0 / 60);
    state.counters["routines"] = static_cast<double>(world.routines().liveCount());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
