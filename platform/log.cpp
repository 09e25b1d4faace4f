/*
 * A message goes to the calling thread's innermost capture if there is one; otherwise to the open
 * log file, to stderr, or to both. The capture pointer and the quiet flag belong to each thread,
 * while the file is shared by all threads behind one mutex. Captures form a stack through
 * previous_, so they must end in reverse order, on the thread that made them.
 */
#include "platform/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace orv {
namespace {
thread_local LogCapture* currentCapture = nullptr;
thread_local bool quiet = false;

struct LogFile {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = true;
};
LogFile& logFile() {
    static LogFile f;
    return f;
}

void write(LogLevel level, std::string_view text) {
    if (currentCapture) {
        currentCapture->record({level, std::string(text)});
        return;
    }
    const char* tag = level == LogLevel::Error ? "[error]" : "[info]";
    LogFile& f = logFile();
    {
        std::lock_guard lock(f.mutex);
        if (f.file) {
            char when[32] = "";
            const std::time_t now = std::time(nullptr);
            std::tm utc{};
            if (gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
            std::fprintf(f.file, "%s %s %.*s\n", when, tag, static_cast<int>(text.size()), text.data());
            // Flushed line by line, so that what was logged before a crash is in the file.
            std::fflush(f.file);
            if (!f.echo) return;
        }
    }
    // Checked only after the file, so a quiet thread still writes there.
    if (quiet) return;
    std::fprintf(stderr, "%s %.*s\n", tag, static_cast<int>(text.size()), text.data());
}
}  // namespace

std::string Log::toFile(const std::filesystem::path& file, bool echo, std::uintmax_t rotateAt) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // On failure, such as a file that does not exist yet, file_size returns the largest value,
    // which passes the comparison; ec rules that case out.
    if (fs::file_size(file, ec) > rotateAt && !ec) {
        const fs::path first = file.string() + ".1", second = file.string() + ".2";
        // The older file moves first, or the second rename would replace it.
        if (fs::exists(first, ec)) fs::rename(first, second, ec);
        fs::rename(file, first, ec);
    }
    // Opened before the shared state is touched, so a failure leaves the current destination in
    // use.
    std::FILE* opened = std::fopen(file.c_str(), "a");
    if (!opened) return fmt::format("the log file {} cannot be written: {}", file.string(), std::strerror(errno));
    LogFile& f = logFile();
    std::lock_guard lock(f.mutex);
    if (f.file) std::fclose(f.file);
    f.file = opened;
    f.echo = echo;
    return {};
}

void Log::closeFile() {
    LogFile& f = logFile();
    std::lock_guard lock(f.mutex);
    if (f.file) std::fclose(f.file);
    f.file = nullptr;
    f.echo = true;
}

std::string logQuote(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // With 200 allowed bytes and a two-byte character at 199 and 200, the cut moves back to 199.
    std::size_t cut = maxBytes;
    // A UTF-8 continuation byte (10xxxxxx) is not cut from the character it belongs to.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("{}… ({} more bytes)", text.substr(0, cut), text.size() - cut);
}

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }
void Log::setQuiet(bool q) { quiet = q; }

LogCapture::LogCapture() : previous_(currentCapture) { currentCapture = this; }
LogCapture::~LogCapture() { currentCapture = previous_; }

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace orv
