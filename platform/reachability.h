// Internet reachability as a status query, not a connection attempt: the machine counts as
// reachable over a local network when any network interface is up, is not the loopback, and has
// an address. Tests set the status instead.
#pragma once

#include <optional>

#include "platform/thread_registered.h"

namespace orv {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The override of this thread if one is set, else what the network interfaces say.
[[nodiscard]] NetworkReachability internetReachability();

// What the machine's network interfaces say, ignoring any override.
[[nodiscard]] NetworkReachability interfaceReachability();

// Sets this thread's reachability for as long as it lives; overrides nest.
class ReachabilityOverride : public ThreadRegistered<ReachabilityOverride> {
public:
    explicit ReachabilityOverride(NetworkReachability status) : status_(status) {}

    void set(NetworkReachability status) { status_ = status; }
    [[nodiscard]] NetworkReachability status() const { return status_; }

private:
    NetworkReachability status_;
    friend NetworkReachability internetReachability();
};

}  // namespace orv
