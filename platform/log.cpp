#include "platform/log.h"

#include <cstdio>

namespace orv {
namespace {
thread_local LogCapture* currentCapture = nullptr;
thread_local bool quiet = false;

void write(LogLevel level, std::string_view text) {
    if (currentCapture) {
        currentCapture->record({level, std::string(text)});
        return;
    }
    if (quiet) return;
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]", static_cast<int>(text.size()),
                 text.data());
}
}  // namespace

std::string logQuote(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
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
