// The front end of a build without the SDL and network libraries: the `orvanta` command that starts
// fast for what needs no window or picture (the help, the store's listing, headless runs and the bot).
// It hands every run that needs a window, a picture or the speakers to the full front end
// (app/main.cpp); should one still get here, it fails the way a machine without a display does.
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "backends/sdl/offscreen.h"
#include "backends/sdl/sdl_clipboard.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/sdl_window.h"
#include "platform/web.h"

namespace orv {
namespace {
constexpr const char* kNoFrontEnd =
    "this command has no window or pictures of its own and found no orvanta-window beside it to hand them to";
}

std::string RenderSettings::defaultFontPath() {
    if (const char* env = std::getenv("ORVANTA_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Without the font library, a font opens when its file reads and starts as a TrueType or
// OpenType font (or a collection of them) does.
AssetFolders RenderSettings::defaultAssets() { return {}; }

bool RenderSettings::fontOpens(std::string& error) const {
    std::ifstream in(fontPath, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, 4)) {
        error = fmt::format("the font {} cannot be opened (it cannot be read)", fontPath);
        return false;
    }
    const std::string head(magic, 4);
    if (head == std::string("\0\1\0\0", 4) || head == "OTTO" || head == "true" || head == "ttcf") return true;
    error = fmt::format("the font {} cannot be opened (it is not a TrueType or OpenType font)", fontPath);
    return false;
}

std::unique_ptr<SdlWindow> SdlWindow::open(World&, WindowSettings, std::string& error) {
    error = kNoFrontEnd;
    return nullptr;
}
SdlWindow::~SdlWindow() = default;
void showErrorDialog(const std::string&) {}
long SdlWindow::run(const std::function<bool()>&) { return 0; }
void SdlWindow::pushPointer(Vec2, bool) {}
void SdlWindow::pushKey(Key, bool) {}
void SdlWindow::pushWheel(float) {}

SdlAudio::SdlAudio(AssetFolders assets) : assets_(std::move(assets)) {}
AssetFolders SdlAudio::defaultAssets() { return {}; }
SdlAudio::~SdlAudio() = default;
void SdlAudio::playEffect(const std::string&, float, const std::string&) {}
void SdlAudio::playMusic(const std::string&, bool, float, const std::string&) {}
void SdlAudio::stopMusic() {}
void SdlAudio::setGroupGain(const std::string&, float) {}
void SdlAudio::pause(bool) {}

Offscreen::Offscreen(int, int, RenderSettings) { throw std::runtime_error(kNoFrontEnd); }
Offscreen::Offscreen(int, int, int, int, RenderSettings) { throw std::runtime_error(kNoFrontEnd); }
Offscreen::~Offscreen() = default;
void Offscreen::draw(World&) {}
bool Offscreen::savePng(const std::filesystem::path&, std::string* error) const {
    if (error) *error = kNoFrontEnd;
    return false;
}
Color Offscreen::pixel(int, int) const { return {}; }
int Offscreen::width() const { return 0; }
int Offscreen::height() const { return 0; }

// Only a window asks the network; headless runs answer their requests locally.
CurlWebRequests::CurlWebRequests() = default;
CurlWebRequests::~CurlWebRequests() = default;
void CurlWebRequests::get(const std::string&, double, std::size_t, WebCallback done) {
    WebResponse response;
    response.error = kNoFrontEnd;
    done(response);
}

// Only a window uses the desktop's clipboard; headless runs keep what they copy.
void SdlClipboard::setText(const std::string&) {}

SdlRenderer::~SdlRenderer() = default;
void SdlRenderer::draw(World&) {}

}  // namespace orv
