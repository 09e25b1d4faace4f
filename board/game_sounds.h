// How the board, the match cycle and the level flow play the sound bank's clips, by the bank's
// own field names ("destroy", "wrongMatch", "strippedExplosion", …). The scene's sound bank is the
// one player: it registers itself while it lives and decides how each clip plays (one of a list,
// or held back while it still sounds). With no bank, as in tests of a single board, nothing plays.
#pragma once

#include <string_view>

namespace orv {

class GameSounds {
  public:
    virtual ~GameSounds() = default;
    // Plays the clip the bank keeps under `name`.
    virtual void Play(std::string_view name) = 0;

    // This thread's player, or none.
    [[nodiscard]] static GameSounds* current();
    static void use(GameSounds* player);
    // Clears the player only when it is `player`, so a bank that goes does not clear its successor.
    static void release(GameSounds* player);
};

// Plays through the current player, when there is one.
void playGameSound(std::string_view name);

}  // namespace orv
