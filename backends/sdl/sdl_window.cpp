#include "backends/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/input.h"
#include "platform/world.h"

namespace orv {
namespace {

Key keyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_w: return Key::W;
        case SDLK_l: return Key::L;
        case SDLK_r: return Key::R;
        case SDLK_s: return Key::S;
        case SDLK_b: return Key::B;
        case SDLK_g: return Key::G;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return Key::Other;
    }
}

SDL_Keycode codeFor(Key key) {
    switch (key) {
        case Key::Escape: return SDLK_ESCAPE;
        case Key::Space: return SDLK_SPACE;
        case Key::Return: return SDLK_RETURN;
        case Key::W: return SDLK_w;
        case Key::L: return SDLK_l;
        case Key::R: return SDLK_r;
        case Key::S: return SDLK_s;
        case Key::B: return SDLK_b;
        case Key::G: return SDLK_g;
        case Key::Left: return SDLK_LEFT;
        case Key::Right: return SDLK_RIGHT;
        case Key::Up: return SDLK_UP;
        case Key::Down: return SDLK_DOWN;
        case Key::Other: break;
    }
    return SDLK_UNKNOWN;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(World& world, WindowSettings settings, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow(world, std::move(settings)));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    w->videoStarted_ = true;
    // With no display SDL falls back to drivers that show nothing; those only count when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "SDL found no display, only its " + driver + " video driver";
        return nullptr;
    }
    const int logicalW = world.screenWidth(), logicalH = world.screenHeight();
    // The largest portrait window that fits the display, at most the logical size.
    int winH = logicalH, winW = logicalW;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        winH = std::min(logicalH, usable.h * 9 / 10);
        winW = winH * logicalW / logicalH;
    }
    w->window_ = SDL_CreateWindow(w->settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->sdl_) w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdl_) {
        error = SDL_GetError();
        return nullptr;
    }
    // Mouse events arrive in logical coordinates from here on, letterbox and all.
    SDL_RenderSetLogicalSize(w->sdl_, logicalW, logicalH);
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdl_, w->settings_.render);
    w->renderer_->skipUnchangedFrames(true);
    world.setRenderer(w->renderer_.get());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->sdl_, &info) == 0) {
        w->rendererName_ = info.name ? info.name : "";
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    return w;
}

SdlWindow::~SdlWindow() {
    if (World* current = World::currentOrNull(); current == &world_) world_.setRenderer(nullptr);
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 SdlWindow::toScreen(float x, float y) const {
    // SDL counts from the top; the world's screen counts from the bottom.
    const auto w = static_cast<float>(world_.screenWidth()), h = static_cast<float>(world_.screenHeight());
    return {std::clamp(x, 0.f, w), std::clamp(h - y, 0.f, h)};
}

void SdlWindow::pushPointer(Vec2 screen, bool down) {
    // Events carry window pixels; the renderer turns them back into logical ones on the way in.
    int x = 0, y = 0;
    SDL_RenderLogicalToWindow(sdl_, screen.x, static_cast<float>(world_.screenHeight()) - screen.y, &x, &y);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void SdlWindow::pushKey(Key key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = codeFor(key);
    SDL_PushEvent(&e);
}

bool SdlWindow::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    pointer_.down(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    pointer_.up(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                pointer_.move(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_KEYDOWN:
                // Editing keys repeat while held, as they do in any text field.
                if (e.key.keysym.sym == SDLK_BACKSPACE) world_.input().typeText("\b");
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) world_.input().typeText("\n");
                if (!e.key.repeat) world_.input().keyDown(keyFor(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT: world_.input().typeText(e.text.text); break;
            case SDL_KEYUP: world_.input().keyUp(keyFor(e.key.keysym.sym)); break;
            case SDL_WINDOWEVENT:
                // What the window showed may be gone: the next frame draws in full.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    renderer_->invalidate();
                break;
            default: break;
        }
    }
    return true;
}

long SdlWindow::run(const std::function<bool()>& keepGoing) {
    long frames = 0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (pollEvents()) {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::min(static_cast<double>(now - last) / frequency, settings_.maxFrameSeconds);
        last = now;
        world_.step(dt);  // draws through the renderer after lateUpdate, unless nothing changed
        if (renderer_->drewLastFrame()) SDL_RenderPresent(sdl_);
        ++frames;
        if (keepGoing && !keepGoing()) break;
        // A frame that was not presented did not wait for the display, and without vertical sync
        // none does: the loop waits out the rest of the frame itself, waking for the player's input.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < kFrameSeconds) SDL_WaitEventTimeout(nullptr, static_cast<int>((kFrameSeconds - spent) * 1000));
    }
    return frames;
}

}  // namespace orv
