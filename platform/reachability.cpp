/*
 * Answers whether the machine is on a network, from this thread's override if there is one, else
 * from the browser or the list of network interfaces.
 */
#include "platform/reachability.h"
#include "platform/browser.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace orv {

NetworkReachability interfaceReachability() {
#ifdef __EMSCRIPTEN__
    // A page sees no network interfaces; the browser says whether it is online.
    return browserOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#else
    ifaddrs* list = nullptr;
    // A failed query counts as not reachable; there is no list to free then.
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (const ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, which must be skipped before its
        // family is read.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        reachable = (flags & IFF_UP) && !(flags & IFF_LOOPBACK);
    }
    // Only the flag outlives the loop, so the list can go here.
    freeifaddrs(list);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#endif
}

NetworkReachability internetReachability() {
    const ReachabilityOverride* active = ReachabilityOverride::registered();
    return active ? active->status() : interfaceReachability();
}

}  // namespace orv
