// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP), turned into a request to leave:
// a run that holds a StopSignals finishes its frame, saves and says why it stopped, as the window
// does when it is closed, instead of dying with what it played unsaved and its output unwritten.
// A second such signal ends the process at once, as it would have without this.
#pragma once

namespace orv {

class StopSignals {
public:
    StopSignals();
    // Puts back what the signals did before.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to leave, or 0.
    [[nodiscard]] static int received();
    // "SIGTERM", "SIGINT" or "SIGHUP".
    [[nodiscard]] static const char* name(int signal);
    // The exit status of a run that left for `signal`: 128 + its number, as a shell reports it.
    [[nodiscard]] static int exitStatus(int signal) { return 128 + signal; }
};

}  // namespace orv
