// The `orvanta` program: its command line, the `prefs` subcommand and the game run. main() only
// calls `orvantaMain`; tests call it too, with their own streams. Options of a game run are fields
// of GameOptions, added to the command line in `addGameOptions`.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace orv {

class FrontEnd;
class World;

struct GameOptions {
    bool headless = false;
    std::string dataDir;              // empty: ORVANTA_DATA_DIR, else the XDG data home
    std::optional<unsigned> seed;     // none: a fresh one, printed so that the run can be replayed
    std::optional<long> frames;       // how long a headless run lasts, in frames ...
    std::optional<double> seconds;    // ... or in seconds of game time
    std::string screenshot;           // PNG of what the screen shows at the end ...
    std::optional<double> at;         // ... or at this many seconds of game time
    std::string shown;                // the objects and texts on that screen, one per line
    std::vector<std::string> taps;    // "NAME@SECONDS": the named button or map level is tapped then
    std::vector<std::string> keys;    // "KEY@SECONDS": Escape, Space or Return is pressed then
    std::vector<std::string> wheels;  // "NOTCHES@SECONDS": the mouse wheel turns then
    std::string scene = "splash";     // the first scene
    std::string fontPath;             // empty: the default font
    std::string language;             // empty: the player's setting, else the system's
    std::string assetsOverlay;        // empty: the data folder's "assets-overlay", if it has one
    bool fullscreen = false;          // the window fills the screen (F11 switches)
    bool landscape = false;           // the screen lies (1280 x 720) instead of standing (720 x 1280)
    bool verbose = false;             // the engine's log goes to stderr as well as to its file
    bool autoplay = false;            // the bot plays `level` instead of the player
    int level = 1;
    std::string bot = "hint";  // how the bot chooses its moves: hint, greedy or planner
    std::optional<int> edit;   // the level the level editor opens (a new one if there is none)
    std::string editFolder;    // where the editor saves; empty: the data folder's assets-overlay
    // Set by the program, not the command line: scenes it adds to the game's (the level editor's),
    // registered on the run's world with the run's options.
    std::function<void(World&, const GameOptions&)> moreScenes;
};

// The scene the level editor registers, when the program has one.
inline constexpr const char* kEditorScene = "editor";

// Headless runs that say neither --frames nor --seconds last this long.
inline constexpr double kDefaultHeadlessSeconds = 10;

void addGameOptions(CLI::App& app, GameOptions& options);

// Runs the program on `frontEnd` (the window's, or the headless one); returns its exit status.
// `moreScenes` (GameOptions::moreScenes) adds the program's own scenes, the level editor's.
int orvantaMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err, FrontEnd& frontEnd,
                std::function<void(World&, const GameOptions&)> moreScenes = {});

// Saves the world's store; the reason when it cannot, else empty.
[[nodiscard]] std::string saveWhatWasPlayed(World& world);

// `orvanta prefs`: prints the store in `dataDir`, one "key<TAB>type<TAB>value" line each, sorted by key.
int printPreferences(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

struct ScriptedAction;

// A game run, in a window or headless, with the scripted taps and keys of --tap and --key.
int runGame(const GameOptions& options, const std::vector<ScriptedAction>& actions, std::ostream& out,
            std::ostream& err, FrontEnd& frontEnd);

// `orvanta --headless --autoplay --level N --seed S`: the bot plays level N on the virtual clock and
// prints the line automatic play writes; the exit status says won or lost (0), no such level, or
// unfinished. Its preferences stay in memory unless --data-dir names a folder.
// With --screenshot it pictures the bot's game, in the game's own scenes, at --at or at the end.
int runAutoplayCommand(const GameOptions& options, const std::vector<ScriptedAction>& actions, std::ostream& out,
                       std::ostream& err, FrontEnd& frontEnd);

// The folder a headless run or the bot keeps its store in: --data-dir, else $ORVANTA_DATA_DIR;
// none (the store stays in memory) when neither names one, so that a tool's run leaves the
// player's own store alone.
[[nodiscard]] std::optional<std::filesystem::path> namedDataDir(const std::string& fromCommandLine);

}  // namespace orv
