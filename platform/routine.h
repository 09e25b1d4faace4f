// Timed sequences as C++20 coroutines. A Routine is a member function of a component that
// returns `Routine`; `component.startRoutine(run(args))` starts it at once and runs it up to its
// first wait. Inside one:
//   co_await wait(0.5);            // scaled seconds (time scale 0 freezes it)
//   co_await waitUnscaled(0.5);    // real seconds, for the UI
//   co_await nextFrame();  co_await endOfFrame();  co_await fixedUpdate();
//   co_await until([&]{ return ready; });  co_await whileTrue([&]{ return busy; });
//   co_await other(args);          // runs another routine to its end
// A routine is stopped when its component's object is deactivated or destroyed; a routine that
// awaits a stopped one ends too. An exception ends only the routine that threw it, and is logged.
//
// GCC 12 destroys the temporaries of a co_await expression twice when the routine suspends. The
// awaiters here are safe with that (they own nothing by then), but a condition written in place
// must not own anything either: `co_await until([this] {...})` is fine, while a lambda that
// captures a shared_ptr or a std::function would be freed twice. Name such a wait first:
//   auto done = until([flag] { return *flag; });
//   co_await done;
// The same holds for the arguments of an awaited routine: `co_await child(ptr, 3)` is fine, while
// one that takes a Handle, a string or a shared_ptr is made first: `Routine r = child(h); co_await
// std::move(r);`.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>
#include "platform/coroutine.h"

namespace orv {

class Component;
struct RoutineState;
struct TimeState;
class Scheduler;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine that has not started runs it as part of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() &&;

    [[nodiscard]] Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// What a suspended routine waits for.
enum class WaitKind { None, Seconds, UnscaledSeconds, NextFrame, EndOfFrame, FixedUpdate, Until, While, Routine };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::weak_ptr<char> ownerAlive;
    WaitKind wait = WaitKind::None;
    double until = 0;  // time to resume at, for the seconds waits
    long frame = 0;    // frame the wait began in
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> awaited;  // the routine this one waits for
    std::shared_ptr<RoutineState> parent;   // the routine waiting for this one, when it is a child
    bool running = false;
    bool finished = false;  // ran to its end (or threw)
    bool stopped = false;   // stopped before its end
    [[nodiscard]] bool over() const { return finished || stopped; }
};

// A weak reference to a started routine, for stopping it or awaiting it from elsewhere.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    [[nodiscard]] bool running() const {
        auto s = state_.lock();
        return s && !s->over();
    }
    [[nodiscard]] bool finished() const {
        auto s = state_.lock();
        return s && s->finished;
    }
    [[nodiscard]] std::shared_ptr<RoutineState> lock() const { return state_.lock(); }
    explicit operator bool() const { return running(); }

    // Lets one routine wait for another that was started on its own.
    // Holds a plain pointer: the scheduler keeps the target alive at least until await_suspend,
    // and a plain pointer survives being destroyed twice (see the note at the top).
    struct Awaiter {
        RoutineState* target;
        bool await_ready() const noexcept { return !target || target->over(); }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return {state_.lock().get()}; }

private:
    std::weak_ptr<RoutineState> state_;
};

// The waits. Each sets what the suspended routine waits for; the scheduler resumes it.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

[[nodiscard]] WaitAwaiter wait(double seconds);
[[nodiscard]] WaitAwaiter waitUnscaled(double seconds);
[[nodiscard]] WaitAwaiter nextFrame();
[[nodiscard]] WaitAwaiter endOfFrame();
[[nodiscard]] WaitAwaiter nextFixedUpdate();  // named apart from Component::fixedUpdate
[[nodiscard]] WaitAwaiter until(std::function<bool()> predicate);
[[nodiscard]] WaitAwaiter whileTrue(std::function<bool()> predicate);

// Runs the routines of one world in the frame's passes.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    std::shared_ptr<RoutineState> start(Component& owner, Routine routine);
    void stop(const std::shared_ptr<RoutineState>& state);
    void stopOwnedBy(const Component& owner);
    void stopAll();

    // The frame's passes, called by the World in frame order.
    void runFixedPass();
    void runUpdatePass();
    void runEndOfFramePass();

    [[nodiscard]] std::size_t liveCount() const;

    // Used by the awaiters: starts `child` on the owner of `parent` as a part of it.
    bool startChild(RoutineState& parent, Routine::Handle child);
    // Used by the awaiters: a routine now waits for `kind`.
    void waitsFor(WaitKind kind) {
        if (kind == WaitKind::FixedUpdate || kind == WaitKind::Routine) fixedPassWanted_ = true;
        if (kind == WaitKind::EndOfFrame || kind == WaitKind::Routine) endOfFramePassWanted_ = true;
    }

private:
    void resume(const std::shared_ptr<RoutineState>& s);
    void afterResume(const std::shared_ptr<RoutineState>& s);
    void finish(const std::shared_ptr<RoutineState>& s);
    void destroyFrame(RoutineState& s);
    [[nodiscard]] static bool ready(const RoutineState& s, WaitKind pass, const TimeState& time);
    void runPass(WaitKind pass);
    // Whether a routine that is not over waits for `kind` or for another routine.
    [[nodiscard]] bool anyWaits(WaitKind kind) const;
    void compact();

    std::vector<std::shared_ptr<RoutineState>> routines_;
    int passDepth_ = 0;
    // Whether a routine may wait for the fixed step or the frame's end (or for another routine,
    // which every pass looks at). Most frames have none: those passes are then left out, where
    // they would only look at every routine waiting for something else.
    bool fixedPassWanted_ = false;
    bool endOfFramePassWanted_ = false;
};

}  // namespace orv
