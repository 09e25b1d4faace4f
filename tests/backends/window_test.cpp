// The game's window itself, on SDL's off-screen display: what reaches the display after the
// player changes the window's size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sdl_window.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "support/test_world.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace orv {
namespace {

constexpr int kW = 90, kH = 160;

// The display's libraries that SDL loads and unloads (Mesa's EGL among them) keep memory that
// the leak checker then reports from an unknown module; that is theirs, as the window tests of the
// executable say with detect_leaks=0.
struct DisplayLibrariesKeepTheirMemory {
#ifdef __SANITIZE_ADDRESS__
    __lsan::ScopedDisabler disabler;
#endif
};

// What a display holds of a window drawn on its own surface: only the parts the window sent.
// A display that has just been given a larger window holds nothing sensible there yet (magenta).
struct Display {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    static constexpr std::uint32_t kStale = 0xffff00ff;

    void take(SDL_Surface& surface, const SdlRenderer::Area& sent) {
        if (surface.w != w || surface.h != h) {
            w = surface.w, h = surface.h;
            pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kStale);
        }
        for (int y = sent.y; y < sent.y + sent.h && y < h; ++y)
            for (int x = sent.x; x < sent.x + sent.w && x < w; ++x) pixels[index(x, y)] = read(surface, x, y);
    }
    [[nodiscard]] std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    }
    static std::uint32_t read(SDL_Surface& s, int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
        std::uint32_t v = 0;
        std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(v, s.format, &r, &g, &b);
        return 0xff000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
    }
};

TEST(Window, AResizedWindowIsSentWholeBarsAndAll) {
    [[maybe_unused]] DisplayLibrariesKeepTheirMemory theirs;
    // The software renderer on the window's surface: the path that sends only changed parts.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    WorldConfig config;
    config.screenWidth = kW;
    config.screenHeight = kH;
    testing::TestWorld tw(config);
    GameObject& cam = GameObject::create("Main Camera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.addComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    auto& piece = GameObject::create("Piece").addComponent<SpriteRenderer>();
    piece.sprite = "shape/rect";
    piece.color = {1, 0, 0, 1};

    std::string why;
    std::unique_ptr<SdlWindow> window = SdlWindow::open(tw.world, {}, why);
    ASSERT_TRUE(window) << why;
    ASSERT_TRUE(window->drawsOnSurface()) << window->rendererName();
    Display display;
    auto runFrames = [&](int n) {
        int left = n;
        window->run([&] {
            if (SDL_Surface* s = SDL_GetWindowSurface(window->handle())) display.take(*s, window->lastSent());
            return --left > 0;
        });
    };
    runFrames(3);

    struct Case {
        const char* name;
        int w, h;
    };
    // Still higher than wide, so the screen stays upright (a window lying down turns it).
    for (const Case& c : {Case{"wider than the screen's shape", 3 * kW, 2 * kH}, Case{"taller", kW, 3 * kH},
                          Case{"larger, the same shape", 2 * kW, 2 * kH}, Case{"smaller", kW / 2, kH / 3}}) {
        SDL_SetWindowSize(window->handle(), c.w, c.h);
        runFrames(4);
        SDL_Surface* surface = SDL_GetWindowSurface(window->handle());
        ASSERT_TRUE(surface) << c.name;
        ASSERT_EQ(display.w, surface->w) << c.name;
        int stale = 0, differ = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                const std::uint32_t shown = display.pixels[display.index(x, y)];
                stale += shown == Display::kStale;
                differ += shown != Display::read(*surface, x, y);
            }
        EXPECT_EQ(stale, 0) << c.name << ": pixels the display never got";
        EXPECT_EQ(differ, 0) << c.name << ": pixels the display holds from an older frame";
        // The screen in the middle, the bars around it black.
        EXPECT_EQ(Display::read(*surface, surface->w / 2, surface->h / 2), 0xffff0000u) << c.name;
        if (c.w == 3 * kW) EXPECT_EQ(Display::read(*surface, 1, surface->h / 2), 0xff000000u) << c.name;
        if (c.h == 3 * kH) EXPECT_EQ(Display::read(*surface, surface->w / 2, 1), 0xff000000u) << c.name;
    }
}

// A window made wider than high turns the screen: the world's logical screen lies down, the game
// goes on where it was, and it stands up again with the window.
TEST(Window, AWindowWiderThanHighTurnsTheScreenAndBack) {
    [[maybe_unused]] DisplayLibrariesKeepTheirMemory theirs;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    testing::TestWorld tw;
    std::string why;
    std::unique_ptr<SdlWindow> window = SdlWindow::open(tw.world, {}, why);
    ASSERT_TRUE(window) << why;
    auto frames = [&](int n) { window->run([&] { return --n > 0; }); };
    frames(2);
    ASSERT_FALSE(tw.world.landscape());
    struct Case {
        int w, h;
        int screenW, screenH;
    };
    for (const Case& c : {Case{800, 450, 1280, 720}, Case{1000, 999, 1280, 720}, Case{450, 800, 720, 1280},
                          Case{500, 500, 720, 1280}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        const double before = tw.world.time().unscaledTime;
        SDL_SetWindowSize(window->handle(), c.w, c.h);
        frames(3);
        EXPECT_EQ(tw.world.screenWidth(), c.screenW);
        EXPECT_EQ(tw.world.screenHeight(), c.screenH);
        EXPECT_GT(tw.world.time().unscaledTime, before);  // the same world runs on
    }
}

// The desktop's side of the window: F11, the focus, and the size and place kept between runs.
struct DesktopWindow {
    [[maybe_unused]] DisplayLibrariesKeepTheirMemory theirs;
    testing::TestWorld tw;
    std::unique_ptr<SdlWindow> window;
    std::vector<bool> pauses;  // what the window told its owner

    explicit DesktopWindow(std::filesystem::path placeFile = {}, std::filesystem::path raiseFile = {},
                           bool fullscreen = false) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        WindowSettings settings;
        settings.placeFile = std::move(placeFile);
        settings.raiseFile = std::move(raiseFile);
        settings.fullscreen = fullscreen;
        settings.onPause = [this](bool paused) { pauses.push_back(paused); };
        std::string why;
        window = SdlWindow::open(tw.world, std::move(settings), why);
        EXPECT_TRUE(window) << why;
    }
    void frames(int n) {
        window->run([&] { return --n > 0; });
    }
    void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window->handle());
        e.window.event = static_cast<Uint8>(what);
        SDL_PushEvent(&e);
    }
};

