/*
 * Keeps one unowned, thread-local player pointer through which sounds are passed on; without a
 * player a sound is dropped.
 */
#include "board/game_sounds.h"

namespace orv {

namespace {
thread_local GameSounds* player = nullptr;
}  // namespace

GameSounds* GameSounds::current() { return player; }

void GameSounds::use(GameSounds* p) { player = p; }

void GameSounds::release(GameSounds* p) {
    if (player == p) player = nullptr;
}

void playGameSound(Sound sound) {
    if (player) player->Play(sound);
}

}  // namespace orv
