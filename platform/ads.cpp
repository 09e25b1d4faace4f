/*
 * Controllers on one thread nest: the newest becomes current, and destroying it brings back its
 * predecessor.
 */
#include "platform/ads.h"

namespace orv {

namespace {
thread_local AdRequests* registered = nullptr;
}

AdRequests::AdRequests() : previous_(registered) { registered = this; }

AdRequests::~AdRequests() {
    if (registered == this) registered = previous_;
}

AdRequests* AdRequests::instance() { return registered; }

}  // namespace orv
