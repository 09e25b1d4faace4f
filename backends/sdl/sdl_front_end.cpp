#include "backends/sdl/sdl_front_end.h"

#include <SDL_ttf.h>

#include <fmt/format.h>

#include "backends/sdl/offscreen.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_clipboard.h"
#include "backends/sdl/sdl_window.h"
#include "platform/web.h"

namespace orv {

std::unique_ptr<GameWindow> SdlFrontEnd::openWindow(World& world, WindowSettings settings, std::string& error) {
    return SdlWindow::open(world, std::move(settings), error);
}

std::unique_ptr<Speakers> SdlFrontEnd::openSpeakers() {
    auto speakers = std::make_unique<SdlAudio>();
    if (!speakers->available()) return nullptr;
    return speakers;
}

std::unique_ptr<ScreenPicture> SdlFrontEnd::picture(int width, int height, const RenderSettings& settings) {
    return std::make_unique<Offscreen>(width, height, settings);
}

std::unique_ptr<Clipboard> SdlFrontEnd::clipboard() { return std::make_unique<SdlClipboard>(); }

std::unique_ptr<WebRequests> SdlFrontEnd::network() {
#ifdef __EMSCRIPTEN__
    // A page answers its requests itself, as a headless run does: the probe and the time service
    // are other sites, which a page may not ask.
    return std::make_unique<LocalWebRequests>();
#else
    return std::make_unique<CurlWebRequests>();
#endif
}

void SdlFrontEnd::showErrorDialog(const std::string& message) { orv::showErrorDialog(message); }

bool SdlFrontEnd::fontOpens(const RenderSettings& settings, std::string& error) const {
    if (TTF_Init() != 0) {
        error = fmt::format("the font library did not start ({})", TTF_GetError());
        return false;
    }
    TTF_Font* f = TTF_OpenFont(settings.fontPath.c_str(), 24);
    if (f) TTF_CloseFont(f);
    else error = fmt::format("the font {} cannot be opened ({})", settings.fontPath, TTF_GetError());
    TTF_Quit();  // counted: a renderer that started the library keeps it
    return f != nullptr;
}

}  // namespace orv
