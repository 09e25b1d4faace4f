#include <map>
#include <optional>
#include <vector>
#include <ostream>
#include <random>

#include <fmt/format.h>

#include "app/command_line.h"
#include "app/scenes.h"
#include "backends/headless/headless.h"
#include "backends/sdl/offscreen.h"
#include "backends/sdl/sdl_clipboard.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_window.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "platform/android.h"
#include "platform/audio.h"
#include "platform/web.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace orv {
namespace {

// Prints each scene the run enters and each play state of the level controller, with the frame
// and the game time of the change.
class Trail {
public:
    Trail(World& world, std::ostream& out) : world_(world), out_(out) {}
    void check() {
        if (const std::string& name = world_.scene().name(); name != scene_) {
            scene_ = name;
            state_.reset();  // a new scene has a controller of its own
            line(fmt::format("scene \"{}\"", name));
        }
        LevelManager* controller = LevelManager::THIS;
        if (controller != controller_) {
            controller_ = controller;
            state_.reset();
        }
        if (controller && controller->gameStatus() != state_) {
            state_ = controller->gameStatus();
            line(fmt::format("level {}: {}", controller->currentLevel, gameStateName(*state_)));
        }
    }

private:
    void line(const std::string& what) {
        out_ << fmt::format("frame {} ({:.2f} s): {}\n", world_.time().frameCount, world_.time().unscaledTime, what);
    }

    World& world_;
    std::ostream& out_;
    std::string scene_;
    LevelManager* controller_ = nullptr;
    std::optional<GameState> state_;
};

RenderSettings renderSettings(const GameOptions& options) {
    RenderSettings s;
    if (!options.fontPath.empty()) s.fontPath = options.fontPath;
    return s;
}

bool limitReached(const GameOptions& options, World& world) {
    if (options.frames) return world.time().frameCount >= *options.frames;
    if (options.seconds) return world.time().unscaledTime >= *options.seconds - 1e-9;
    return false;
}

int writeScreenshot(const GameOptions& options, World& world, std::ostream& out, std::ostream& err) {
    try {
        Offscreen screen(world.screenWidth(), world.screenHeight(), renderSettings(options));
        screen.draw(world);
        std::string why;
        if (!screen.savePng(options.screenshot, &why)) {
            err << "orvanta: " << why << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        err << "orvanta: " << e.what() << "\n";
        return 1;
    }
    out << "screenshot written to " << options.screenshot << "\n";
    return 0;
}

// What a run played, as "click x3, music/menu (music)", in the order first played.
std::string soundSummary(const RecordingAudioOutput& recorded) {
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    for (const auto& p : recorded.played()) {
        std::string name = p.music ? p.clip + " (music)" : p.clip;
        if (counts[name]++ == 0) order.push_back(name);
    }
    std::string text;
    for (const std::string& name : order)
        text += (text.empty() ? "" : ", ") + (counts[name] > 1 ? fmt::format("{} x{}", name, counts[name]) : name);
    return text;
}

}  // namespace

int runGame(const GameOptions& options, std::ostream& out, std::ostream& err) {
    // Sound outlives the world, so that every object can still stop its sounds while it goes.
    // Headless runs, and windows with no audio device, record what would have played.
    std::unique_ptr<SdlAudio> speakers;
    RecordingAudioOutput recorder;
    std::optional<AudioSystem> audio;

    const std::filesystem::path dataDir = resolveDataDir(options.dataDir);
    WorldConfig config;
    config.preferencesFile = Preferences::fileIn(dataDir).string();
    config.seed = options.seed ? *options.seed : std::random_device{}();
    std::unique_ptr<World> world;
    try {
        world = std::make_unique<World>(config);
    } catch (const PreferencesError& e) {
        err << "orvanta: " << e.what() << "\n";
        return 1;
    }
    registerScenes(*world);

    std::unique_ptr<SdlWindow> window;
    if (!options.headless) {
        std::string why;
        window = SdlWindow::open(*world, {.render = renderSettings(options)}, why);
        if (!window) {
            err << "orvanta: no display is available (" << why << ").\n"
                << "Run `orvanta --headless` to play without a window.\n";
            return 1;
        }
        speakers = std::make_unique<SdlAudio>();
        if (!speakers->available()) speakers.reset();
    }
    audio.emplace(speakers ? static_cast<AudioOutput&>(*speakers) : recorder);

    // The outside world: the window reaches the network and the desktop's clipboard; a headless
    // run answers web requests locally and keeps what it would have copied.
    std::unique_ptr<WebRequests> web;
    std::unique_ptr<Clipboard> clipboard;
    if (window) {
        web = std::make_unique<CurlWebRequests>();
        clipboard = std::make_unique<SdlClipboard>();
    } else {
        web = std::make_unique<LocalWebRequests>();
        clipboard = std::make_unique<RecordingClipboard>();
    }
    DesktopAndroid android(DesktopAndroid::appsFromSettings());

    out << fmt::format("orvanta: {}, seed {}, data folder {}\n", options.headless ? "headless" : "window", config.seed,
                       dataDir.string());
    world->loadScene(options.scene);
    Trail trail(*world, out);
    if (window) {
        window->run([&] {
            trail.check();
            return !limitReached(options, *world) && !world->quitRequested();
        });
    } else {
        GameOptions limited = options;
        if (!limited.frames && !limited.seconds) limited.seconds = kDefaultHeadlessSeconds;
        HeadlessRunner runner(*world);
        while (!limitReached(limited, *world) && !world->quitRequested()) {
            runner.step();
            trail.check();
        }
    }
    out << fmt::format("ran {} frames, {:.2f} s of game time\n", world->time().frameCount, world->time().unscaledTime);
    if (!speakers && !recorder.played().empty()) out << "sounds: " << soundSummary(recorder) << "\n";

    int status = world->quitRequested() ? world->exitStatus() : 0;
    if (!options.screenshot.empty()) status = writeScreenshot(options, *world, out, err);
    try {
        world->prefs().save();
    } catch (const PreferencesError& e) {
        err << "orvanta: " << e.what() << "\n";
        status = 1;
    }
    window.reset();
    return status;
}

}  // namespace orv
