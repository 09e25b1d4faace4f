#include "backends/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#ifdef __linux__
#include <unistd.h>
#endif

#include "platform/asset_folders.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace orv {
namespace {

Key keyFor(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    switch (code) {
        case SDLK_TAB: return (mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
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
        case Key::Tab:
        case Key::BackTab: return SDLK_TAB;
        case Key::Other: break;
    }
    return SDLK_UNKNOWN;
}

#ifdef __EMSCRIPTEN__
// The window the page plays in, for the page's back button.
SdlWindow* pageWindow = nullptr;
#endif

// The name of the OpenGL driver behind `renderer` when it draws in software (Mesa's llvmpipe,
// softpipe or swrast); empty for a graphics card's driver or a renderer that is not OpenGL.
std::string softwareRasterizer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    const std::string name = info.name;
    if (name != "opengl" && name != "opengles2") return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* driver = getString(kGlRenderer);
    if (!driver) return {};
    const std::string text = reinterpret_cast<const char*>(driver);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (text.find(soft) != std::string::npos) return text;
    return {};
}

// Why Mesa's OpenGL could only draw in software here, known without loading it: it is told to
// (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER), or there is no graphics card's device this user may
// open. Empty when OpenGL may have a card (then the renderer made tells).
std::string softwareOnlyOpenGl() {
#ifdef __linux__
    if (const char* s = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); s && *s) {
        const std::string_view v = s;
        if (v == "1" || v == "true" || v == "yes" || v == "y") return "software (LIBGL_ALWAYS_SOFTWARE)";
    }
    if (const char* g = SDL_getenv("GALLIUM_DRIVER"); g)
        for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
            if (std::string_view(g) == soft) return std::string(soft) + " (GALLIUM_DRIVER)";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if ((name.starts_with("renderD") || name.starts_with("card")) &&
            ::access(entry.path().c_str(), R_OK | W_OK) == 0)
            return {};
    }
    // A card whose driver makes no such device (NVIDIA's own without its DRM module).
    if (::access("/dev/nvidia0", R_OK | W_OK) == 0) return {};
    return "a software rasterizer (no graphics card to open)";
#else
    return {};
#endif
}

// The size and place kept from the last run, when they still fit on a display of this one.
std::optional<SdlWindow::Place> readPlace(const std::filesystem::path& file) {
    if (file.empty()) return std::nullopt;
    std::ifstream in(file);
    SdlWindow::Place p;
    int full = 0;
    if (!(in >> p.x >> p.y >> p.w >> p.h >> full) || p.w < 64 || p.h < 64 || p.w > 16384 || p.h > 16384)
        return std::nullopt;
    const SDL_Rect wanted{p.x, p.y, p.w, p.h};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds, meet;
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &meet) && meet.w >= 64 &&
            meet.h >= 64)
            return p;
    }
    return std::nullopt;  // the display it was on is gone: open centred
}

bool keptFullscreen(const std::filesystem::path& file) {
    std::ifstream in(file);
    int x = 0, y = 0, w = 0, h = 0, full = 0;
    return static_cast<bool>(in >> x >> y >> w >> h >> full) && full == 1;
}

