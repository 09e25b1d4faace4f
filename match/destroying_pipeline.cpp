/*
 * Destroys batches of pieces strictly in the order they were queued. DestroyItems only appends a
 * batch; the Loop coroutine, started by the one instance that THIS points to, takes batches from
 * the front, checks targets, destroys the pieces with the requested delays and then runs the
 * callback. WaitWhileDestroyPipeline turns that callback into something a coroutine can await.
 */
#include "match/destroying_pipeline.h"

#include "board/item.h"
#include "board/square.h"
#include "match/target_checks.h"
#include "platform/log.h"
#include "platform/world.h"
#include "play/play_state.h"

namespace orv {

thread_local DestroyingPipeline* DestroyingPipeline::THIS = nullptr;

DestroyingPipeline::DestroyingPipeline() {
    if (!THIS) THIS = this;
}

DestroyingPipeline::~DestroyingPipeline() {
    if (THIS == this) THIS = nullptr;
}

DestroyingPipeline& DestroyingPipeline::Instance() {
    if (THIS && !THIS->destroyed()) return *THIS;
    THIS = nullptr;
    return GameObject::create("DestroyingPipeline").addComponent<DestroyingPipeline>();
}

void DestroyingPipeline::start() {
    // One queue per scene: a second one removes itself.
    if (THIS != this) {
        orv::destroy(&gameObject());
        return;
    }
    startRoutine(Loop());
}

void DestroyingPipeline::DestroyItems(const std::vector<Item*>& items, Delays delays, std::function<void()> callback) {
    DestroyBunch bunch;
    const bool log = PlayState::THIS && PlayState::THIS->DebugSettings.DestroyLog;
    for (Item* it : items) {
        bunch.items.emplace_back(it);
        if (log && it) Log::infof("Add to pipeline {}", it->name());
    }
    bunch.callback = std::move(callback);
    bunch.delays = delays;
    pipeline.push_back(std::move(bunch));
}

Routine DestroyingPipeline::Pause(double seconds) { co_await wait(seconds); }

Routine DestroyingPipeline::Loop() {
    for (;;) {
        while (!pipeline.empty()) {
            // Works on a copy, since more batches may be queued during the waits below; the entry
            // itself stays at the front until its pieces are done.
            DestroyBunch bunch = pipeline.front();
            std::vector<Square*> squares;
            for (const auto& h : bunch.items)
                if (Item* it = h.get(); it && it->square) squares.push_back(it->square.get());
            if (!squares.empty()) TargetChecks::CheckSquares(squares);
            if (bunch.delays.before) co_await wait(*bunch.delays.before);
            for (const auto& h : bunch.items) {
                // The per-piece delays also run for pieces already gone: three handles with 0.1
                // before and 0.2 after take about 0.9 seconds.
                if (bunch.delays.beforeevery) co_await wait(*bunch.delays.beforeevery);
                if (Item* it = h.get()) it->DestroyItem(true, true, nullptr, false);
                if (bunch.delays.afterevery) co_await wait(*bunch.delays.afterevery);
            }
            if (bunch.delays.after) co_await wait(*bunch.delays.after);
            // Removed before the callback runs, so a callback that queues another batch finds this
            // one already gone.
            pipeline.pop_front();
            if (bunch.callback) bunch.callback();
        }
        co_await nextFixedUpdate();
    }
}

WaitAwaiter WaitWhileDestroyPipeline(const std::vector<Item*>& items, Delays delays) {
    // Shared ownership keeps the flag alive for both lambdas after this function returns.
    auto finished = std::make_shared<bool>(false);
    DestroyingPipeline::Instance().DestroyItems(items, delays, [finished] { *finished = true; });
    return whileTrue([finished] { return !*finished; });
}

}  // namespace orv
