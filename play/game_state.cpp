/*
 * Turns a play state into fixed text by one switch; the returned pointers are to string literals,
 * so callers never free them.
 */
#include "play/game_state.h"

namespace orv {

const char* gameStateName(GameState state) {
    switch (state) {
        case GameState::Map: return "Map";
        case GameState::PrepareGame: return "PrepareGame";
        case GameState::RegenLevel: return "RegenLevel";
        case GameState::Tutorial: return "Tutorial";
        case GameState::Pause: return "Pause";
        case GameState::Playing: return "Playing";
        case GameState::PreFailed: return "PreFailed";
        case GameState::GameOver: return "GameOver";
        case GameState::ChangeSubLevel: return "ChangeSubLevel";
        case GameState::PreWinAnimations: return "PreWinAnimations";
        case GameState::Win: return "Win";
        case GameState::WaitForPopup: return "WaitForPopup";
        case GameState::WaitAfterClose: return "WaitAfterClose";
        case GameState::BlockedGame: return "BlockedGame";
        case GameState::BombFailed: return "BombFailed";
    }
    // Reached only by a value that matches no case, such as 15 cast to GameState; the switch has
    // no default, so compilers can warn when a new state lacks a name.
    return "Unknown";
}

}  // namespace orv