// The game's icon: three red pieces in a row on the board's purple, as the desktop entry's.
void setIcon(SDL_Window* window) {
    const AssetFolders assets{Resources::defaultRoot(), Resources::defaultOverlay()};
    const std::filesystem::path file = assets.find(kWindowIconFile);
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        Log::errorf("The window's icon {} cannot be read ({})", file.string(), IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Device pixels per window pixel: above 1 on a high-density display, where SDL's drawable is
// larger than the window.
float pixelDensity(SDL_Window* window, SDL_Renderer* renderer) {
    int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    if (SDL_GetRendererOutputSize(renderer, &drawableW, &drawableH) != 0 || windowW <= 0) return 1;
    return static_cast<float>(drawableW) / static_cast<float>(windowW);
}

bool isArrow(SDL_Keycode code) {
    return code == SDLK_LEFT || code == SDLK_RIGHT || code == SDLK_UP || code == SDLK_DOWN;
}

// A game controller plays as the keyboard does: the pad moves, A picks and presses, B goes back,
// the shoulder buttons move the focus.
std::optional<Key> keyForButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
        case SDL_CONTROLLER_BUTTON_A: return Key::Return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START: return Key::Escape;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::Tab;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::BackTab;
        default: return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(World& world, WindowSettings settings, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow(world, std::move(settings)));
    w->openedAt_ = std::chrono::steady_clock::now();
    // The class is read when the video starts.
    // (SDL 2.26 reads it from the environment as well as from its hints.)
    for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
        SDL_SetHint(name, w->settings_.windowClass.c_str());
        ::setenv(name, w->settings_.windowClass.c_str(), 1);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    w->videoStarted_ = true;
    // Controllers are a bonus: a machine without them plays with the keyboard and the mouse.
    w->padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // With no display SDL falls back to drivers that show nothing; those only count when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "SDL found no display, only its " + driver + " video driver";
        return nullptr;
    }
    const int logicalW = world.screenWidth(), logicalH = world.screenHeight();
    // The largest window of the screen's shape that fits the display, at most the logical size.
    int winH = logicalH, winW = logicalW;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        winH = std::min(logicalH, usable.h * 9 / 10);
        winW = winH * logicalW / logicalH;
        if (winW > usable.w * 9 / 10) {
            winW = usable.w * 9 / 10;
            winH = winW * logicalH / logicalW;
        }
    }
    int winX = SDL_WINDOWPOS_CENTERED, winY = SDL_WINDOWPOS_CENTERED;
    bool fullscreen = w->settings_.fullscreen;
    if (const std::optional<Place> kept = readPlace(w->settings_.placeFile)) {
        // A window kept in the other shape than the one asked for opens at its place, in the
        // shape asked for; the window's shape is the screen's.
        const bool keptWide = kept->w > kept->h;
        winX = kept->x, winY = kept->y;
        if (keptWide == world.landscape()) winW = kept->w, winH = kept->h;
        w->windowed_ = Place{winX, winY, winW, winH};
        fullscreen = fullscreen || keptFullscreen(w->settings_.placeFile);
    }
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const auto makeWindow = [&] { return SDL_CreateWindow(w->settings_.title.c_str(), winX, winY, winW, winH, flags); };
    // Where OpenGL could only draw in software, SDL's software renderer is taken at once: loading
    // OpenGL to find that out costs tens of MiB and much of the first frame's time.
    const bool driverAsked = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
    if (!driverAsked) w->softwareGl_ = softwareOnlyOpenGl();
    if (!w->softwareGl_.empty()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->window_ = makeWindow();
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    if (w->softwareGl_.empty())
        w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (w->sdl_ && !driverAsked) {
        w->softwareGl_ = softwareRasterizer(w->sdl_);
        if (!w->softwareGl_.empty()) {
            // A software OpenGL draws with the processor, as SDL's own software renderer does, but
            // sends the whole window to the display for every frame shown; on the window's own
            // surface only the part that changed is sent. The window is made again because SDL
            // gave the first one to OpenGL.
            SDL_DestroyRenderer(w->sdl_);
            w->sdl_ = nullptr;
            SDL_DestroyWindow(w->window_);
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            w->window_ = makeWindow();
            if (!w->window_) {
                error = SDL_GetError();
                return nullptr;
            }
        }
    }
    if (!w->sdl_) w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdl_) {
        error = SDL_GetError();
        return nullptr;
    }
    // Mouse events arrive in logical coordinates from here on, letterbox and all.
    SDL_RenderSetLogicalSize(w->sdl_, logicalW, logicalH);
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdl_, w->settings_.render);
    w->fitScreenToWindow();
    w->renderer_->skipUnchangedFrames(true);
    w->renderer_->setPixelDensity(pixelDensity(w->window_, w->sdl_));
    world.setRenderer(w->renderer_.get());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->sdl_, &info) == 0) {
        w->rendererName_ = info.name ? info.name : "";
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    // SDL's software renderer draws into the window's surface, which keeps what it holds.
    w->keptSurface_ = w->rendererName_ == "software";
    if (w->keptSurface_) w->vsync_ = false;  // its frames go out through the surface, not the renderer's present
    w->renderer_->drawOntoKeptTarget(w->keptSurface_);
    setIcon(w->window_);
    return w;
}

void showErrorDialog(const std::string& message) {
    // A dialog needs a display; without one the message is only printed.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Orvanta", message.c_str(), nullptr) != 0)
        Log::errorf("the error could not be shown in a dialog: {}", SDL_GetError());
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::raiseIfAsked() {
    if (settings_.raiseFile.empty() || ++framesSinceRaiseCheck_ < 60) return;
    framesSinceRaiseCheck_ = 0;
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(settings_.raiseFile, ec);
    if (ec) {
        if (!raiseSeen_) raiseSeen_ = std::filesystem::file_time_type::min();  // not asked yet
        return;
    }
    if (raiseSeen_ && *raiseSeen_ != written) {
        ++raised_;
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }
    raiseSeen_ = written;
}

bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlWindow::toggleFullscreen() {
    if (!fullscreen()) rememberPlace();
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    renderer_->invalidate();
}

void SdlWindow::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (settings_.onPause) settings_.onPause(paused);
}

