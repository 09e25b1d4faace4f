// The game's window: drawn at the logical 720 x 1280 (portrait) or, while the window is wider than
// high, 1280 x 720 (landscape), and scaled to whatever size the player gives the window. It runs the frame loop on the
// real clock, feeds the mouse to the world as touch (through UIPointer, so the UI gets it first) and Escape as the back
// key.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/sdl_renderer.h"
#include "platform/front_end.h"
#include "platform/input.h"
#include "platform/ui_pointer.h"

struct SDL_Window;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace orv {

// Shows an error in a small dialog of the desktop (SDL's message box), for a player who started
// the game from a menu and sees no terminal; returns at once where there is no display.
void showErrorDialog(const std::string& message);

// The window's icon under the assets folder (orvanta-bake paints it).
inline constexpr const char* kWindowIconFile = "pictures/window-icon.png";

class SdlWindow : public GameWindow {
public:
    // A window's size and place on the desktop, in the desktop's units.
    struct Place {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // Opens the window; returns nullptr and says why in `error` when there is no display.
    static std::unique_ptr<SdlWindow> open(World& world, WindowSettings settings, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    long run(const std::function<bool()>& keepGoing) override;
    // Runs frames until the window is closed.
    long run() { return run({}); }

    void pushPointer(Vec2 screen, bool down) override;
    void pushKey(Key key, bool down) override;
    void pushWheel(float notches) override;
    [[nodiscard]] WindowDrawing drawing() const override { return {rendererName_, accelerated_, vsync_, softwareGl_}; }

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
    std::chrono::steady_clock::time_point openedAt_;
    bool firstFrameShown_ = false;
    SdlRenderer::Area sent_;
    bool paused_ = false;
    int raised_ = 0;
    long framesSinceRaiseCheck_ = 0;
    std::optional<std::filesystem::file_time_type> raiseSeen_;
    std::vector<SDL_GameController*> pads_;
    Key stickX_ = Key::Other, stickY_ = Key::Other;  // the arrow each stick axis holds down
    std::optional<Place> windowed_;                  // the last windowed size and place
    // Frames run at most this often; a display's refresh paces them further with vertical sync.
    static constexpr double kFrameSeconds = 1.0 / 60;
};

}  // namespace orv
