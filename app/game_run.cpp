#include <algorithm>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ads/ads_startup.h"
#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/game_wiring.h"
#include "app/keyboard_play.h"
#include "app/run_pictures.h"
#include "app/scenes.h"
#include "core/level_manager.h"
#include "gui/game_language.h"
#include "platform/analytics.h"
#include "platform/android.h"
#include "platform/audio.h"
#include "platform/browser.h"
#include "platform/front_end.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/stop_signals.h"
#include "platform/web.h"
#include "platform/world.h"
#include "play/game_state.h"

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

}  // namespace

namespace {

// Scripted input into the window goes through its event queue, as the player's mouse does.
class WindowInputSink : public InputSink {
public:
    explicit WindowInputSink(GameWindow& window) : window_(window) {}
    void press(Vec2 screen) override { window_.pushPointer(screen, true); }
    void release(Vec2 screen) override { window_.pushPointer(screen, false); }
    void key(Key key, bool down) override { window_.pushKey(key, down); }
    void wheel(float notches) override { window_.pushWheel(notches); }

private:
    GameWindow& window_;
};

// A headless run's frame on the virtual clock.
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

bool limitReached(const GameOptions& options, World& world) {
    if (options.frames) return world.time().frameCount >= *options.frames;
    if (options.seconds) return world.time().unscaledTime >= *options.seconds - 1e-9;
    return false;
}

}  // namespace

// Written by a second game on the data folder, read by the window of the first.
constexpr const char* kRaiseFile = "raise-window";

