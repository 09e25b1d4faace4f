/*
 * Validates event names, stamps them with a time and appends them to a file in a way that survives
 * interrupted writes. logEvent is the entry: it rejects a bad name, stores the event in memory,
 * then calls append, and reports success to the log only if append returns true.
 * checkAndFixDependencies prepares the parent folder but switches nothing off when that fails, so
 * later events still try the file.
 */
#include "platform/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/log.h"

namespace orv {

bool validAnalyticsEventName(const std::string& name) {
    // The casts matter because the character tests are undefined for negative char values.
    // "level_1" passes; "1level" and a 41-character name do not.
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
    if (!file_.empty() && file_.has_parent_path()) {
        // With an error code the call reports failure instead of throwing, and a folder that
        // already exists is no error.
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
    AnalyticsEvent event{name, now ? now() : utcTimestamp()};
    // Stored before the write, so an event the file refuses is still in events().
    events_.push_back(event);
    if (!append(event)) return;
    Log::infof("Analytics event {} at {}", event.name, event.time);
}

bool FileAnalytics::append(const AnalyticsEvent& event) {
    // Memory-only mode counts as success, so the event still reaches the log.
    if (file_.empty()) return true;
    std::string line = event.time + '\t' + event.name + '\n';
    auto failed = [&](int error) {
        Log::errorf("Analytics: the event {} cannot be written to {}: {}; it is not in the file", event.name,
                    file_.string(), std::strerror(error));
        return false;
    };
    // Read access is needed for the look at the last byte below; O_APPEND puts each write at the
    // end of the file.
    const int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return failed(errno);
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A line cut off by an earlier run (killed or out of room) is ended first, so that this
    // event gets a line of its own.
    if (regular && st.st_size > 0) {
        // Starts as a newline so that a failed read adds nothing.
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') line.insert(line.begin(), '\n');
    }
    // One write of the whole line. Cut short (a full disk, a file size limit), what it wrote is
    // taken back, so the file never holds half an event.
    std::size_t done = 0;
    int error = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so EIO stands for it and the loop cannot spin.
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // st_size is the length before this event: if 12 of 30 bytes reached a 100-byte file, it goes
    // back to 100. This relies on nothing else appending meanwhile.
    if (error != 0 && done > 0 && regular) (void)::ftruncate(fd, st.st_size);
    // Closing can report a late write error, but an earlier error is kept as the cause.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return failed(error);
    return true;
}

}  // namespace orv
