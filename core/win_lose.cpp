#include "core/win_lose.h"

#include <fmt/format.h>

#include "board/item_kinds.h"
#include "board/level_data.h"
#include "core/level_manager.h"
#include "platform/log.h"
#include "platform/world.h"

namespace orv {

WinLoseDecision DecideWinLose(const WinLoseFacts& facts) {
    WinLoseDecision d;
    d.limit = facts.limit;
    if (facts.limit <= 0) {
        // A used-up limit reads 0 afterwards, also when a move or a tick took it below.
        d.limit = 0;
        if (facts.totalTargetReached) {
            d.states.push_back(GameState::PreWinAnimations);
            d.outcome = WinLoseOutcome::Win;
        } else {
            d.states.push_back(GameState::PreFailed);
            d.outcome = WinLoseOutcome::Lose;
        }
        return d;
    }
    if (facts.totalTargetReached && !facts.waitForMoveOut) {
        d.states.push_back(GameState::PreWinAnimations);
        d.outcome = WinLoseOutcome::Win;
        return d;
    }
    if (facts.sublevelTargetReached && facts.boardCount >= 2) d.states.push_back(GameState::ChangeSubLevel);
    // Checked after the sub-level, so a bomb that ran out overrides the move to the next board.
    if (facts.bombExpired) d.states.push_back(GameState::BombFailed);
    return d;
}

std::string WinLoseLine(WinLoseOutcome outcome, int score, int stars, int limitLeft) {
    return fmt::format("{} score {} stars {} moves/time rest {}", outcome == WinLoseOutcome::Win ? "win " : "lose ",
                       score, stars, limitLeft);
}

namespace {

// Asked at the end of every move: the bombs' own list, with the scene search's rule.
bool anyBombExpired() {
    const World& world = World::current();
    for (const itemTimeBomb* bomb : InstanceList<itemTimeBomb>::All())
        if (world.searchFinds(*bomb) && bomb->timer <= 0) return true;
    return false;
}

}  // namespace

void LevelManager::CheckWinLose() {
    if (!levelData) return;
    WinLoseFacts facts;
    facts.limit = levelData->limit;
    facts.totalTargetReached = levelData->IsTotalTargetReached();
    facts.waitForMoveOut = levelData->WaitForMoveOut();
    facts.sublevelTargetReached = levelData->IsTargetReachedSublevel();
    facts.boardCount = GetLastSubLevel();
    facts.bombExpired = facts.limit > 0 && anyBombExpired();

    WinLoseDecision decision = DecideWinLose(facts);
    levelData->limit = decision.limit;
    for (GameState state : decision.states) gameStatus(state);

    if (decision.outcome == WinLoseOutcome::None || !DebugSettings.AI) return;
    // The limit as decided: the win sequence may already have begun to use it up.
    std::string line = WinLoseLine(decision.outcome, Score, stars, decision.limit);
    Log::info(line);
    if (AutoplayWatch::onResult) AutoplayWatch::onResult(decision.outcome, line);
    if (!AutoplayWatch::holdRestart) RestartLevel();
}

}  // namespace orv