int runGame(const GameOptions& options, const std::vector<ScriptedAction>& actions, std::ostream& out,
            std::ostream& err, FrontEnd& frontEnd) {
    // A run asked to end (SIGTERM, SIGINT, SIGHUP) leaves at the end of its frame as it does when
    // the window is closed: it saves, prints how far it ran and its seed, and says why.
    StopSignals stopSignals;
    // Sound outlives the world, so that every object can still stop its sounds while it goes.
    // Headless runs, and windows with no audio device, record what would have played.
    std::unique_ptr<Speakers> speakers;
    RecordingAudioOutput recorder;
    std::optional<AudioSystem> audio;

    // A window is the player's game and keeps the player's store; a headless run is a tool's
    // and keeps one only where a data folder is named.
    // What stops a window's game is also shown in a dialog: a player who started it from a menu
    // sees no terminal.
    const auto refuse = [&](const std::string& why, int status) {
        err << "orvanta: " << why << "\n";
        if (!options.headless) frontEnd.showErrorDialog(why);
        return status;
    };
    std::optional<std::filesystem::path> dataDir;
    try {
        dataDir = options.headless ? namedDataDir(options.dataDir) : std::optional(resolveDataDir(options.dataDir));
    } catch (const PreferencesError& e) {
        return refuse(e.what(), kExitStore);
    }
    // Analytics outlives the world too: the ad controller logs the first installation through it.
    FileAnalytics analytics(dataDir ? FileAnalytics::fileIn(*dataDir) : std::filesystem::path{});
    WorldConfig config;
    if (dataDir) config.preferencesFile = Preferences::fileIn(*dataDir).string();
    config.seed = options.seed ? *options.seed : std::random_device{}();
    if (options.landscape) std::swap(config.screenWidth, config.screenHeight);
    // Held while the game runs, so that a second game on the folder is told instead of both
    // saving over each other.
    std::optional<DataFolderLock> lock;
    std::unique_ptr<World> world;
    try {
        if (dataDir) lock.emplace(*dataDir);
        world = std::make_unique<World>(config);
    } catch (const DataFolderInUse& e) {
        // The game already playing is asked to come to the front, where the desktop lets it.
        if (!options.headless && dataDir) std::ofstream(*dataDir / kRaiseFile, std::ios::trunc) << "raise\n";
        return refuse(e.what(), kExitInUse);
    } catch (const PreferencesError& e) {
        return refuse(e.what(), kExitStore);
    }
    // The window's game is started from a menu as often as from a terminal: its log goes into a
    // file beside the store (and, with --verbose, to stderr too). Tools' headless runs print it.
    struct LogFileScope {
        bool open = false;
        ~LogFileScope() {
            if (open) Log::closeFile();
        }
    } logFile;
    if (!options.headless && dataDir) {
        const std::string why = Log::toFile(*dataDir / "orvanta.log", options.verbose);
        logFile.open = why.empty();
        if (!why.empty()) err << "orvanta: " << why << "\n";
    }
    registerScenes(*world);
    if (options.moreScenes) options.moreScenes(*world, options);
    // The ads run on the world's clock; headless runs have nobody to close a full-screen ad. The
    // level editor is a designer's tool and shows none.
    if (!options.edit) startAds(*world, config.seed, options.headless);

    std::unique_ptr<GameWindow> window;
    if (!options.headless) {
        std::string why;
        WindowSettings settings;
        settings.render = renderSettings(options);
        settings.fullscreen = options.fullscreen;
        if (dataDir) {
            settings.placeFile = *dataDir / "window-place";
            settings.raiseFile = *dataDir / kRaiseFile;
        }
        // Out of focus the game stands still; the music waits with it.
        settings.onPause = [&speakers](bool paused) {
            if (speakers) speakers->pause(paused);
        };
        window = frontEnd.openWindow(*world, std::move(settings), why);
        if (!window) {
            err << "orvanta: no display is available (" << why << ").\n"
                << "Run `orvanta --headless` to play without a window.\n";
            return 1;
        }
        speakers = frontEnd.openSpeakers();
    }
    audio.emplace(speakers ? static_cast<AudioOutput&>(*speakers) : recorder);
    if (window) {
        const WindowDrawing drawing = window->drawing();
        out << fmt::format(
            "orvanta: drawing with SDL's {} renderer ({}{}{})\n", drawing.renderer,
            drawing.accelerated ? "accelerated" : "software", drawing.vsync ? ", vsync" : "",
            drawing.softwareGl.empty() ? "" : "; OpenGL here is " + drawing.softwareGl + ", in software too");
    }

    // The outside world: the window reaches the network and the desktop's clipboard; a headless
    // run answers web requests locally and keeps what it would have copied.
    std::unique_ptr<WebRequests> web;
    std::unique_ptr<Clipboard> clipboard;
    if (window) {
        web = frontEnd.network();
        clipboard = frontEnd.clipboard();
    } else {
        web = std::make_unique<LocalWebRequests>();
        clipboard = std::make_unique<RecordingClipboard>();
    }
    DesktopAndroid android(DesktopAndroid::appsFromSettings());

    const std::string language = GameLanguage::Choose(options.language);
    out << fmt::format("orvanta: {}, seed {}, data folder {}, assets {}, texts in {}\n",
                       options.headless ? "headless" : "window", config.seed,
                       dataDir ? dataDir->string() : "none (the store stays in memory)",
                       world->resources().root().string(), language);
    world->loadScene(options.scene);
    Trail trail(*world, out);
    RunPictures pictures(options, actions, frontEnd);
    KeyboardPlay keyboard(*world);
    try {
        if (window) {
            WindowInputSink sink(*window);
            window->run([&] {
                trail.check();
                keyboard.afterFrame();
                pictures.afterFrame(*world, sink);
#ifdef __EMSCRIPTEN__
                keepInBrowser(world->prefs());  // each save goes on into the browser's storage
#endif
                return !limitReached(options, *world) && !world->quitRequested() && !StopSignals::received();
            });
        } else {
            GameOptions limited = options;
            if (!limited.frames && !limited.seconds) {
                // Long enough for the picture and the taps asked for.
                double seconds = std::max(kDefaultHeadlessSeconds, options.at.value_or(0));
                for (const ScriptedAction& a : actions) seconds = std::max(seconds, a.seconds + 1);
                limited.seconds = seconds;
            }
            WorldInputSink sink(*world);
            while (!limitReached(limited, *world) && !world->quitRequested() && !StopSignals::received()) {
                world->step(kHeadlessFrameSeconds);
                trail.check();
                keyboard.afterFrame();
                pictures.afterFrame(*world, sink);
            }
        }
    } catch (const SceneWiringError& e) {
        err << "orvanta: " << e.what() << "\n";
        return 1;
    }
    out << fmt::format("ran {} frames, {:.2f} s of game time\n", world->time().frameCount, world->time().unscaledTime);
    if (!speakers && !recorder.played().empty()) out << "sounds: " << recorder.summary() << "\n";

    int status = 0;
    if (const int signal = StopSignals::received()) {
        err << fmt::format("orvanta: stopped by {} after {} frames; seed {}\n", StopSignals::name(signal),
                           world->time().frameCount, config.seed);
        status = StopSignals::exitStatus(signal);
    } else {
        status = pictures.finish(*world, out, err);
    }
    if (world->quitRequested() && world->exitStatus() != 0) status = world->exitStatus();
    if (std::string notSaved = saveWhatWasPlayed(*world); !notSaved.empty()) status = refuse(notSaved, kExitNotSaved);
    window.reset();
    return status;
}

}  // namespace orv
