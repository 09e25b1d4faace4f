// A process-wide event without arguments: the level controller's twelve events (OnMapState …
// OnCombo) are of this type. Components subscribe when enabled and unsubscribe when disabled;
// a handler may unsubscribe itself or others, or subscribe new handlers, while the event is raised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orv {

class GameStateEvents {
public:
    using Handler = std::function<void()>;
    using Id = std::uint64_t;

    GameStateEvents() = default;
    GameStateEvents(const GameStateEvents&) = delete;
    GameStateEvents& operator=(const GameStateEvents&) = delete;

    // Returns the id to unsubscribe with; ids are never reused.
    Id subscribe(Handler handler);
    // Unknown or already removed ids are ignored.
    void unsubscribe(Id id);
    void clear();

    // Calls, in subscription order, every handler that was subscribed when the raise began and is
    // still subscribed when its turn comes. Raising with no subscribers does nothing.
    void raise();
    void operator()() { raise(); }

    [[nodiscard]] bool hasSubscribers() const { return !entries_.empty(); }
    [[nodiscard]] int subscriberCount() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        Id id;
        // Shared so that a handler removed during its own call stays alive until it returns.
        std::shared_ptr<Handler> handler;
    };
    [[nodiscard]] bool subscribed(Id id) const;

    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

// Holds one subscription and ends it when destroyed or reset: a component keeps one per event it
// follows and resets it in onDisable.
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(GameStateEvents& event, GameStateEvents::Handler handler)
        : event_(&event), id_(event.subscribe(std::move(handler))) {}
    ~EventSubscription() { reset(); }
    EventSubscription(EventSubscription&& o) noexcept
        : event_(std::exchange(o.event_, nullptr)), id_(std::exchange(o.id_, 0)) {}
    EventSubscription& operator=(EventSubscription&& o) noexcept {
        if (this != &o) {
            reset();
            event_ = std::exchange(o.event_, nullptr);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    void reset() {
        if (event_) event_->unsubscribe(id_);
        event_ = nullptr;
        id_ = 0;
    }
    [[nodiscard]] bool active() const { return event_ != nullptr; }

private:
    GameStateEvents* event_ = nullptr;
    GameStateEvents::Id id_ = 0;
};

}  // namespace orv
