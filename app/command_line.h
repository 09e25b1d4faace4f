// The `orvanta` program: its command line, the `prefs` subcommand and the game run. main() only
// calls `orvantaMain`; tests call it too, with their own streams. Options of a game run are fields
// of GameOptions, added to the command line in `addGameOptions`.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace orv {

struct GameOptions {
    bool headless = false;
    std::string dataDir;              // empty: ORVANTA_DATA_DIR, else the XDG data home
    std::optional<unsigned> seed;     // none: a fresh one, printed so that the run can be replayed
    std::optional<long> frames;       // how long a headless run lasts, in frames ...
    std::optional<double> seconds;    // ... or in seconds of game time
    std::string screenshot;           // PNG of what the screen shows at the end
    std::string scene = "splash";     // the first scene
    std::string fontPath;             // empty: the default font
    bool autoplay = false;            // the bot plays `level` instead of the player
    int level = 1;
};

// Headless runs that say neither --frames nor --seconds last this long.
inline constexpr double kDefaultHeadlessSeconds = 10;

void addGameOptions(CLI::App& app, GameOptions& options);

// Runs the program; returns its exit status.
int orvantaMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// `orvanta prefs`: prints the store in `dataDir`, one "key<TAB>type<TAB>value" line each, sorted by key.
int printPreferences(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

// A game run, in a window or headless.
int runGame(const GameOptions& options, std::ostream& out, std::ostream& err);

// `orvanta --headless --autoplay --level N --seed S`: the bot plays level N on the virtual clock and
// prints the line automatic play writes; the exit status says won or lost (0), no such level, or
// unfinished. Its preferences stay in memory unless --data-dir names a folder.
int runAutoplayCommand(const GameOptions& options, std::ostream& out, std::ostream& err);

}  // namespace orv
