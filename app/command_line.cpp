#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <ostream>
#include <vector>

#include "core/autoplay.h"
#include "platform/prefs.h"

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

void addGameOptions(CLI::App& app, GameOptions& options) {
    app.add_flag("--headless", options.headless, "Run without a window, on a virtual clock of 1/60 s frames");
    app.add_option("--data-dir", options.dataDir,
                   "Folder of the stored preferences (default: $ORVANTA_DATA_DIR, else $XDG_DATA_HOME/orvanta)");
    app.add_option("--seed", options.seed, "Seed of the random generator, to replay a game");
    auto* frames = app.add_option("--frames", options.frames, "Frames to run, then stop")->check(CLI::PositiveNumber);
    app.add_option("--seconds", options.seconds, "Seconds of game time to run, then stop")
        ->check(CLI::PositiveNumber)
        ->excludes(frames);
    app.add_option("--screenshot", options.screenshot, "Write a PNG of what the screen shows at the end");
    app.add_option("--scene", options.scene, "The first scene: splash, main, game or gameStatic")
        ->check(CLI::IsMember({"splash", "main", "game", "gameStatic"}));
    app.add_option("--font", options.fontPath, "Font file of the texts (default: DejaVu Sans)");
    auto* autoplay = app.add_flag("--autoplay", options.autoplay,
                                  "Let the bot play --level with the hinted moves, headless, and print how it went");
    app.add_option("--level", options.level, "The level the bot plays")->needs(autoplay)->check(CLI::PositiveNumber);
}

int orvantaMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Orvanta, a match-3 puzzle game", "orvanta"};
    GameOptions options;
    addGameOptions(app, options);
    auto* prefs = app.add_subcommand("prefs", "Print the stored preferences: key<TAB>type<TAB>value, sorted by key");
    prefs->fallthrough();  // `orvanta prefs --data-dir DIR` takes the program's --data-dir
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err);
    }
    if (*prefs) return printPreferences(resolveDataDir(options.dataDir), out, err);
    if (options.autoplay && app.count("--level") == 0) {
        err << "orvanta: --autoplay needs the level to play: --level N\n";
        return 2;
    }
    if (options.autoplay) return runAutoplayCommand(options, out, err);
    return runGame(options, out, err);
}

int runAutoplayCommand(const GameOptions& options, std::ostream& out, std::ostream& err) {
    AutoplayOptions autoplay;
    AutoplayResult result;
    try {
        if (!options.dataDir.empty()) {
            std::filesystem::create_directories(options.dataDir);
            autoplay.preferencesFile = Preferences::fileIn(options.dataDir).string();
        }
        // The same level and seed play the same game; without a seed the bot plays game 1.
        result = runAutoplay(options.level, options.seed.value_or(1), autoplay);
    } catch (const std::exception& e) {
        err << "orvanta: " << e.what() << "\n";
        return 1;
    }
    const int code = autoplayExitCode(result.status);
    for (const std::string& stuck : result.stuckMoves) err << "orvanta: " << stuck << "\n";
    if (code == 0) out << result.line << "\n";
    else err << "orvanta: " << result.line << "\n";
    return code;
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
        Preferences store(file);
        std::vector<PrefEntry> entries = store.entries();
        std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
        for (const PrefEntry& e : entries)
            out << oneLine(e.key) << '\t' << prefTypeName(e.value) << '\t' << oneLine(prefValueText(e.value)) << '\n';
    } catch (const PreferencesError& e) {
        err << "orvanta: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace orv
