/*
 * Answers requests from a table matched by exact address, else with the fallback. The callback is
 * posted to the current world's queue for a later drain; without a world it is dropped.
 */
#include "platform/web.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <fmt/format.h>

#include "platform/world.h"

namespace orv {

namespace {
std::shared_ptr<MainThreadQueue> currentQueue() {
    World* world = World::currentOrNull();
    return world ? world->mainThread() : nullptr;
}
}  // namespace

void LocalWebRequests::get(const std::string& url, double, WebCallback done) {
    requested.push_back(url);
    auto it = answers.find(url);
    WebResponse response = it != answers.end() ? it->second : fallback;
    if (auto queue = currentQueue()) queue->post([done = std::move(done), response] { done(response); });
}

}  // namespace orv
