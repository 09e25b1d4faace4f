#include "play/game_state_events.h"

#include <algorithm>

namespace orv {

GameStateEvents::Id GameStateEvents::subscribe(Handler handler) {
    Id id = nextId_++;
    entries_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
}

void GameStateEvents::unsubscribe(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void GameStateEvents::clear() { entries_.clear(); }

bool GameStateEvents::subscribed(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

void GameStateEvents::raise() {
    if (entries_.empty()) return;
    // Handlers change the list while it is raised; walk a copy and skip the ones removed meanwhile.
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
        if (!subscribed(e.id)) continue;
        if (*e.handler) (*e.handler)();
    }
}

}  // namespace orv
