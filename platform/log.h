// The log: one line per message at information or error level. Everything goes to stderr (or, in
// the window's game, to its log file) unless a test or tool installs a capture, which collects the
// lines instead.
#pragma once

#include <fmt/format.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text);
    static void error(std::string_view text);
    template <class... A>
    static void infof(fmt::format_string<A...> f, A&&... a) {
        info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void errorf(fmt::format_string<A...> f, A&&... a) {
        error(fmt::format(f, std::forward<A>(a)...));
    }

    // Silences the default stderr output of this thread (the bot and benchmarks use it).
    static void setQuiet(bool quiet);

    // From now on the log of every thread goes into `file` (appended, each line with its UTC
    // time), and to stderr too only with `echo`: the window's game keeps its chatter out of the
    // terminal a player started it from. A file larger than `rotateAt` bytes is first moved to
    // "FILE.1" (and that one to "FILE.2"). Returns why the file cannot be written; the log then
    // stays on stderr.
    [[nodiscard]] static std::string toFile(const std::filesystem::path& file, bool echo,
                                            std::uintmax_t rotateAt = 1 << 20);
    // Back to stderr (the file is closed).
    static void closeFile();
};

// Outside text (an answer, a stored value) as a log line quotes it: its first `maxBytes` bytes, cut
// at a whole character, and how many bytes were left out, so no answer makes a line of megabytes.
[[nodiscard]] std::string logQuote(std::string_view text, std::size_t maxBytes = 200);

// Collects this thread's log lines for as long as it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<LogLine>& lines() const { return lines_; }
    [[nodiscard]] bool contains(std::string_view fragment) const;
    [[nodiscard]] int count(LogLevel level) const;
    void clear() { lines_.clear(); }
    void record(LogLine line) { lines_.push_back(std::move(line)); }

private:
    std::vector<LogLine> lines_;
    LogCapture* previous_;
};

}  // namespace orv