TEST(Window, OutOfFocusTheGameStandsStillAndGoesOnWhenTheFocusIsBack) {
    DesktopWindow d;
    ASSERT_TRUE(d.window);
    d.frames(3);
    d.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    d.frames(1);
    const double before = d.tw.world.time().unscaledTime;
    const long framesBefore = d.tw.world.time().frameCount;
    d.frames(5);
    EXPECT_TRUE(d.window->paused());
    EXPECT_EQ(d.tw.world.time().unscaledTime, before) << "the clock ran on out of focus";
    EXPECT_EQ(d.tw.world.time().frameCount, framesBefore);
    d.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    d.frames(3);
    EXPECT_FALSE(d.window->paused());
    EXPECT_GT(d.tw.world.time().frameCount, framesBefore);
    EXPECT_EQ(d.pauses, (std::vector<bool>{true, false})) << "the music is paused and resumed once each";
}

TEST(Window, F11SwitchesFullScreenBothWays) {
    {
        DesktopWindow asked({}, {}, true);  // --fullscreen
        ASSERT_TRUE(asked.window);
        EXPECT_TRUE(asked.window->fullscreen());
    }
    DesktopWindow d;
    ASSERT_TRUE(d.window);
    EXPECT_FALSE(d.window->fullscreen());
    for (bool expected : {true, false}) {
        d.window->pushKey(Key::Other, true);  // an unmapped key changes nothing
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(d.window->handle());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
        d.frames(2);
        EXPECT_EQ(d.window->fullscreen(), expected);
    }
}

TEST(Window, SizeAndPlaceAreKeptForTheNextRun) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orvanta-place-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::string stored;  // what the file holds before the run; empty: no file
        int w, h;            // the size the window opens at (0: the usual one)
    };
    for (const Case& c : {Case{"a kept size and place", "30 40 333 444 0\n", 333, 444},
                          Case{"a place on no display", "90000 90000 333 444 0\n", 0, 0},
                          Case{"a file that says nothing", "tall and wide\n", 0, 0}}) {
        SCOPED_TRACE(c.name);
        std::ofstream(file) << c.stored;
        int usualW = 0, usualH = 0;
        {
            DesktopWindow fresh;
            ASSERT_TRUE(fresh.window);
            SDL_GetWindowSize(fresh.window->handle(), &usualW, &usualH);
        }
        DesktopWindow d(file);
        ASSERT_TRUE(d.window);
        int w = 0, h = 0;
        SDL_GetWindowSize(d.window->handle(), &w, &h);
        EXPECT_EQ(w, c.w ? c.w : usualW);
        EXPECT_EQ(h, c.h ? c.h : usualH);
    }
    // What the player leaves is what the next run opens at.
    {
        DesktopWindow d(file);
        ASSERT_TRUE(d.window);
        SDL_SetWindowSize(d.window->handle(), 250, 400);
        d.frames(2);
    }
    DesktopWindow again(file);
    ASSERT_TRUE(again.window);
    int w = 0, h = 0;
    SDL_GetWindowSize(again.window->handle(), &w, &h);
    EXPECT_EQ(w, 250);
    EXPECT_EQ(h, 400);
    std::filesystem::remove(file);
}

TEST(Window, ComesToTheFrontWhenASecondGameAsks) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orvanta-raise-" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    DesktopWindow d({}, file);
    ASSERT_TRUE(d.window);
    d.frames(65);
    EXPECT_EQ(d.window->raised(), 0) << "nobody asked";
    std::ofstream(file) << "raise\n";
    d.frames(65);
    EXPECT_EQ(d.window->raised(), 1);
    d.frames(65);
    EXPECT_EQ(d.window->raised(), 1) << "one asking, one raise";
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
    d.frames(65);
    EXPECT_EQ(d.window->raised(), 2);
    std::filesystem::remove(file);
}

// The desktop groups the window under the entry that started it by its class: the two must agree.
TEST(Window, ItsClassIsTheDesktopEntrysStartupWMClass) {
    const std::filesystem::path packaging = std::filesystem::path(ORVANTA_ASSETS_DIR).parent_path() / "packaging";
    std::vector<std::string> classes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(packaging)) {
        if (entry.path().extension() != ".desktop") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("StartupWMClass=")) classes.push_back(line.substr(15));
    }
    if (classes.empty()) GTEST_SKIP() << "no desktop entry under " << packaging << " names its StartupWMClass yet";
    for (const std::string& c : classes) EXPECT_EQ(c, WindowSettings{}.windowClass);
}

}  // namespace
}  // namespace orv
