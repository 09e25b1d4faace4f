// A service that registers itself as its thread's instance while it lives: constructing one makes
// it the thread's instance, destroying the registered one restores the instance it replaced (the
// latest one wins, so they nest).
#pragma once

namespace orv {

template <class T>
class ThreadRegistered {
public:
    ThreadRegistered(const ThreadRegistered&) = delete;
    ThreadRegistered& operator=(const ThreadRegistered&) = delete;

protected:
    // The instance registered on this thread, or nullptr.
    [[nodiscard]] static T* registered() { return static_cast<T*>(current_); }

    ThreadRegistered() : previous_(current_) { current_ = this; }
    ~ThreadRegistered() {
        if (current_ == this) current_ = previous_;
    }

private:
    static inline thread_local ThreadRegistered* current_ = nullptr;
    ThreadRegistered* previous_;
};

}  // namespace orv