void SdlWindow::stickMoved(unsigned char axis, short value) {
    constexpr int kPushed = 20000, kBack = 8000;  // apart, so that a stick held near the edge does not flicker
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
    Key& held = x ? stickX_ : stickY_;
    Key now = held;
    if (value <= -kPushed) now = x ? Key::Left : Key::Up;
    else if (value >= kPushed) now = x ? Key::Right : Key::Down;
    else if (value > -kBack && value < kBack) now = Key::Other;
    if (now == held) return;
    if (held != Key::Other) world_.input().keyUp(held);
    if (now != Key::Other) world_.input().keyDown(now);
    held = now;
}

void SdlWindow::rememberPlace() {
    if (!window_ || fullscreen() || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
        return;
    Place p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.w, &p.h);
    if (p.w > 0 && p.h > 0) windowed_ = p;
}

void SdlWindow::savePlace() const {
    if (settings_.placeFile.empty() || !windowed_ || !window_) return;
    std::ofstream out(settings_.placeFile, std::ios::trunc);
    out << windowed_->x << ' ' << windowed_->y << ' ' << windowed_->w << ' ' << windowed_->h << ' '
        << (fullscreen() ? 1 : 0) << '\n';
    // A place that cannot be kept costs the player nothing but the place.
    if (!out) Log::errorf("the window's place cannot be kept in {}", settings_.placeFile.string());
}

SdlWindow::~SdlWindow() {
#ifdef __EMSCRIPTEN__
    if (pageWindow == this) pageWindow = nullptr;
#endif
    rememberPlace();
    savePlace();
    if (World* current = World::currentOrNull(); current == &world_) world_.setRenderer(nullptr);
    renderer_.reset();
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::fitScreenToWindow() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    // The logical screen keeps its two sides and lies down when the window is wider than high.
    const int longSide = std::max(world_.screenWidth(), world_.screenHeight());
    const int shortSide = std::min(world_.screenWidth(), world_.screenHeight());
    const int logicalW = w > h ? longSide : shortSide, logicalH = w > h ? shortSide : longSide;
    if (logicalW == world_.screenWidth() && logicalH == world_.screenHeight()) return;
    world_.setScreenSize(logicalW, logicalH);
    SDL_RenderSetLogicalSize(sdl_, logicalW, logicalH);
    if (renderer_) renderer_->invalidate();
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
    e.key.keysym.mod = key == Key::BackTab ? KMOD_LSHIFT : KMOD_NONE;
    SDL_PushEvent(&e);
}

void SdlWindow::pushWheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window_);
    e.wheel.y = static_cast<Sint32>(std::lround(notches));
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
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
            case SDL_MOUSEWHEEL:
                world_.input().scroll(
                    static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
                break;
            case SDL_MOUSEMOTION:
                pointer_.move(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_KEYDOWN:
                // Editing keys repeat while held, as they do in any text field.
                if (e.key.keysym.sym == SDLK_BACKSPACE) world_.input().typeText("\b");
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) world_.input().typeText("\n");
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    toggleFullscreen();
                    break;
                }
                // Moving the cursor or the focus repeats while an arrow is held, as in any menu.
                if (!e.key.repeat || isArrow(e.key.keysym.sym))
                    world_.input().keyDown(keyFor(e.key.keysym.sym, e.key.keysym.mod));
                break;
            case SDL_TEXTINPUT: world_.input().typeText(e.text.text); break;
            case SDL_KEYUP: world_.input().keyUp(keyFor(e.key.keysym.sym, e.key.keysym.mod)); break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = pads_.begin(); it != pads_.end(); ++it)
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                        SDL_GameControllerClose(*it);
                        pads_.erase(it);
                        break;
                    }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const std::optional<Key> key = keyForButton(e.cbutton.button)) {
                    if (e.type == SDL_CONTROLLERBUTTONDOWN) world_.input().keyDown(*key);
                    else world_.input().keyUp(*key);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: stickMoved(e.caxis.axis, e.caxis.value); break;
            case SDL_WINDOWEVENT:
                // What the window showed may be gone: the next frame draws in full.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    renderer_->invalidate();
                // Moved to a display of another density: the sheets of its scale.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    renderer_->setPixelDensity(pixelDensity(window_, sdl_));
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitScreenToWindow();
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    rememberPlace();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setPaused(false);
                break;
            default: break;
        }
    }
    return true;
}

