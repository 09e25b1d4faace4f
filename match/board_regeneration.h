// What the level does when no move is left: the no-more-matches word, then the board's
// regeneration (every piece a new colour, redrawn until no ready match or 2 x 2 block is left,
// the pieces growing back into view). The level controller's `NoMatches`, `ReGenLevel` and
// `RegenMatches` live here; one per scene, reached through `BoardRegeneration::THIS`.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class BoardRegeneration : public Component {
public:
    BoardRegeneration();
    ~BoardRegeneration() override;

    static thread_local BoardRegeneration* THIS;

    // Times the no-more-matches word was shown and regenerations finished, for tests.
    int wordsShown = 0;
    int regenerations = 0;

    // Unless the board forbids regeneration, shows the word and regenerates (NoMatchesCor).
    void NoMatches();
    void ReGenLevel();
    Routine RegenMatches(bool onlyFalling);

private:
    Routine NoMatchesCor();
};

}  // namespace orv
