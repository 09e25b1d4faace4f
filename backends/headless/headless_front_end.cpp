/*
 * Answers each front end request without a display: a window or speakers come back as null, a
 * picture throws, and the clipboard and network get local objects that work. One shared message
 * explains the refusals.
 */
#include "backends/headless/headless_front_end.h"

#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/android.h"
#include "platform/web.h"

namespace orv {
namespace {
constexpr const char* kNoFrontEnd =
    "this command has no window or pictures of its own and found no orvanta-window beside it to hand them to";
}

std::unique_ptr<GameWindow> HeadlessFrontEnd::openWindow(World&, WindowSettings, std::string& error) {
    error = kNoFrontEnd;
    return nullptr;
}

std::unique_ptr<Speakers> HeadlessFrontEnd::openSpeakers() { return nullptr; }

// There is no error parameter to fill here, unlike in openWindow, so the message travels in the
// exception.
std::unique_ptr<ScreenPicture> HeadlessFrontEnd::picture(int, int, const RenderSettings&) {
    throw std::runtime_error(kNoFrontEnd);
}

std::unique_ptr<Clipboard> HeadlessFrontEnd::clipboard() { return std::make_unique<RecordingClipboard>(); }

std::unique_ptr<WebRequests> HeadlessFrontEnd::network() { return std::make_unique<LocalWebRequests>(); }

void HeadlessFrontEnd::showErrorDialog(const std::string&) {}

bool HeadlessFrontEnd::fontOpens(const RenderSettings& settings, std::string& error) const {
    std::ifstream in(settings.fontPath, std::ios::binary);
    char magic[4] = {};
    // A file shorter than four bytes fails here as well, just like a missing one.
    if (!in.read(magic, 4)) {
        error = fmt::format("the font {} cannot be opened (it cannot be read)", settings.fontPath);
        return false;
    }
    // The explicit lengths matter: the first signature starts with a zero byte, at which a plain C
    // string would end.
    const std::string head(magic, 4);
    if (head == std::string("\0\1\0\0", 4) || head == "OTTO" || head == "true" || head == "ttcf") return true;
    error = fmt::format("the font {} cannot be opened (it is not a TrueType or OpenType font)", settings.fontPath);
    return false;
}

}  // namespace orv
