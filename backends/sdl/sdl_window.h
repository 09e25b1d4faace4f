// The game's window: drawn at the logical 720 x 1280 (portrait) or, while the window is wider than
// high, 1280 x 720 (landscape), and scaled to whatever size the player gives the window. It runs the frame loop on the real clock, feeds the mouse to the world
// as touch (through UIPointer, so the UI gets it first) and Escape as the back key.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/ui_pointer.h"
#include "platform/input.h"

struct SDL_Window;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace orv {

struct WindowSettings {
    std::string title = "Orvanta";
    // The window's class (X11's WM_CLASS, Wayland's app id): the desktop entry's StartupWMClass,
    // so that the desktop files the window under the game's entry and icon.
    std::string windowClass = "org.orvanta.Orvanta";
    bool fullscreen = false;  // F11 switches while it runs
    // Where the window's size and place are kept between runs (a line "x y width height
    // fullscreen"); empty: nowhere, and the window opens centred.
    std::filesystem::path placeFile;
    // A second game on the same data folder writes this file to ask this window to come to the
    // front (it is looked at about once a second); empty: no such asking.
    std::filesystem::path raiseFile;
    // Told when the window loses the focus (true) and gets it back (false): the game stands
    // still in between, and the caller pauses what plays on its own (the music).
    std::function<void(bool paused)> onPause;
    RenderSettings render;
    // Longest frame the clock hands the world; a stall (a dragged window) does not jump the game.
    double maxFrameSeconds = 0.1;
};

// Shows an error in a small dialog of the desktop (SDL's message box), for a player who started
// the game from a menu and sees no terminal; returns at once where there is no display.
void showErrorDialog(const std::string& message);

// The window's icon under the assets folder (orvanta-bake paints it).
inline constexpr const char* kWindowIconFile = "pictures/window-icon.png";

class SdlWindow {
public:
    // A window's size and place on the desktop, in the desktop's units.
    struct Place {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // Opens the window; returns nullptr and says why in `error` when there is no display.
    static std::unique_ptr<SdlWindow> open(World& world, WindowSettings settings, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Runs frames until the window is closed or `keepGoing` says stop (checked after each frame).
    // Returns the number of frames run.
    long run(const std::function<bool()>& keepGoing = {});

    // Queues a press or release of the left button at a point of the logical screen (origin at
    // the bottom left, as the world counts), or a key; it arrives as the player's would.
    void pushPointer(Vec2 screen, bool down);
    void pushKey(Key key, bool down);
    void pushWheel(float notches);

    // How the window draws: SDL's renderer ("opengl", "software", ...), whether it is the
    // graphics card's and whether presenting waits for the display's refresh.
    [[nodiscard]] const std::string& rendererName() const { return rendererName_; }
    [[nodiscard]] bool accelerated() const { return accelerated_; }
    [[nodiscard]] bool vsync() const { return vsync_; }
    // The software OpenGL driver that was passed over for SDL's software renderer; empty if none.
    [[nodiscard]] const std::string& softwareGl() const { return softwareGl_; }
    // Drawing on the window's own surface: the part of it (in its pixels) that the last frame
    // presented sent to the display.
    [[nodiscard]] bool drawsOnSurface() const { return keptSurface_; }
    [[nodiscard]] SdlRenderer::Area lastSent() const { return sent_; }
    [[nodiscard]] SDL_Window* handle() const { return window_; }
    // Whether the game stands still because the window lost the focus.
    [[nodiscard]] bool paused() const { return paused_; }
    [[nodiscard]] bool fullscreen() const;
    // How often another game asked this window to come to the front.
    [[nodiscard]] int raised() const { return raised_; }
    // The game controllers that are plugged in.
    [[nodiscard]] int controllers() const { return static_cast<int>(pads_.size()); }

private:
    SdlWindow(World& world, WindowSettings settings) : world_(world), settings_(std::move(settings)), pointer_(world) {}
    bool pollEvents();  // false when the player closed the window
    void present();     // shows the frame just drawn
    [[nodiscard]] Vec2 toScreen(float x, float y) const;
    void toggleFullscreen();
    // The screen's shape follows the window's: the world's logical screen turns when it does.
    void fitScreenToWindow();
    void setPaused(bool paused);
    // The left stick stands for the pad: pushed far enough one way, it presses that arrow.
    void stickMoved(unsigned char axis, short value);
    void rememberPlace();  // the windowed size and place, as the player left them
    void savePlace() const;
    void raiseIfAsked();

    World& world_;
    WindowSettings settings_;
    UIPointer pointer_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool videoStarted_ = false;
    bool padsStarted_ = false;
    std::string rendererName_;
    bool accelerated_ = false;
    bool vsync_ = false;
    bool keptSurface_ = false;  // drawing straight onto the window's surface
    std::string softwareGl_;
    SdlRenderer::Area sent_;
    bool paused_ = false;
    int raised_ = 0;
    long framesSinceRaiseCheck_ = 0;
    std::optional<std::filesystem::file_time_type> raiseSeen_;
    std::vector<SDL_GameController*> pads_;
    Key stickX_ = Key::Other, stickY_ = Key::Other;  // the arrow each stick axis holds down
    std::optional<Place> windowed_;  // the last windowed size and place
    // Frames run at most this often; a display's refresh paces them further with vertical sync.
    static constexpr double kFrameSeconds = 1.0 / 60;
};

}  // namespace orv
