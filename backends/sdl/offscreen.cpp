#include "backends/sdl/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include <fmt/format.h>

namespace orv {

Offscreen::Offscreen(int width, int height, RenderSettings settings)
    : Offscreen(width, height, width, height, std::move(settings)) {}

Offscreen::Offscreen(int width, int height, int logicalWidth, int logicalHeight, RenderSettings settings) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(fmt::format("Cannot make a {}x{} screen: {}", width, height, SDL_GetError()));
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(fmt::format("Cannot draw off screen: {}", SDL_GetError()));
    }
    if (logicalWidth != width || logicalHeight != height) SDL_RenderSetLogicalSize(sdl_, logicalWidth, logicalHeight);
    renderer_ = std::make_unique<SdlRenderer>(sdl_, std::move(settings));
}

Offscreen::~Offscreen() {
    renderer_.reset();  // its textures belong to the SDL renderer
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
}

void Offscreen::draw(World& world) {
    renderer_->draw(world);
    SDL_RenderPresent(sdl_);
}

bool Offscreen::savePng(const std::filesystem::path& file, std::string* error) const {
    if (IMG_SavePNG(surface_, file.c_str()) == 0) return true;
    if (error) *error = fmt::format("Cannot write the screenshot {}: {}", file.string(), IMG_GetError());
    return false;
}

Color Offscreen::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::clear();
    auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, static_cast<float>(a) / 255};
}

int Offscreen::width() const { return surface_->w; }
int Offscreen::height() const { return surface_->h; }

}  // namespace orv
