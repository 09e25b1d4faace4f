/*
 * Supplies the limits and error text of web requests, and the service that answers from a table.
 * An answer is settled inside `get` but handed to the world's queue, so `done` runs when that
 * queue is next drained.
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

long webTimeLimitMs(double seconds) {
    constexpr double kDayMs = 24 * 3600 * 1000.0;
    // Clamping would pass NaN through, and rounding it has no defined result.
    if (std::isnan(seconds)) return static_cast<long>(kDayMs);
    // 0.0002 s becomes 1 ms, 1.5 s becomes 1500, and infinity becomes the day's 86400000.
    return std::lround(std::clamp(seconds * 1000, 1.0, kDayMs));
}

std::string webAnswerTooLong(std::size_t maxAnswerBytes) {
    return fmt::format("the answer is longer than {} bytes", maxAnswerBytes);
}

void LocalWebRequests::get(const std::string& url, double, std::size_t maxAnswerBytes, WebCallback done) {
    requested.push_back(url);
    auto it = answers.find(url);
    WebResponse response = it != answers.end() ? it->second : fallback;
    // As the network would: an address that is not http or https (an empty one too) is never fetched.
    if (it == answers.end() && !url.starts_with("http://") && !url.starts_with("https://"))
        response = {.ok = false, .status = 0, .body = {}, .error = fmt::format("not a web address: \"{}\"", url)};
    if (response.body.size() > maxAnswerBytes)
        response = {.ok = false, .status = response.status, .body = {}, .error = webAnswerTooLong(maxAnswerBytes)};
    // Without a current world there is no queue, and `done` is dropped uncalled.
    if (auto queue = currentQueue()) queue->post([done = std::move(done), response] { done(response); });
}

}  // namespace orv
