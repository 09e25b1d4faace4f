#include "bot/autoplay.h"

#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "ads/ads_startup.h"
#include "backends/headless/headless.h"
#include "board/field_board.h"
#include "board/item.h"
#include "board/level_data.h"
#include "board/loading_manager.h"
#include "board/square.h"
#include "core/level_flow.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "core/orientation_game_camera_handle.h"
#include "core/win_lose.h"
#include "gui/counter.h"
#include "gui/game_menus.h"
#include "gui/init_script.h"
#include "match/ai.h"
#include "match/board_regeneration.h"
#include "match/falling_down.h"
#include "match/move_grid_reader.h"
#include "match/moves_installer.h"
#include "match/ordered_move_search.h"
#include "match/possible_moves.h"
#include "match/swap_input.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/reachability.h"
#include "platform/render.h"
#include "platform/world.h"
#include "play/preference_keys.h"

namespace orv {

void buildAutoplayScene(Scene&) {
    GameObject& camera = GameObject::create("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().setLocalPosition({0, 0, -10});
    camera.addComponent<Camera>().orthographicSize = 5.3f;
    camera.addComponent<OrientationGameCameraHandle>();
    // The economy holder sets the first-launch values (lives, balance) as the game's scene does,
    // and a won level gives a life back through it.
    GameObject::create("InitScript").addComponent<InitScript>();
    GameObject& map = GameObject::create("LevelsMap");
    GameObject& level = GameObject::create("Level");
    level.setActive(false);
    GameObject& fields = GameObject::create("FieldsParent", &level);
    // The move counter; on a timed level its clock counts the seconds down.
    GameObject& limit = GameObject::create("Limit", &level);
    limit.addComponent<UIText>();
    limit.addComponent<Counter_>();
    // The controller is enabled last, with its scene fields set, as a scene file would have it.
    camera.setActive(false);
    auto& controller = camera.addComponent<LevelManager>();
    controller.LevelsMap = &map;
    controller.Level = &level;
    controller.FieldsParent = &fields;
    MovesInstaller::install(controller);
    installLevelFlow(controller);
    connectLevelHooks(controller);
    camera.setActive(true);
}

int autoplayExitCode(AutoplayStatus status) {
    switch (status) {
        case AutoplayStatus::Won:
        case AutoplayStatus::Lost: return 0;
        case AutoplayStatus::NoSuchLevel: return 3;
        case AutoplayStatus::Unfinished: return 4;
        case AutoplayStatus::BrokenLevel: return 5;
    }
    return 4;
}

namespace {

// Ends the bot's hold on automatic play's results whichever way the run ends.
struct WatchScope {
    WatchScope() { AutoplayWatch::holdRestart = true; }
    ~WatchScope() {
        AutoplayWatch::onResult = {};
        AutoplayWatch::holdRestart = false;
    }
};

struct QuietScope {
    explicit QuietScope(bool quiet) : active(quiet) {
        if (active) Log::setQuiet(true);
    }
    ~QuietScope() {
        if (active) Log::setQuiet(false);
    }
    bool active;
};

// The player's part between the board and play: the pre-play popup is tapped away once the camera
// has reached the board, which lets the tutorial start play.
class PrePlayTapper {
public:
    void step(LevelManager& controller) {
        if (controller.gameStatus() != GameState::WaitForPopup) {
            moveSeen_ = false;
            return;
        }
        if (controller.animStarted) {
            moveSeen_ = true;
            return;
        }
        if (!moveSeen_) return;
        moveSeen_ = false;
        if (MenuReference::THIS && MenuReference::THIS->PrePlay) MenuReference::THIS->PrePlay->setActive(false);
        controller.gameStatus(GameState::Tutorial);
    }

private:
    bool moveSeen_ = false;
};

// A tutorial step holds the board to its hand's move: the bot makes that move first, as a player
// following the hand would, once the board is still and the hand has been up a second.
class TutorialMoves {
public:
    static constexpr int kReadFrames = 60;  // 1 s on the virtual clock

    // True while a tutorial step holds, whatever this frame did: the other players wait.
    bool step(LevelManager& controller) {
        Square* from = controller.tutorialFrom.get();
        Square* to = controller.tutorialTo.get();
        if (!from || !to) {
            waitFrames_ = 0;
            return false;
        }
        const GameState state = controller.gameStatus();
        const bool ready = (state == GameState::Tutorial || state == GameState::Playing) && controller.tutorialTime &&
                           !controller.DragBlocked() && !controller.findMatchesStarted;
        if (!ready) {
            waitFrames_ = 0;
            return true;
        }
        if (++waitFrames_ < kReadFrames) return true;
        waitFrames_ = 0;
        Item* piece = from->Item();
        if (!piece || !SwapInput::Touch(*piece)) return true;
        SwapInput::SwitchDirection(
            *piece, Vec2(static_cast<float>(from->col - to->col), static_cast<float>(to->row - from->row)));
        return true;
    }

private:
    int waitFrames_ = 0;
};

// The bot plays with the hint switch on, and with it on the hint search never asks for a new
// board when no move is left. The player's game does: once the board has rested a while with no
// move, the bot asks for the regeneration the way the search would with the switch off.
class NoMoveNudge {
public:
    static constexpr int kRestFrames = 300;  // 5 s on the virtual clock

    void step(LevelManager& controller) {
        FieldBoard* board = controller.field();
        const bool resting = controller.gameStatus() == GameState::Playing && !controller.findMatchesStarted &&
                             !controller.DragBlocked() && board && AI::THIS && !AI::THIS->gotTip;
        if (!resting) {
            restFrames_ = 0;
            return;
        }
        if (++restFrames_ < kRestFrames) return;
        restFrames_ = 0;
        const BoardCells& cells = board->cells();
        if (PossibleMoves::find(cells, false, board->colorLimit())) return;
        MoveGrid grid;
        MoveGridReader::read(cells, false, grid);
        if (OrderedMoveSearch::multicolorFallback(grid)) return;
        if (BoardRegeneration::THIS) BoardRegeneration::THIS->NoMatches();
    }

private:
    int restFrames_ = 0;
};

// The greedy bot and the planner: once the board has rested as long as the hint takes to show,
// the profile's swap is played as a finger would drag it. A swap the game did not take (the move
// number stayed) gives way to the hint's move.
class ChosenMoves {
public:
    static constexpr int kThinkFrames = 120;  // 2 s on the virtual clock

    explicit ChosenMoves(BotProfile profile) : profile_(profile) {}

    void step(LevelManager& controller) {
        FieldBoard* board = controller.field();
        if (!resting(controller, board)) {
            restFrames_ = 0;
            return;
        }
        if (++restFrames_ < kThinkFrames) return;
        restFrames_ = 0;
        const BoardCells& cells = board->cells();
        MoveGrid grid;
        MoveGridReader::read(cells, false, grid);
        GridCell from;
        int dirX = 0, dirY = 0;  // the world direction of the move, y pointing up
        std::optional<RatedSwap> swap = controller.moveID == triedAt_ ? std::nullopt : chooseSwap(profile_, grid);
        if (swap) {
            from = swap->from;
            dirX = swap->to.col - swap->from.col;
            dirY = swap->from.row - swap->to.row;
        } else {
            PossibleMove move = PossibleMoves::find(cells, false, board->colorLimit());
            if (!move) move = OrderedMoveSearch::multicolorFallback(grid);
            if (!move) return;  // the game regenerates a board with no move
            from = move.tip;
            dirX = move.dirX;
            dirY = move.dirY;
        }
        Square* square = board->GetSquare(from.col, from.row);
        Item* piece = square ? square->Item() : nullptr;
        if (!piece) return;
        triedAt_ = controller.moveID;
        SwapInput::SwitchDirection(*piece, Vec2(static_cast<float>(-dirX), static_cast<float>(-dirY)));
    }

private:
    static bool resting(LevelManager& controller, FieldBoard* board) {
        if (controller.gameStatus() != GameState::Playing || controller.findMatchesStarted ||
            controller.DragBlocked() || !board)
            return false;
        for (Item* it : board->GetItems(false, nullptr, true))
            if (it->falling || it->destroying) return false;
        return true;
    }

    BotProfile profile_;
    int restFrames_ = 0;
    int triedAt_ = -1;  // the move number when the last swap was played
};

// The bot's hands: the pre-play popup tapped away, then the profile's moves (the hint's own, with
// a nudge when no move is left, or the chosen swaps).
class BotPlayer {
public:
    explicit BotPlayer(BotProfile profile) : profile_(profile), chosen_(profile) {}

    void step() {
        if (LevelManager::THIS) tapper_.step(*LevelManager::THIS);
        if (LevelManager::THIS && !tutorial_.step(*LevelManager::THIS)) {
            if (profile_ == BotProfile::Hint) nudge_.step(*LevelManager::THIS);
            else chosen_.step(*LevelManager::THIS);
        }
    }

private:
    BotProfile profile_;
    PrePlayTapper tapper_;
    TutorialMoves tutorial_;
    NoMoveNudge nudge_;
    ChosenMoves chosen_;
};

// How the run was decided: what the win/lose check reported, the limit left then, and when the
// result was taken (a won level after its win sequence, when the options ask for it).
class Decision {
public:
    Decision(World& world, const AutoplayOptions& options, AutoplayResult& result)
        : world_(world), options_(options), result_(result) {}

    // Takes the first result the win/lose check reports.
    void listen() {
        AutoplayWatch::onResult = [this](WinLoseOutcome o, const std::string& line) {
            if (outcome_ != WinLoseOutcome::None) return;
            outcome_ = o;
            result_.line = line;
            // Read in the decision itself, before the win sequence turns the moves left into pieces.
            if (LevelManager* lm = LevelManager::THIS) {
                if (lm->levelData) limitLeft_ = lm->levelData->limit;
                result_.stars = lm->stars;
            }
            result_.score = LevelManager::Score;
        };
    }

    // A time bomb that ran out loses the level as a used-up limit does: the continue offer
    // follows, which the bot does not take. The win/lose check reports only the latter.
    void noteBombFailure() {
        LevelManager* lm = LevelManager::THIS;
        if (!lm || outcome_ != WinLoseOutcome::None || lm->gameStatus() != GameState::BombFailed) return;
        outcome_ = WinLoseOutcome::Lose;
        limitLeft_ = lm->levelData ? lm->levelData->limit : 0;
        result_.score = LevelManager::Score;
        result_.stars = lm->stars;
        result_.line = WinLoseLine(WinLoseOutcome::Lose, result_.score, result_.stars, limitLeft_);
    }

    [[nodiscard]] bool finished() const {
        LevelManager* lm = LevelManager::THIS;
        if (!lm) return true;
        if (outcome_ == WinLoseOutcome::Lose) return true;
        if (outcome_ == WinLoseOutcome::Win) return !options_.finishWinSequence || lm->gameStatus() == GameState::Win;
        return false;
    }

    [[nodiscard]] bool decided() const { return decidedAt_.has_value(); }
    // Whether a decided run still plays on, as the options ask.
    [[nodiscard]] bool playingOn() const { return world_.time().unscaledTime < options_.playOnUntil - 1e-9; }

    void decide() {
        decidedAt_ = world_.time().unscaledTime;
        LevelManager* lm = LevelManager::THIS;
        if (lm) movesAtEnd_ = lm->moveID;
        winStored_ = lm && lm->gameStatus() == GameState::Win;
        if (outcome_ == WinLoseOutcome::Win && winStored_) {
            // The result as the win sequence stored it: its striped pieces and set-off specials add
            // score, and with it stars, after the level was decided.
            result_.score = LevelManager::Score;
            result_.stars = lm->stars;
            result_.line = WinLoseLine(WinLoseOutcome::Win, result_.score, result_.stars, limitLeft_);
        }
    }

    // The result's time, moves and status for a run that began at `start`.
    void report(int level, double start) const {
        result_.seconds = decidedAt_.value_or(world_.time().unscaledTime) - start;
        result_.moves = decidedAt_ ? movesAtEnd_ : (LevelManager::THIS ? LevelManager::THIS->moveID : 0);
        result_.limitLeft = limitLeft_;
        switch (outcome_) {
            case WinLoseOutcome::Win:
                if (options_.finishWinSequence && !winStored_) {
                    result_.status = AutoplayStatus::Unfinished;
                    result_.line = fmt::format("level {} was won but its win sequence did not end in {:.0f} s of play",
                                               level, result_.seconds);
                    break;
                }
                result_.status = AutoplayStatus::Won;
                break;
            case WinLoseOutcome::Lose: result_.status = AutoplayStatus::Lost; break;
            case WinLoseOutcome::None:
                result_.status = AutoplayStatus::Unfinished;
                result_.line =
                    fmt::format("level {} was neither won nor lost in {:.0f} s of play", level, result_.seconds);
                break;
        }
    }

private:
    World& world_;
    const AutoplayOptions& options_;
    AutoplayResult& result_;
    WinLoseOutcome outcome_ = WinLoseOutcome::None;
    int limitLeft_ = 0;  // moves or seconds left when the level was decided
    std::optional<double> decidedAt_;
    int movesAtEnd_ = 0;
    bool winStored_ = false;
};

// Loads the scene to play in and waits for its level controller, set up for the bot. Null, with
// the reason in the result's line, when the scene cannot play.
LevelManager* openScene(World& world, HeadlessRunner& runner, int level, const AutoplayOptions& options,
                        AutoplayResult& result) {
    if (options.registerScenes) options.registerScenes(world);
    else world.registerScene(options.sceneName, buildAutoplayScene);
    if (!world.hasScene(options.sceneName)) {
        result.line = fmt::format("the game has no scene \"{}\" to play in", options.sceneName);
        return nullptr;
    }
    pref::OpenLevel.set(level);
    world.loadScene(options.sceneName);
    runner.runUntil([] { return LevelManager::THIS && LevelManager::THIS->initialized(); }, 5);
    LevelManager* controller = LevelManager::THIS;
    if (!controller) {
        result.line = fmt::format("the scene \"{}\" has no level controller", options.sceneName);
        return nullptr;
    }
    installLevelFlow(*controller);
    // The debug switch reports the result; the hint plays itself only for the hint bot.
    controller->DebugSettings.AI = true;
    if (AI::THIS) AI::THIS->_debugSettings.AI = options.bot == BotProfile::Hint;
    return controller;
}

// Prepares the game; false, with the loader's own words in the result, when the level's boards
// could not be made.
bool prepareLevel(LevelManager& controller, int level, AutoplayResult& result) {
    controller.gameStatus(GameState::PrepareGame);
    if (controller.levelLoaded) return true;
    // The loader's own words: the file and the field, or the cells at fault.
    result.status = AutoplayStatus::BrokenLevel;
    std::string why = LoadingManager::LoadForPlay(level).error;
    result.line = fmt::format("level {} cannot start: {}", level, why.empty() ? "its boards were not made" : why);
    return false;
}

AutoplayResult playHere(int level, unsigned seed, const AutoplayOptions& options) {
    AutoplayResult result;
    QuietScope quiet(options.quiet);
    // Made before the world, so that every object can still stop its sounds while the world goes.
    RecordingAudio audio;
    FallingDown::stuckMoves.clear();
    WorldConfig config;
    config.seed = seed;
    config.preferencesFile = options.preferencesFile;
    config.assetsDir = options.assetsDir;
    if (options.landscape) std::swap(config.screenWidth, config.screenHeight);
    // Analytics events go beside the preference store, or stay in memory with it.
    FileAnalytics analytics(options.preferencesFile.empty()
                                ? std::filesystem::path{}
                                : FileAnalytics::fileIn(std::filesystem::path(options.preferencesFile).parent_path()));
    World world(config);
    if (options.content)
        for (const auto& [path, content] : *options.content) world.resources().put(path, content);
    HeadlessRunner runner(world);
    // The bot plays the same on every machine: its ads see a local network whatever this
    // machine's interfaces say (and no level start asks the system for them).
    ReachabilityOverride network(NetworkReachability::ReachableViaLocalAreaNetwork);
    Random::initState(seed);
    // The same simulated ad network as every run, on the virtual clock, with draws of its own.
    startAds(world, seed, true);

    if (!LoadingManager::Exists(level)) {
        result.status = AutoplayStatus::NoSuchLevel;
        result.line = fmt::format("level {} does not exist: the game has no stored description of it", level);
        return result;
    }
    LevelManager* controller = openScene(world, runner, level, options, result);
    if (!controller) return result;

    WatchScope watch;
    Decision decision(world, options, result);
    decision.listen();
    if (!prepareLevel(*controller, level, result)) return result;

    BotPlayer player(options.bot);
    const double start = world.time().unscaledTime;
    // A world asked to quit (the command asked to end) stops here, and what was played is saved below.
    while (world.time().unscaledTime - start < options.maxSeconds && (!decision.decided() || decision.playingOn()) &&
           !world.quitRequested()) {
        decision.noteBombFailure();
        if (!decision.decided() && decision.finished()) {
            decision.decide();
            continue;
        }
        if (!decision.decided()) player.step();
        runner.step();
        if (options.onFrame) options.onFrame(world);
    }
    if (!decision.decided() && decision.finished()) decision.decide();
    decision.report(level, start);
    // What the level stored (points, the day's wins, the transaction) stays in the store; a store
    // that cannot take it is reported with the result, which is then not claimed.
    try {
        world.prefs().save();
    } catch (const PreferencesError& e) {
        result.notSaved = e.what();
    }
    result.sounds = audio.output().summary();
    result.stuckMoves = FallingDown::stuckMoves;
    if (options.inspect) options.inspect(world);
    return result;
}

}  // namespace

AutoplayResult runAutoplay(int level, unsigned seed, const AutoplayOptions& options) {
    // The game's process-wide values and hooks are per thread: on a thread of its own the bot
    // starts from a fresh game and leaves the caller's as they were.
#ifdef __EMSCRIPTEN__
    // A page has one thread, and a bot run is the only world the page plays.
    return playHere(level, seed, options);
#else
    AutoplayResult result;
    std::exception_ptr error;
    std::thread player([&] {
        try {
            result = playHere(level, seed, options);
        } catch (...) {
            error = std::current_exception();
        }
    });
    player.join();
    if (error) std::rethrow_exception(error);
    return result;
#endif
}

}  // namespace orv
