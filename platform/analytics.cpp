/*
 * Logs named events: the name is checked, the event is stamped with a time and kept in memory,
 * then appended to the file. Memory comes first, so an event whose write fails still appears in
 * events(). The file is opened afresh for each event, so no handle is held between calls.
 */
#include "platform/analytics.h"

#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/log.h"

namespace orv {

bool validAnalyticsEventName(const std::string& name) {
    // The cast matters because passing a negative char to std::isalpha is undefined. "level_3"
    // passes, while "3_level" fails on its first character.
    if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string utcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

FileAnalytics::FileAnalytics(std::filesystem::path file) : now(utcTimestamp), file_(std::move(file)) {}

std::filesystem::path FileAnalytics::fileIn(const std::filesystem::path& dataDir) { return dataDir / "analytics.tsv"; }

void FileAnalytics::checkAndFixDependencies(const std::function<void(bool usable)>& then) {
    bool usable = true;
    // A bare file name has no parent path, so there is no folder to make.
    if (!file_.empty() && file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) {
            Log::errorf("Analytics: the folder {} cannot be made ({}); events stay in memory",
                        file_.parent_path().string(), ec.message());
            usable = false;
        }
    }
    if (then) then(usable);
}

void FileAnalytics::logEvent(const std::string& name) {
    if (!validAnalyticsEventName(name)) {
        Log::errorf("Analytics: the event name \"{}\" is not 1 to 40 letters, digits and underscores; it is not logged",
                    name);
        return;
    }
    // The clock is a public member and may be empty; the wall clock then steps in.
    AnalyticsEvent event{name, now ? now() : utcTimestamp()};
    events_.push_back(event);
    if (!append(event)) return;
    Log::infof("Analytics event {} at {}", event.name, event.time);
}

bool FileAnalytics::append(const AnalyticsEvent& event) {
    // Having no file counts as success, so logEvent still writes its log line.
    if (file_.empty()) return true;
    std::ofstream out(file_, std::ios::app);
    if (out) out << event.time << '\t' << event.name << '\n';
    // Testing after the write covers a file that did not open as well as a stream that failed
    // while writing.
    if (!out) {
        Log::errorf("Analytics: the event {} cannot be written to {}", event.name, file_.string());
        return false;
    }
    return true;
}

}  // namespace orv
