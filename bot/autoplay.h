// The bot: plays one level with the hint-driven automatic play (the debug `AI` switch) on the
// virtual clock until it is won or lost, and reports the line automatic play writes. The same
// level and seed always give the same line. Each run plays on a thread of its own, so that it
// starts from a fresh game whatever the calling thread has done. `orvanta --headless --autoplay`
// and the end-to-end tests call `runAutoplay`.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/bot_profiles.h"

namespace orv {

class Scene;
class World;

struct AutoplayOptions {
    // Registers the game's scenes on the bot's world. Empty: a scene of the least the level
    // needs (the controller, the match cycle, the board half) under the name in `sceneName`.
    std::function<void(World&)> registerScenes;
    std::string sceneName = "game";
    // The preference store; empty: in memory, so a run leaves nothing behind.
    std::string preferencesFile;
    std::string assetsDir;  // empty: the game's assets
    // Content held in memory in place of files of the same resource path (a level being edited).
    std::shared_ptr<const std::map<std::string, nlohmann::json>> content;
    // A won level plays its win sequence to the end, so that its result is stored.
    bool finishWinSequence = true;
    // Virtual seconds after which a level that is neither won nor lost is given up.
    double maxSeconds = 1200;
    // Keeps the game's log quiet while the bot plays.
    bool quiet = true;
    // Called on the bot's thread with its world just before it is torn down (tests read the store).
    std::function<void(World&)> inspect;
    // Called on the bot's thread after every frame (a caller's pictures and scripted taps).
    std::function<void(World&)> onFrame;
    // The world runs on after the level is decided until this much game time has passed, so that
    // what follows the end (the popups, the map) can be looked at.
    double playOnUntil = 0;
    // How the bot chooses its moves (see bot_profiles.h).
    BotProfile bot = BotProfile::Hint;
    // The screen lies (1280 x 720): only what is drawn changes, never the game played.
    bool landscape = false;
};

enum class AutoplayStatus {
    Won,
    Lost,
    NoSuchLevel,  // the game has no stored description of the level
    Unfinished,   // neither won nor lost within maxSeconds
    BrokenLevel,  // the level's description or targets cannot be loaded; the line says why
};

struct AutoplayResult {
    AutoplayStatus status = AutoplayStatus::Unfinished;
    std::string line;      // "win  score … stars … moves/time rest …", or why there is none
    double seconds = 0;    // virtual time played
    int moves = 0;         // moves made (the controller's move number)
    std::string notSaved;  // why the store does not hold what was played; empty when it does
    // The result the line gives: after a win, as the win sequence stored it.
    int score = 0;
    int stars = 0;
    int limitLeft = 0;   // moves or seconds left when the level was decided
    std::string sounds;  // what a player would have heard, as "destroy1 x4, wrongMatch"
    // Moves the cascade had to end because nothing moved any more, with the error it logged for
    // each (they name the pieces that held the move up). None in a sound game.
    std::vector<std::string> stuckMoves;
};

[[nodiscard]] AutoplayResult runAutoplay(int level, unsigned seed, const AutoplayOptions& options = {});

// The least scene the bot plays in: the camera with the level controller and the match cycle,
// the map and board halves and the parent of the boards.
void buildAutoplayScene(Scene& scene);

// The process exit status for a result: 0 for a decided level.
[[nodiscard]] int autoplayExitCode(AutoplayStatus status);

}  // namespace orv
