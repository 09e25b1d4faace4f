#include "app/command_line.h"
#include "app/exit_status.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/run_pictures.h"
#include "app/scenes.h"
#include "app/scripted_input.h"
#include "bot/autoplay.h"
#include "platform/asset_folders.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/replaceable_file.h"
#include "platform/resources.h"
#include "platform/stop_signals.h"
#include "platform/texts.h"
#include "platform/world.h"
#include "play/settings_records.h"
#include "shell/root_device_check.h"

namespace orv {
namespace {

// Keeps every entry on one line whatever its text holds.
std::string oneLine(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

namespace {

// A finite number from `least` (above it, for `above`), said in a few digits when refused: "nan"
// and "inf" read as numbers, a run that lasts for them never ends, and CLI11's own range check
// prints the largest double in full.
CLI::Validator numberFrom(double least, bool above) {
    const std::string range = fmt::format("{} {:g}", above ? "above" : "from", least);
    return CLI::Validator(
        [least, above, range](std::string& text) -> std::string {
            double v = 0;
            std::size_t used = 0;
            try {
                v = std::stod(text, &used);
            } catch (const std::out_of_range&) {
                return fmt::format("{} is too large a number; expected a number {}", logQuote(text, 40), range);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0) return fmt::format("{} is not a number", logQuote(text, 40));
            if (!std::isfinite(v)) return fmt::format("{} is not a finite number", logQuote(text, 40));
            if (above && !(v > least)) return fmt::format("{} is not above {:g}", logQuote(text, 40), least);
            if (!above && !(v >= least)) return fmt::format("{} is below {:g}", logQuote(text, 40), least);
            return {};
        },
        above ? fmt::format("NUMBER > {:g}", least) : fmt::format("NUMBER >= {:g}", least));
}

}  // namespace

void addGameOptions(CLI::App& app, GameOptions& options) {
    app.add_flag("--headless", options.headless, "Run without a window, on a virtual clock of 1/60 s frames");
    app.add_option("--data-dir", options.dataDir,
                   "Folder of the stored preferences (default: $ORVANTA_DATA_DIR, else $XDG_DATA_HOME/orvanta)");
    app.add_option("--seed", options.seed, "Seed of the random generator, to replay a game");
    auto* frames = app.add_option("--frames", options.frames, "Frames to run, then stop")->check(numberFrom(0, true));
    app.add_option("--seconds", options.seconds, "Seconds of game time to run, then stop")
        ->check(numberFrom(0, true))
        ->excludes(frames);
    app.add_option("--screenshot", options.screenshot, "Write a PNG of what the screen shows at the end (or --at)");
    app.add_option("--at", options.at, "Take the screenshot at this many seconds of game time instead of at the end")
        ->check(numberFrom(0, false));
    app.add_option("--shown", options.shown,
                   "Write what the screen shows with the screenshot: one \"ui|world<TAB>path<TAB>text\" line each");
    app.add_option("--tap", options.taps,
                   "Tap a button or map level at a moment, or once it is shown after: NAME@SECONDS (repeatable)");
    app.add_option("--wheel", options.wheels,
                   "Turn the mouse wheel at a moment: NOTCHES@SECONDS (repeatable); + towards the top of the map");
    app.add_option("--key", options.keys,
                   "Press a key at a moment: KEY@SECONDS (repeatable); Escape, Space, Return, Tab, BackTab, Left, "
                   "Right, Up, Down");
    app.add_option("--scene", options.scene, "The first scene: splash, main, game or gameStatic")
        ->check(CLI::IsMember({"splash", "main", "game", "gameStatic"}));
    app.add_option("--font", options.fontPath, "Font file of the texts (default: DejaVu Sans)");
    app.add_option("--language", options.language,
                   "The texts' language: en, de, es or pt_BR (default: the one chosen in the settings, else the "
                   "system's)")
        ->check(CLI::Validator(
            [](const std::string& code) {
                return texts::match(code).empty() ? "not a language of the game: " + code + " (en, de, es, pt_BR)"
                                                  : std::string();
            },
            "LANGUAGE"));
    app.add_option("--assets-overlay", options.assetsOverlay,
                   "Folder whose files replace the shipped content files of the same name (default: the data "
                   "folder's assets-overlay)")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--landscape", options.landscape,
                 "Lay the game out on a landscape screen of 1280 x 720 instead of the portrait 720 x 1280 (the "
                 "window opens wide; resizing it turns the screen either way)");
    app.add_flag("--fullscreen", options.fullscreen, "Open the window full screen (F11 switches while playing)");
    app.add_flag("--verbose", options.verbose,
                 "Print the game's log on stderr as well as into orvanta.log in the data folder");
    auto* autoplay = app.add_flag("--autoplay", options.autoplay,
                                  "Let the bot play --level with the hinted moves, headless, and print how it went");
    app.add_option("--level", options.level, "The level the bot plays")->needs(autoplay)->check(numberFrom(0, true));
    app.add_option("--bot", options.bot,
                   "How the bot chooses its moves: hint (the hinted move), greedy (the swap that clears most now), "
                   "planner (most with the cascade of the pieces that fall after it)")
        ->needs(autoplay)
        ->check(CLI::IsMember({"hint", "greedy", "planner"}));
    auto* edit =
        app.add_option("--edit", options.edit, "Open level N in the level editor (a new level when the game has none)")
            ->check(CLI::Range(1, kMaxLevelNumber))
            ->excludes(autoplay);
    app.add_option("--edit-folder", options.editFolder,
                   "Folder the level editor saves into, laid out as the assets (Levels/Level_N.json); default: "
                   "the data folder's assets-overlay, which the game reads in place of the shipped levels")
        ->needs(edit);
}

std::filesystem::path overlayFolder(const GameOptions& options) {
    if (!options.assetsOverlay.empty()) return options.assetsOverlay;
    // A window plays on the player's data folder; a headless run only on one it was given.
    const std::optional<std::filesystem::path> data =
        options.headless ? namedDataDir(options.dataDir) : std::optional(resolveDataDir(options.dataDir));
    if (data) {
        std::error_code ec;
        const std::filesystem::path in = *data / AssetFolders::kOverlayFolder;
        if (std::filesystem::is_directory(in, ec)) return in;
    }
    return {};
}

int orvantaMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err, FrontEnd& frontEnd,
                std::function<void(World&, const GameOptions&)> moreScenes) {
    CLI::App app{"Orvanta, a match-3 puzzle game", "orvanta"};
    app.set_version_flag("--version", "orvanta " ORVANTA_VERSION, "Print the version and exit");
    app.footer(kExitStatusHelp);
    GameOptions options;
    options.moreScenes = std::move(moreScenes);
    addGameOptions(app, options);
    auto* prefs = app.add_subcommand("prefs", "Print the stored preferences: key<TAB>type<TAB>value, sorted by key");
    prefs->fallthrough();  // `orvanta prefs --data-dir DIR` takes the program's --data-dir
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is a parse "error" that exits 0; every real one is a wrong command line.
        return app.exit(e, out, err) == 0 ? kExitDone : kExitUsage;
    }
    if (*prefs) {
        try {
            return printPreferences(resolveDataDir(options.dataDir), out, err);
        } catch (const PreferencesError& e) {
            err << "orvanta: " << e.what() << "\n";
            return kExitStore;
        }
    }
    if (options.autoplay && app.count("--level") == 0) {
        err << "orvanta: --autoplay needs the level to play: --level N\n";
        return kExitUsage;
    }
    std::vector<ScriptedAction> actions;
    for (const auto& [texts, isKey] : {std::pair{&options.taps, false}, std::pair{&options.keys, true}}) {
        for (const std::string& text : *texts) {
            std::string why;
            std::optional<ScriptedAction> action = parseScriptedAction(text, isKey, why);
            if (!action) {
                err << "orvanta: " << (isKey ? "--key " : "--tap ") << why << "\n";
                return kExitUsage;
            }
            actions.push_back(*action);
        }
    }
    for (const std::string& text : options.wheels) {
        std::string why;
        std::optional<ScriptedAction> action = parseWheelAction(text, why);
        if (!action) {
            err << "orvanta: --wheel " << why << "\n";
            return kExitUsage;
        }
        actions.push_back(*action);
    }
    if (options.at && options.screenshot.empty() && options.shown.empty()) {
        err << "orvanta: --at says when to take the screenshot: give --screenshot FILE or --shown FILE\n";
        return kExitUsage;
    }
    if (!options.screenshot.empty()) {
        // Refused before the run, not after a run of minutes.
        if (std::string why = whyNotReplaceable(options.screenshot); !why.empty()) {
            err << "orvanta: --screenshot " << options.screenshot << ": " << why << "\n";
            return kExitUsage;
        }
    }
    if (options.at && options.seconds && *options.at > *options.seconds) {
        err << "orvanta: --at " << *options.at << " is after the end of the run (--seconds " << *options.seconds
            << ")\n";
        return kExitUsage;
    }
    // A font that was asked for and does not open is an error, not a game without words.
    if (std::string why; !frontEnd.fontOpens(renderSettings(options), why)) {
        err << "orvanta: " << why << "\n";
        return 1;
    }
    // Whichever scene the run starts with, and the bot too, plays only the content the build made;
    // the pictures and sounds are checked by the runs that draw or play them. Files of the overlay
    // replace shipped ones: the check covers the shipped files and names each override used.
    const AssetFolders folders{Resources::defaultRoot(), overlayFolder(options)};
    Resources::setDefaultOverlay(folders.overlay);
    if (auto damaged = DamagedGameFiles(folders.shipped, {}, !options.headless || !options.screenshot.empty())) {
        err << "orvanta: " << *damaged << "\n";
        return kExitFailed;
    }
    GameFilesChecked(folders.shipped);
    for (const std::string& file : folders.overrides())
        Log::infof("Content override: {} is {} in place of the shipped file", file, (folders.overlay / file).string());
    if (options.autoplay) return runAutoplayCommand(options, actions, out, err, frontEnd);
    if (options.edit) {
        if (!options.moreScenes) {
            err << "orvanta: this program has no level editor\n";
            return kExitUsage;
        }
        options.scene = kEditorScene;
    }
    return runGame(options, actions, out, err, frontEnd);
}

