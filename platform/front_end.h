// The front end a game run stands on: the window and its frame loop on the real clock, the
// speakers, pictures of the screen drawn off screen, the desktop's clipboard and the network.
// The game asks for them through FrontEnd and never names the library behind them: the window's
// program hands the run the SDL front end, the `orvanta` command the headless one, which has no
// window, speakers or pictures of its own (it hands runs that need them to the window's program).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/asset_folders.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/math.h"

namespace orv {

class Clipboard;
class WebRequests;
class World;

// How pictures and texts are drawn.
struct RenderSettings {
    // The font of every text; DejaVu Sans from fonts-dejavu-core unless ORVANTA_FONT says otherwise.
    std::string fontPath = defaultFontPath();
    // Where the picture sheets are: the assets folder (and its overlay).
    AssetFolders assets = defaultAssets();

    [[nodiscard]] static AssetFolders defaultAssets();
    [[nodiscard]] static std::string defaultFontPath();
};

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

// How a window draws, as a run reports it.
struct WindowDrawing {
    std::string renderer;      // the renderer's name ("opengl", "software", ...)
    bool accelerated = false;  // the graphics card's
    bool vsync = false;        // presenting waits for the display's refresh
    std::string softwareGl;    // the software OpenGL driver that was passed over; empty if none
};

// The game's window: it runs frames on the real clock and feeds the player's input to the world.
class GameWindow {
public:
    virtual ~GameWindow() = default;

    // Runs frames until the window is closed or `keepGoing` says stop (checked after each frame).
    // Returns the number of frames run.
    virtual long run(const std::function<bool()>& keepGoing) = 0;

    // Queues a press or release of the left button at a point of the logical screen (origin at
    // the bottom left, as the world counts), a key or a turn of the wheel; it arrives as the
    // player's would.
    virtual void pushPointer(Vec2 screen, bool down) = 0;
    virtual void pushKey(Key key, bool down) = 0;
    virtual void pushWheel(float notches) = 0;

    [[nodiscard]] virtual WindowDrawing drawing() const = 0;
};

// The machine's sound output.
class Speakers : public AudioOutput {
public:
    // Holds every sound and the music where they are (the window lost the focus), and goes on.
    virtual void pause(bool paused) = 0;
};

// A screen drawn in memory, as the window would show it.
class ScreenPicture {
public:
    virtual ~ScreenPicture() = default;
    // Draws the world as the window would show it at this moment.
    virtual void draw(World& world) = 0;
    // Writes the last drawing as a PNG; says why not when it cannot.
    [[nodiscard]] virtual bool savePng(const std::filesystem::path& file, std::string* error) const = 0;
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Opens the window on `world`; returns nullptr and says why in `error` when there is no display.
    [[nodiscard]] virtual std::unique_ptr<GameWindow> openWindow(World& world, WindowSettings settings,
                                                                 std::string& error) = 0;
    // The speakers; nullptr where there is no audio device.
    [[nodiscard]] virtual std::unique_ptr<Speakers> openSpeakers() = 0;
    // A `width` x `height` screen in memory. Throws std::runtime_error when none can be made.
    [[nodiscard]] virtual std::unique_ptr<ScreenPicture> picture(int width, int height,
                                                                 const RenderSettings& settings) = 0;
    // What the window uses of the desktop and the outside world.
    [[nodiscard]] virtual std::unique_ptr<Clipboard> clipboard() = 0;
    [[nodiscard]] virtual std::unique_ptr<WebRequests> network() = 0;
    // Shows an error in a small dialog of the desktop, for a player who started the game from a
    // menu and sees no terminal; returns at once where there is no display.
    virtual void showErrorDialog(const std::string& message) = 0;
    // Whether `settings.fontPath` opens as a font; says why not (with the path) in `error`.
    [[nodiscard]] virtual bool fontOpens(const RenderSettings& settings, std::string& error) const = 0;
};

}  // namespace orv
