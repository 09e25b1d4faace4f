#include "platform/routine.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/world.h"

namespace orv {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();  // never started
}

Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{release()}; }

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineState* state = parent.promise().state;
    if (!state) {
        // Awaited outside a started routine: nothing can drive it, so it is dropped.
        child.destroy();
        return false;
    }
    return World::current().routines().startChild(*state, child);
}

void RoutineRef::Awaiter::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->wait = WaitKind::Routine;
    s->awaited = target->shared_from_this();
    World::current().routines().waitsFor(WaitKind::Routine);
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    World& world = World::current();
    const TimeState& t = world.time();
    world.routines().waitsFor(kind);
    s->wait = kind;
    s->frame = t.frameCount;
    s->predicate = std::move(predicate);
    if (kind == WaitKind::Seconds) s->until = t.time + seconds;
    if (kind == WaitKind::UnscaledSeconds) s->until = t.unscaledTime + seconds;
}

WaitAwaiter wait(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
WaitAwaiter waitUnscaled(double seconds) { return {WaitKind::UnscaledSeconds, seconds, {}}; }
WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
WaitAwaiter nextFixedUpdate() { return {WaitKind::FixedUpdate, 0, {}}; }
WaitAwaiter until(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }
WaitAwaiter whileTrue(std::function<bool()> predicate) { return {WaitKind::While, 0, std::move(predicate)}; }

Scheduler::~Scheduler() { stopAll(); }

std::shared_ptr<RoutineState> Scheduler::start(Component& owner, Routine routine) {
    auto s = std::make_shared<RoutineState>();
    s->handle = routine.release();
    if (!s->handle) return s;
    s->handle.promise().state = s.get();
    s->owner = &owner;
    owner.ownedRoutine_ = true;
    s->ownerAlive = owner.liveness().watch();
    routines_.push_back(s);
    resume(s);  // runs at once, up to its first wait
    return s;
}

bool Scheduler::startChild(RoutineState& parent, Routine::Handle child) {
    auto s = std::make_shared<RoutineState>();
    s->handle = child;
    s->handle.promise().state = s.get();
    s->owner = parent.owner;
    s->ownerAlive = parent.ownerAlive;
    routines_.push_back(s);
    // The parent waits for the child; it is resumed when the child ends (or stopped with it).
    s->parent = parent.shared_from_this();
    parent.wait = WaitKind::Routine;
    parent.awaited = s;
    waitsFor(WaitKind::Routine);
    resume(s);
    if (s->finished) {
        // Ran to its end without waiting: the parent goes straight on.
        s->parent.reset();
        parent.awaited.reset();
        parent.wait = WaitKind::None;
        return false;
    }
    return true;
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& s) {
    if (s->over() || !s->handle) return;
    s->wait = WaitKind::None;
    s->predicate = nullptr;
    s->running = true;
    s->handle.resume();
    s->running = false;
    afterResume(s);
}

void Scheduler::afterResume(const std::shared_ptr<RoutineState>& s) {
    if (s->stopped) {
        destroyFrame(*s);
        return;
    }
    if (s->handle.done()) finish(s);
}

void Scheduler::finish(const std::shared_ptr<RoutineState>& s) {
    if (auto err = s->handle.promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            Log::errorf("A timed sequence of '{}' ended with an error: {}", s->owner ? s->owner->name() : "?",
                        e.what());
        } catch (...) {
            Log::errorf("A timed sequence of '{}' ended with an unknown error", s->owner ? s->owner->name() : "?");
        }
    }
    s->finished = true;
    destroyFrame(*s);
    // A parent waiting on this child goes on at once, as if the child's code were its own.
    if (auto parent = s->parent) {
        s->parent.reset();
        if (!parent->over() && parent->awaited == s && !parent->running) {
            parent->awaited.reset();
            resume(parent);
        }
    }
}

void Scheduler::destroyFrame(RoutineState& s) {
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
    s.predicate = nullptr;
}

void Scheduler::stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->over()) return;
    s->stopped = true;
    if (!s->running) destroyFrame(*s);
    // Whoever waits on a stopped routine ends too, instead of waiting forever.
    if (auto parent = s->parent) {
        s->parent.reset();
        stop(parent);
    }
    for (auto& r : routines_)
        if (r->awaited == s && !r->over()) stop(r);
}

