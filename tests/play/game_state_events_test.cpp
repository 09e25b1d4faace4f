/*
 * Checks that an event's handlers may change the list of handlers while the event is being raised.
 * Handlers append letters to a string or bump a counter, so each expected value shows who ran and
 * in what order. Removals take effect at once, while additions wait for the next raise. The last
 * test covers the owning subscription object, which unsubscribes when it goes away.
 */
#include "play/game_state_events.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

TEST(GameStateEvents, HandlerRemovingItselfDuringRaiseRunsOnceAndOthersStillRun) {
    GameStateEvents event;
    std::string calls;
    // Declared before the handler because the handler needs its own id, which is only known once
    // subscribe has returned. The first raise gives "abc", the second "ac".
    GameStateEvents::Id self = 0;
    event.subscribe([&] { calls += "a"; });
    self = event.subscribe([&] {
        calls += "b";
        event.unsubscribe(self);
    });
    event.subscribe([&] { calls += "c"; });

    event.raise();
    event.raise();
    EXPECT_EQ(calls, "abcac");
}

TEST(GameStateEvents, HandlerRemovedByAnEarlierOneIsNotCalled) {
    GameStateEvents event;
    std::string calls;
    GameStateEvents::Id later = 0;
    event.subscribe([&] {
        calls += "a";
        event.unsubscribe(later);
    });
    later = event.subscribe([&] { calls += "b"; });
    event.raise();
    EXPECT_EQ(calls, "a");
    EXPECT_EQ(event.subscriberCount(), 1);
}

TEST(GameStateEvents, HandlerAddedDuringRaiseFirstRunsOnTheNextRaise) {
    GameStateEvents event;
    std::string calls;
    bool added = false;
    event.subscribe([&] {
        calls += "a";
        if (!added) {
            added = true;
            event.subscribe([&] { calls += "n"; });
        }
    });
    event.raise();
    EXPECT_EQ(calls, "a");
    event.raise();
    EXPECT_EQ(calls, "aan");
}

TEST(GameStateEvents, ClearingEverythingFromAHandlerStopsTheRaise) {
    GameStateEvents event;
    int later = 0;
    event.subscribe([&] { event.clear(); });
    event.subscribe([&] { ++later; });
    event.raise();
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(event.hasSubscribers());
    event.raise();  // nothing subscribed: nothing happens
}

// The count is 2: one raise inside the scope and one through the moved-to subscription. Moving
// passes the subscription on without ending or doubling it.
TEST(EventSubscription, EndsWhenDestroyedOrReset) {
    GameStateEvents event;
    int count = 0;
    {
        EventSubscription scoped(event, [&] { ++count; });
        event.raise();
    }
    event.raise();
    EventSubscription held(event, [&] { ++count; });
    EventSubscription moved = std::move(held);
    event.raise();
    moved.reset();
    event.raise();
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(event.hasSubscribers());
}

}  // namespace
}  // namespace orv
