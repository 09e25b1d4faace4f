// An off-screen screen: an SDL software renderer drawing into a memory surface, with no display
// and no video driver. Headless runs use it to write PNG screenshots of what the window would show.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/sdl_renderer.h"
#include "platform/front_end.h"
#include "platform/math.h"

struct SDL_Surface;

namespace orv {

class Offscreen : public ScreenPicture {
public:
    // A `width` x `height` screen. Throws std::runtime_error when SDL cannot make one.
    Offscreen(int width, int height, RenderSettings settings = {});
    // A screen of `width` x `height` pixels showing a logical screen of another size, scaled to fit
    // as a window of that size would show it.
    Offscreen(int width, int height, int logicalWidth, int logicalHeight, RenderSettings settings = {});
    ~Offscreen() override;
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    void draw(World& world) override;
    [[nodiscard]] bool savePng(const std::filesystem::path& file, std::string* error) const override;
    [[nodiscard]] bool savePng(const std::filesystem::path& file) const { return savePng(file, nullptr); }
    // The colour of one pixel of the last drawing, x from the left and y from the top.
    [[nodiscard]] Color pixel(int x, int y) const;

    [[nodiscard]] SdlRenderer& renderer() { return *renderer_; }
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace orv