void Scheduler::stopOwnedBy(const Component& owner) {
    std::vector<std::shared_ptr<RoutineState>> owned;
    for (auto& r : routines_)
        if (r->owner == &owner && !r->over()) owned.push_back(r);
    for (auto& r : owned) stop(r);
}

void Scheduler::stopAll() {
    auto all = routines_;
    for (auto& r : all) {
        r->stopped = true;
        if (!r->running) destroyFrame(*r);
    }
    // A parent and the child it waits for hold each other: unlinked, both go with the scheduler.
    for (auto& r : all) {
        r->parent.reset();
        r->awaited.reset();
    }
    routines_.clear();
}

bool Scheduler::ready(const RoutineState& s, WaitKind pass, const TimeState& t) {
    switch (s.wait) {
        case WaitKind::None: return pass == WaitKind::NextFrame;
        case WaitKind::FixedUpdate: return pass == WaitKind::FixedUpdate;
        case WaitKind::EndOfFrame: return pass == WaitKind::EndOfFrame;
        case WaitKind::NextFrame: return pass == WaitKind::NextFrame && t.frameCount > s.frame;
        case WaitKind::Seconds:
            return pass == WaitKind::NextFrame && t.frameCount > s.frame && t.time >= s.until - 1e-9;
        case WaitKind::UnscaledSeconds:
            return pass == WaitKind::NextFrame && t.frameCount > s.frame && t.unscaledTime >= s.until - 1e-9;
        case WaitKind::Until:
            return pass == WaitKind::NextFrame && t.frameCount > s.frame && (!s.predicate || s.predicate());
        case WaitKind::While:
            return pass == WaitKind::NextFrame && t.frameCount > s.frame && (!s.predicate || !s.predicate());
        case WaitKind::Routine: return !s.awaited || s.awaited->over();
    }
    return false;
}

void Scheduler::runPass(WaitKind pass) {
    ++passDepth_;
    const TimeState& time = World::current().time();
    // Routines started during the pass first run on the next one.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        // Most routines wait on: they are looked at through the list's own reference, and one is
        // held only while it runs or stops.
        RoutineState* s = routines_[i].get();
        if (s->over() || s->running) continue;
        if (s->ownerAlive.expired()) {
            stop(s->shared_from_this());
            continue;
        }
        if (s->wait == WaitKind::Routine) {
            // Children resume their parents themselves; a parent whose awaited routine was stopped
            // elsewhere ends with it.
            if (s->awaited && s->awaited->stopped) stop(s->shared_from_this());
            else if (s->awaited && s->awaited->finished && !s->awaited->parent) {
                s->awaited.reset();
                if (pass == WaitKind::NextFrame) resume(s->shared_from_this());
                else s->wait = WaitKind::None;
            }
            continue;
        }
        if (ready(*s, pass, time)) resume(s->shared_from_this());
    }
    --passDepth_;
    if (passDepth_ == 0) compact();
}

// A routine whose owner has gone is stopped by the next pass that runs; the update pass always
// runs, and an owner that goes stops its routines itself in any case.
void Scheduler::runFixedPass() {
    if (!fixedPassWanted_) return;
    runPass(WaitKind::FixedUpdate);
    fixedPassWanted_ = anyWaits(WaitKind::FixedUpdate);
}

void Scheduler::runUpdatePass() { runPass(WaitKind::NextFrame); }

void Scheduler::runEndOfFramePass() {
    if (!endOfFramePassWanted_) return;
    runPass(WaitKind::EndOfFrame);
    endOfFramePassWanted_ = anyWaits(WaitKind::EndOfFrame);
}

bool Scheduler::anyWaits(WaitKind kind) const {
    return std::any_of(routines_.begin(), routines_.end(), [kind](const std::shared_ptr<RoutineState>& s) {
        return !s->over() && (s->wait == kind || s->wait == WaitKind::Routine);
    });
}

void Scheduler::compact() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->over() && !s->running; });
}

std::size_t Scheduler::liveCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->over(); }));
}

}  // namespace orv
