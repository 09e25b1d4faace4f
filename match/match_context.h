// What the match cycle reads of the level controller: the play state and the board being played.
// With no controller in the scene (board tests) the board model's stand-in answers instead.
#pragma once

#include "board/level_access.h"
#include "play/game_state.h"
#include "play/play_state.h"

namespace orv::match {

[[nodiscard]] inline GameState State() {
    if (PlayState::THIS) return PlayState::THIS->gameStatus();
    if (LevelAccess::regenerating()) return GameState::RegenLevel;
    if (LevelAccess::playingOrTutorial()) return GameState::Playing;
    if (LevelAccess::preparing()) return GameState::PrepareGame;
    return GameState::Map;
}

[[nodiscard]] inline FieldBoard* PlayedField() {
    if (PlayState::THIS)
        if (FieldBoard* f = PlayState::THIS->field()) return f;
    return LevelAccess::currentField();
}

[[nodiscard]] inline bool StopFall() { return PlayState::THIS && PlayState::THIS->StopFall(); }

}  // namespace orv::match
