// The analytics SDK: a check of its dependencies, then events logged by name. The game's
// implementation appends each event with its time to "analytics.tsv" in the data folder (one
// "time<TAB>name" line, the time in UTC as 2026-12-23T19:48:46Z) and writes it to the log; a run
// with no data folder keeps the events in memory. An SDK registers itself as its thread's SDK
// while it exists.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/thread_registered.h"

namespace orv {

class Analytics : public ThreadRegistered<Analytics> {
public:
    virtual ~Analytics() = default;

    // The SDK of this thread, or nullptr when none exists.
    [[nodiscard]] static Analytics* current() { return registered(); }

    // Checks (and where it can, fixes) what the SDK needs, then calls `then` whatever the result.
    virtual void checkAndFixDependencies(const std::function<void(bool usable)>& then) = 0;
    virtual void logEvent(const std::string& name) = 0;
};

struct AnalyticsEvent {
    std::string name;
    std::string time;  // UTC, 2026-12-23T19:48:46Z
};

// Event names are 1 to 40 letters, digits and underscores, starting with a letter.
[[nodiscard]] bool validAnalyticsEventName(const std::string& name);

class FileAnalytics : public Analytics {
public:
    // Events go to `file`; an empty path keeps them in memory only.
    explicit FileAnalytics(std::filesystem::path file = {});

    // The events file in a data folder.
    [[nodiscard]] static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

    void checkAndFixDependencies(const std::function<void(bool usable)>& then) override;
    void logEvent(const std::string& name) override;

    // Every event logged while this SDK lived, written to the file or not.
    [[nodiscard]] const std::vector<AnalyticsEvent>& events() const { return events_; }
    // The clock of the event times (the wall clock unless a test sets one).
    std::function<std::string()> now;

private:
    bool append(const AnalyticsEvent& event);
    std::filesystem::path file_;
    std::vector<AnalyticsEvent> events_;
};

// The current UTC time as 2026-12-23T19:48:46Z.
[[nodiscard]] std::string utcTimestamp();

}  // namespace orv
