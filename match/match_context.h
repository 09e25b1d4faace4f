// What the match cycle reads of the level controller: the play state and the board being played.
// With no controller in the scene (board tests) the board model's stand-in answers instead.
#pragma once

#include "board/level_access.h"
#include "play/game_state.h"
#include "core/level_manager.h"

namespace orv::match {

[[nodiscard]] inline GameState State() {
    if (LevelManager::THIS) return LevelManager::THIS->gameStatus();
    if (LevelAccess::regenerating()) return GameState::RegenLevel;
    if (LevelAccess::playingOrTutorial()) return GameState::Playing;
    if (LevelAccess::preparing()) return GameState::PrepareGame;
    return GameState::Map;
}

[[nodiscard]] inline FieldBoard* PlayedField() {
    if (LevelManager::THIS)
        if (FieldBoard* f = LevelManager::THIS->field()) return f;
    return LevelAccess::currentField();
}

[[nodiscard]] inline bool StopFall() { return LevelManager::THIS && LevelManager::THIS->StopFall(); }

}  // namespace orv::match
