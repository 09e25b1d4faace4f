// Weak handles to engine objects. An object that others may outlive is referred to through a
// Handle, which reads as empty once the object has been destroyed: "if the piece still exists"
// is `if (piece)`. Objects hand out handles through their `handle()` / `Handle<T>(obj)`.
#pragma once

#include <memory>

namespace orv {

// The token an object keeps alive for as long as it exists; handles watch it.
class Liveness {
public:
    Liveness() : token_(std::make_shared<char>(0)) {}
    Liveness(const Liveness&) : Liveness() {}  // a copy is a different object
    // Assigning keeps this object's own token, whatever it is assigned from (itself too).
    Liveness& operator=(const Liveness&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    void kill() { token_.reset(); }
    [[nodiscard]] std::weak_ptr<char> watch() const { return token_; }
    [[nodiscard]] bool alive() const { return token_ != nullptr; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT: reads as "no object"
    Handle(T* obj) {           // NOLINT: taking a handle from a live object is the common case
        if (obj) {
            ptr_ = obj;
            watch_ = obj->liveness().watch();
        }
    }
    Handle(T& obj) : Handle(&obj) {}  // NOLINT
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& o)
        : ptr_(o.get()), watch_(o.watchToken()) {}  // NOLINT

    [[nodiscard]] T* get() const { return watch_.expired() ? nullptr : ptr_; }
    [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { *this = Handle(); }
    [[nodiscard]] std::weak_ptr<char> watchToken() const { return watch_; }

    // Same object, whether or not it still lives.
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> watch_;
};

}  // namespace orv
