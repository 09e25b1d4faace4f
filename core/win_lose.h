// The win/lose decision of a level: after every move, when a target is reached and on each tick
// of a time level, the controller compares the remaining limit with the targets and decides
// between the win sequence, the continue offer, the next sub-level and the time-bomb failure.
// `DecideWinLose` is the rule over plain facts; `LevelManager::CheckWinLose` gathers the facts
// from the level and applies the decision.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "play/game_state.h"

namespace orv {

struct WinLoseFacts {
    int limit = 0;                       // moves or seconds left
    bool totalTargetReached = false;     // every target of the level is met
    bool waitForMoveOut = false;         // a target keeps the level going until the limit is used up
    bool sublevelTargetReached = false;  // the targets of the board being played are met
    int boardCount = 1;
    bool bombExpired = false;  // a time bomb on the board has run out
};

enum class WinLoseOutcome { None, Win, Lose };

struct WinLoseDecision {
    int limit = 0;                  // the limit after the check (never below 0 once used up)
    std::vector<GameState> states;  // the states to set, in order
    WinLoseOutcome outcome = WinLoseOutcome::None;
};

[[nodiscard]] WinLoseDecision DecideWinLose(const WinLoseFacts& facts);

// The line automatic play writes for a decided level: "win " or "lose ", then " score ", the
// score, " stars ", the stars, " moves/time rest " and the remaining limit.
[[nodiscard]] std::string WinLoseLine(WinLoseOutcome outcome, int score, int stars, int limitLeft);

// Follows the outcomes that automatic play decides, on this thread (the bot driver).
struct AutoplayWatch {
    // Called with each decided outcome and its line, before the level restarts.
    inline static thread_local std::function<void(WinLoseOutcome, const std::string&)> onResult;
    // A driver that ends the run itself keeps the level from restarting on a result, so that the
    // win sequence can play to its end.
    inline static thread_local bool holdRestart = false;
};

}  // namespace orv
