// The bot's ways of choosing a move, so that a level can be measured for a weak and a strong
// player alike:
// - `hint`: the move the game's hint shows, played when the hint shows (the debug `AI` switch);
// - `greedy`: of every swap that makes a colour match, the one whose match clears the most pieces
//   now (longer lines first, as they leave special pieces);
// - `planner`: the swap whose match, plus the matches the pieces left on the board make as they
//   fall into the gaps (one cascade, without the new pieces, which nobody can know), clears most.
// The greedy bot and the planner read the board as the move search sees it, each move once the
// board has rested as long as the hint takes to show; with no colour match they play the hint's
// move (a pair of special pieces, a colour bomb).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/move_grid.h"
#include "match/possible_move.h"

namespace orv {

enum class BotProfile { Hint, Greedy, Planner };

[[nodiscard]] std::string_view botProfileName(BotProfile profile);
[[nodiscard]] std::optional<BotProfile> botProfileNamed(std::string_view name);
// Every profile, in the order above.
[[nodiscard]] std::vector<BotProfile> allBotProfiles();

// One swap of two neighbouring pieces and what it is worth to a profile.
struct RatedSwap {
    GridCell from;         // the piece that moves
    GridCell to;           // its neighbour, which takes its place
    int clearedNow = 0;    // pieces its own match clears
    int longestLine = 0;   // the longest line of one colour it makes
    int clearedAfter = 0;  // pieces the falling pieces' matches clear after it
};

// Every swap that makes a colour match on the grid, in the grid's order (row by row, the swap to
// the right before the one downwards).
[[nodiscard]] std::vector<RatedSwap> rateSwaps(const MoveGrid& grid);

// The swap the profile plays on the grid; none when no swap makes a colour match (or for the hint
// profile, which plays the game's hint).
[[nodiscard]] std::optional<RatedSwap> chooseSwap(BotProfile profile, const MoveGrid& grid);

}  // namespace orv