void SdlWindow::present() {
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - openedAt_;
        Log::infof("The first frame was shown {:.0f} ms after the window was asked for", took.count());
    }
    if (!keptSurface_) {
        SDL_RenderPresent(sdl_);
        return;
    }
    // Only the part of the surface the frame drew goes to the display.
    SDL_RenderFlush(sdl_);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    // A frame drawn whole is sent whole: after a resize the bars around the screen are new too,
    // and the display holds nothing of them yet.
    if (!surface || windowW <= 0 || windowH <= 0 || renderer_->lastFrameWhole()) {
        if (surface) sent_ = {0, 0, surface->w, surface->h};
        SDL_UpdateWindowSurface(window_);
        return;
    }
    const SdlRenderer::Area a = renderer_->lastArea();
    int left = 0, top = 0, right = 0, bottom = 0;
    SDL_RenderLogicalToWindow(sdl_, static_cast<float>(a.x), static_cast<float>(a.y), &left, &top);
    SDL_RenderLogicalToWindow(sdl_, static_cast<float>(a.x + a.w), static_cast<float>(a.y + a.h), &right, &bottom);
    // Surface pixels per window unit, and a pixel more on each side for the rounding.
    const float sx = static_cast<float>(surface->w) / static_cast<float>(windowW);
    const float sy = static_cast<float>(surface->h) / static_cast<float>(windowH);
    const int x0 = std::max(0, static_cast<int>(static_cast<float>(left) * sx) - 1);
    const int y0 = std::max(0, static_cast<int>(static_cast<float>(top) * sy) - 1);
    const int x1 = std::min(surface->w, static_cast<int>(static_cast<float>(right) * sx) + 2);
    const int y1 = std::min(surface->h, static_cast<int>(static_cast<float>(bottom) * sy) + 2);
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
    sent_ = {part.x, part.y, part.w, part.h};
    SDL_UpdateWindowSurfaceRects(window_, &part, 1);
}

#ifdef __EMSCRIPTEN__
// A page cannot wait in a loop of its own: this gives the browser back its thread until its next
// animation frame (the browser's repaint, at the display's rate, paused while the page is hidden)
// and resumes the loop there, its objects as they were (the page is built with Asyncify).
EM_JS(void, orvanta_wait_for_animation_frame, (),
      { Asyncify.handleSleep(function(wakeUp) { requestAnimationFrame(function() { wakeUp(); }); }); });

// The browser's back button is the back key (web/pre.js calls this when it is pressed).
extern "C" EMSCRIPTEN_KEEPALIVE void orvanta_back_key() {
    if (!pageWindow) return;
    pageWindow->pushKey(Key::Escape, true);
    pageWindow->pushKey(Key::Escape, false);
}

// The page turned from wider than high to higher than wide or back (web/pre.js calls this): the
// canvas takes the shape of the page, and the game turns its screen on the size change, as a
// resized window on a desktop does.
extern "C" EMSCRIPTEN_KEEPALIVE void orvanta_page_shape(int wide) {
    if (!pageWindow) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(pageWindow->handle(), &w, &h);
    if ((w > h) != (wide != 0)) SDL_SetWindowSize(pageWindow->handle(), h, w);
}
#endif

long SdlWindow::run(const std::function<bool()>& keepGoing) {
    long frames = 0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (pollEvents()) {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::min(static_cast<double>(now - last) / frequency, settings_.maxFrameSeconds);
        last = now;
        raiseIfAsked();
        if (paused_) {
            // Out of focus the game stands still, clocks and all; the window still shows it when
            // it is uncovered, and waits for the focus without spending the processor.
            renderer_->draw(world_);
            if (renderer_->drewLastFrame()) present();
            if (keepGoing && !keepGoing()) break;
#ifdef __EMSCRIPTEN__
            orvanta_wait_for_animation_frame();
#else
            SDL_WaitEventTimeout(nullptr, 100);
#endif
            continue;
        }
        world_.step(dt);  // draws through the renderer after lateUpdate, unless nothing changed
        if (renderer_->drewLastFrame()) present();
        ++frames;
        if (keepGoing && !keepGoing()) break;
#ifdef __EMSCRIPTEN__
        pageWindow = this;
        orvanta_wait_for_animation_frame();
#else
        // A frame that was not presented did not wait for the display, and without vertical sync
        // none does: the loop waits out the rest of the frame itself, waking for the player's input.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < kFrameSeconds) SDL_WaitEventTimeout(nullptr, static_cast<int>((kFrameSeconds - spent) * 1000));
#endif
    }
    return frames;
}

}  // namespace orv