std::optional<std::filesystem::path> namedDataDir(const std::string& fromCommandLine) {
    if (!fromCommandLine.empty()) return std::filesystem::path(fromCommandLine);
    if (const char* env = std::getenv("ORVANTA_DATA_DIR"); env && *env) return std::filesystem::path(env);
    return std::nullopt;
}

int runAutoplayCommand(const GameOptions& options, const std::vector<ScriptedAction>& actions, std::ostream& out,
                       std::ostream& err, FrontEnd& frontEnd) {
    AutoplayOptions autoplay;
    // The bot plays in the game's own scenes, so that its pictures show the real popups and map,
    // and a run pictured plays the same game as one that is not.
    autoplay.registerScenes = registerScenes;
    if (options.seconds) autoplay.maxSeconds = *options.seconds;
    autoplay.landscape = options.landscape;
    autoplay.playOnUntil = options.at.value_or(0);
    for (const ScriptedAction& a : actions) autoplay.playOnUntil = std::max(autoplay.playOnUntil, a.seconds + 0.5);
    RunPictures pictures(options, actions, frontEnd);
    int picturesStatus = 0;
    std::ostringstream picturesOut, picturesErr;
    std::unique_ptr<WorldInputSink> sink;  // made on the bot's thread, for the bot's world
    // Asked to end (SIGTERM, SIGINT, SIGHUP), the bot stops at the end of a frame, saves what was
    // played and says so, as the game does.
    StopSignals stopSignals;
    autoplay.onFrame = [&](World& world) {
        if (!sink) sink = std::make_unique<WorldInputSink>(world);
        pictures.afterFrame(world, *sink);
        if (const int signal = StopSignals::received()) world.quit(StopSignals::exitStatus(signal));
    };
    autoplay.inspect = [&](World& world) {
        picturesStatus = pictures.finish(world, picturesOut, picturesErr);
        sink.reset();
    };
    AutoplayResult result;
    // The bot holds the data folder as a game does: a game or another bot on the same folder would
    // otherwise play on a copy of the store that the other's saves make stale.
    std::optional<DataFolderLock> lock;
    try {
        if (const std::optional<std::filesystem::path> dir = namedDataDir(options.dataDir)) {
            lock.emplace(*dir);
            autoplay.preferencesFile = Preferences::fileIn(*dir).string();
        }
        // The bot plays in the player's game scene. The same level and seed play the same game;
        // without a seed the bot plays game 1.
        autoplay.registerScenes = registerScenes;
        autoplay.bot = botProfileNamed(options.bot).value_or(BotProfile::Hint);
        result = runAutoplay(options.level, options.seed.value_or(1), autoplay);
    } catch (const DataFolderInUse& e) {
        err << "orvanta: " << e.what() << "\n";
        return kExitInUse;
    } catch (const PreferencesError& e) {
        err << "orvanta: " << e.what() << "\n";
        return kExitStore;
    } catch (const std::exception& e) {
        err << "orvanta: " << e.what() << "\n";
        return kExitFailed;
    }
    if (!result.notSaved.empty()) {
        // The result is not claimed when the store does not hold it.
        err << "orvanta: " << result.line << " (not saved)\n"
            << "orvanta: " << result.notSaved << "\n";
        return kExitNotSaved;
    }
    if (const int signal = StopSignals::received()) {
        // A level decided before the signal keeps its result; one that was not is not claimed.
        const bool decided = result.status == AutoplayStatus::Won || result.status == AutoplayStatus::Lost;
        if (decided) out << result.line << "\n";
        err << fmt::format(
            "orvanta: level {}, seed {}: stopped by {} after {:.1f} s of play{}; what was played is saved\n",
            options.level, options.seed.value_or(1), StopSignals::name(signal), result.seconds,
            decided ? "" : ", before it was decided");
        return StopSignals::exitStatus(signal);
    }
    const int code = autoplayExitCode(result.status);
    for (const std::string& stuck : result.stuckMoves) err << "orvanta: " << stuck << "\n";
    if (code == 0)
        out << result.line << "\n"
            << fmt::format("played {} moves in {:.1f} s of game time\n", result.moves, result.seconds);
    else err << "orvanta: " << result.line << "\n";
    if (!result.sounds.empty()) out << "sounds: " << result.sounds << "\n";
    out << picturesOut.str();
    err << picturesErr.str();
    return code != 0 ? code : picturesStatus;
}

int printPreferences(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = Preferences::fileIn(dataDir);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // Nothing stored yet; looking must not create a store.
        err << "orvanta: no preferences are stored in " << dataDir.string() << "\n";
        return 0;
    }
    try {
        // A look changes nothing in the store, and works on one this user may not write.
        Preferences store(file, Preferences::Access::ReadOnly);
        std::vector<PrefEntry> entries = store.entries();
        std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
        for (const PrefEntry& e : entries)
            out << oneLine(e.key) << '\t' << prefTypeName(e.value) << '\t' << oneLine(prefValueText(e.value)) << '\n';
    } catch (const PreferencesError& e) {
        err << "orvanta: " << e.what() << "\n";
        return kExitStore;
    }
    return 0;
}

std::string saveWhatWasPlayed(World& world) {
    try {
        world.prefs().save();
    } catch (const PreferencesError& e) {
        return e.what();
    }
    return {};
}

}  // namespace orv
