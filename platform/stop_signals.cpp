#include "platform/stop_signals.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace orv {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
std::atomic<int> receivedSignal{0};
struct sigaction previous[std::size(kSignals)];

extern "C" void onStopSignal(int signal) {
    // Only a lock-free store: nothing else is safe in a handler.
    receivedSignal.store(signal);
}

}  // namespace

StopSignals::StopSignals() {
    receivedSignal.store(0);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND: a second signal finds the default action again and ends the process.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

int StopSignals::received() { return receivedSignal.load(); }

const char* StopSignals::name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

}  // namespace orv
