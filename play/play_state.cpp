/*
 * Keeps the current play state, score and events once per thread; score and subscribers outlive
 * any single PlayState.
 */
#include "play/play_state.h"

namespace orv {

thread_local PlayState* PlayState::THIS = nullptr;
thread_local int PlayState::Score = 0;

thread_local GameStateEvents PlayState::OnMapState;
thread_local GameStateEvents PlayState::OnEnterGame;
thread_local GameStateEvents PlayState::OnLevelLoaded;
thread_local GameStateEvents PlayState::OnWaitForTutorial;
thread_local GameStateEvents PlayState::OnMenuPlay;
thread_local GameStateEvents PlayState::OnSublevelChanged;
thread_local GameStateEvents PlayState::OnMenuComplete;
thread_local GameStateEvents PlayState::OnStartPlay;
thread_local GameStateEvents PlayState::OnWin;
thread_local GameStateEvents PlayState::OnLose;
thread_local GameStateEvents PlayState::OnTurnEnd;
thread_local GameStateEvents PlayState::OnCombo;

PlayState::PlayState() { THIS = this; }

PlayState::~PlayState() {
    // A newer PlayState may have taken over THIS, and destroying the older one must not clear it.
    if (THIS == this) THIS = nullptr;
}

FieldBoard* PlayState::field() const {
    // Sub-level 1 reads index 0; with two boards, 0 or 3 gives null.
    int index = currentSubLevel - 1;
    if (index < 0 || index >= static_cast<int>(fieldBoards.size())) return nullptr;
    return fieldBoards[static_cast<std::size_t>(index)].get();
}

bool PlayState::StopFall() const {
    // One entry that tests true stops the fall; empty handles left in the list don't count.
    for (const auto& blocker : _stopFall)
        if (blocker) return true;
    return false;
}

}  // namespace orv
