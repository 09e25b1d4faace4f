// The cascade of a move. One loop per move on the level controller's object: it feeds the pieces
// marked by the previous pass to the destruction queue, waits until nothing is destroyed, paused,
// falling or flying, looks for matches and marks them (from the second pass on, with a random
// special piece per shape), and once the board is still it ends the move: the touch block is
// released, the possible-move search starts, OnTurnEnd is raised once and the win/lose evaluation
// runs once. Every frame it also lets the resting pieces of the board being played fall.
//
// A move that makes no progress (no piece moves, nothing is destroyed, nothing flies) for
// kNoProgressSeconds of game time is ended anyway: one error names the pieces that hold it up, every
// piece is put on its own square and the move ends as usual, so that the board can be played again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class FieldBoard;
class Item;

class FallingDown : public Component {
public:
    FallingDown();
    ~FallingDown() override;

    static thread_local FallingDown* THIS;
    static constexpr double kNoProgressSeconds = 10.0;
    // The check looks at the board every this many frames: a tenth of a second is nothing next
    // to the time it waits, and the look is most of a move's frame work when made every frame.
    static constexpr int kProgressLookFrames = 6;
    // The errors logged for the moves of this thread that the no-progress check had to end (the
    // bot reports them).
    static thread_local std::vector<std::string> stuckMoves;
    // The one on the level controller's object, added when missing; none without a controller.
    static FallingDown* Instance();

    // Starts the cascade loop, or asks the running one for one more pass.
    static void FindMatches();
    // The win/lose evaluation at the end of a move; PlayState::CheckWinLose when empty (a test
    // or a benchmark sets its own on the cascade it runs).
    std::function<void()> checkWinLose;

    Routine FindMatchDelay();
    [[nodiscard]] bool running() const { return loop_.running(); }
    // Frames the last finished loop took, and the number of loops started (for tests and the
    // benchmark).
    long lastLoopFrames = 0;
    int loopsStarted = 0;

protected:
    void update() override;

private:
    Routine Loop();
    // The passes of the cascade, until the board is still.
    Routine Settle();
    // The end of the move: the touch block is released, the search starts, OnTurnEnd is raised.
    Routine EndMove(long startFrame);
    // Ends the running loop when its move stops making progress.
    Routine WatchProgress(long startFrame);
    void releaseStuckMove();
    Routine WaitWhileDestroying(FieldBoard* field);
    Routine WaitWhileFall(FieldBoard* field);
    Routine WaitWhileCollect();
    // The cascade's own start, not Component::start.
    void start_();  // NOLINT(bugprone-virtual-near-miss)

    RoutineRef loop_;
    RoutineRef watch_;
};

}  // namespace orv
