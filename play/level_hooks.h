// Calls from the level controller into the parts of the game that are built around it (the match
// cycle's searches, the win sequence, the menus' popups and sounds, the economy). The game's scene
// builder fills every one and refuses to build with one left empty (app/game_wiring.h); smaller
// scenes of tests fill the ones they need, and an empty hook is skipped. Each entry says when the
// controller calls it.
#pragma once

#include <functional>

#include "platform/math.h"
#include "platform/routine.h"
#include "play/boost_type.h"

namespace orv {

class BoostIcon;
class TargetCounter;

struct LevelHooks {
    // Entering PrepareGame and Playing: start the search for possible moves.
    std::function<void()> startPossibleMoveSearch;
    // Entering WaitForPopup: a fresh idle hint sequence, started on the controller (which stops
    // the previous one first, so exactly one runs).
    std::function<Routine()> idleHint;
    // Entering PreWinAnimations: the win sequence, started on the controller.
    std::function<Routine()> winSequence;
    // Three seconds after PreFailed / 0.3 s after BombFailed, before the pre-failed popup is shown:
    // put it in its "failed" or "bomb" form.
    std::function<void()> setFailed;
    std::function<void()> setBombFailed;
    // Entering Win: the second clip of the sound bank's completion list.
    std::function<void()> playCompleteSound;
    // Entering Win with a win reward of at least 1: the economy shows and grants it.
    std::function<void(int amount)> showGemsReward;
    // Level preparation: reset the score bar when the scene has one.
    std::function<void()> initScoreBar;
    // End of board generation: apply the pre-game boosts.
    std::function<void()> setPreBoosts;
    // Switching to the board: the economy stores the server date as its exit date, once received.
    std::function<void()> storeExitDate;
    // The offer-wall button.
    std::function<void()> requestOfferWall;
    // A restart's game-start check (the start popup's play check: a life left, or the AI switch).
    // Without one the level starts at once: nothing in the scene counts lives.
    std::function<void()> startGameCheck;
    // Entering Win: a won level gives back one life unless the economy loses one on every game;
    // the economy decides and applies it (its life cap included).
    std::function<void()> addLifeForWin;
    // A level won while the tournament flag is stored: the tournament's countdown panel shows its
    // completion object instead of the result, and says true. False when no tournament is being
    // played (its panel is not up): the stored flag is then no screen's, and the win goes on.
    std::function<bool()> showTournamentComplete;
    // A tap on a boost none of which is owned: the shop opens for it and repeats the tap after a
    // purchase.
    std::function<void(BoostIcon& button)> openBoostShop;
    // Spending one owned boost. Empty: the owned count in the store goes down by one and is saved.
    std::function<void(BoostType type)> spendBoost;
    // The map's start popup remembers the level it was opened for.
    std::function<void(int level)> setOpenLevel;
    // Where a collected target piece flies to: its slot in the target display.
    std::function<Vec2(const TargetCounter& counter)> targetPosition;
};

}  // namespace orv
