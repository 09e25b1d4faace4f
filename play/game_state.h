// The play state of the level controller. Only `LevelManager::gameStatus(GameState)` changes it,
// and entering a state runs that state's action (see level_manager.h). The numeric values are
// fixed: menus and saved tools refer to them.
#pragma once

#include <cstdint>

namespace orv {

enum class GameState : std::int32_t {
    Map = 0,               // The level map is shown; no board exists.
    PrepareGame = 1,       // The chosen level is being loaded and its boards built.
    RegenLevel = 2,        // The board is being regenerated because no move is left.
    Tutorial = 3,          // The board is shown and a tutorial may run; touches work as in Playing.
    Pause = 4,             // A pause or shop popup is open over the board.
    Playing = 5,           // The player may move.
    PreFailed = 6,         // Limit used up with targets unmet; the continue offer is about to appear.
    GameOver = 7,          // The level is lost.
    ChangeSubLevel = 8,    // The camera moves on to the next sub-level's board.
    PreWinAnimations = 9,  // Targets met; the win sequence runs.
    Win = 10,              // The level is won; the completion popup is shown.
    WaitForPopup = 11,     // The board is built; the camera moves onto it before play starts.
    WaitAfterClose = 12,   // A popup was closed; input stays off until a menu sets Playing.
    BlockedGame = 13,      // Declared; nothing enters it.
    BombFailed = 14,       // A time bomb ran out; the continue offer is about to appear.
};

// "Map", "PrepareGame", … for logs and test names.
[[nodiscard]] const char* gameStateName(GameState state);

}  // namespace orv
