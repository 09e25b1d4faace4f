// One swap that the possible-move search found: which test found it, the pieces the hint shows,
// the piece that moves (the tip) and the world direction of its move. Both search versions
// (`PossibleMoves` and `OrderedMoveSearch`) answer with it.
#pragma once

#include <array>

namespace orv {

struct GridCell {
    int col = -1;
    int row = -1;
    [[nodiscard]] bool valid() const { return col >= 0; }
    constexpr bool operator==(const GridCell&) const = default;
};

enum class MoveKind {
    None,                // no move
    Line,                // a mover completes a line of three
    Square,              // a mover completes a 2 x 2 block
    Cross,               // a mover fills the middle of a line
    SpecialPair,         // two special pieces side by side
    MulticolorFallback,  // a colour bomb next to any piece
    MarmaladeBlock,      // an existing 2 x 2 block (the marmalade search)
};

struct PossibleMove {
    MoveKind kind = MoveKind::None;
    int pattern = 0;  // 1-based number of the line or square pattern
    int color = -1;
    GridCell target;  // the square the tip piece moves into
    std::array<GridCell, 4> pieces{};
    int pieceCount = 0;
    GridCell tip;  // the piece that moves (the bomb itself in the colour-bomb fallback)
    // World direction of the tip's move, y pointing up: "up" is (0, 1).
    int dirX = 0;
    int dirY = 0;

    [[nodiscard]] explicit operator bool() const { return kind != MoveKind::None; }
    void add(GridCell c) { pieces[static_cast<std::size_t>(pieceCount++)] = c; }

    // The answer a player sees: hinted pieces, tip piece and direction.
    [[nodiscard]] bool sameAnswer(const PossibleMove& o) const {
        if (pieceCount != o.pieceCount || tip != o.tip || dirX != o.dirX || dirY != o.dirY) return false;
        for (int i = 0; i < pieceCount; ++i)
            if (pieces[static_cast<std::size_t>(i)] != o.pieces[static_cast<std::size_t>(i)]) return false;
        return true;
    }
};

// Lets the search skip a colour (the hint variation after a shown hint). Asked once per colour, in
// colour order, only until a move is found, so that a seeded game draws the same numbers.
class ColourSkip {
public:
    virtual ~ColourSkip() = default;
    [[nodiscard]] virtual bool skip() = 0;
};

}  // namespace orv
