#include "platform/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace orv {

namespace {
thread_local ReachabilityOverride* active = nullptr;
}

NetworkReachability interfaceReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (const ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        reachable = (flags & IFF_UP) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

NetworkReachability internetReachability() { return active ? active->status() : interfaceReachability(); }

ReachabilityOverride::ReachabilityOverride(NetworkReachability status) : status_(status), previous_(active) {
    active = this;
}

ReachabilityOverride::~ReachabilityOverride() {
    if (active == this) active = previous_;
}

}  // namespace orv
