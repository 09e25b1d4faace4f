// A flat, cheap view of a board's cells for the searches that scan the whole grid many times per
// move (match finder, possible-move search): per cell a colour, a kind and two bytes of flags, in
// separate arrays so that a scan of one property touches one contiguous run of bytes. Rows lie one
// after the other with two spare cells after each (index = row * (cols + 2) + col), the layout of
// the possible-move search's own grid: a step of one or two columns past a row's end lands on a
// spare cell instead of the next row, and the search reads the arrays as they are. Spare cells and
// the cells past the last row always read as holes without a piece.
//
// FieldBoard keeps its view in step with the pieces and layers: Square::Item(...), Item::color(...),
// a kind change, adding or removing a layer update the cell. Flags that the match cycle sets by
// writing a piece's public fields (destroying, tutorial pieces) are read again by
// FieldBoard::SyncCells(), which rebuilds the whole view from the squares (about 1.2 µs on 8x8,
// release build).
#pragma once

#include <array>
#include <cstdint>

namespace orv {

// What a search needs to know about the piece on a cell.
enum PieceFlag : std::uint8_t {
    PiecePresent = 1 << 0,      // the square holds a piece
    PieceMatchable = 1 << 1,    // the piece takes part in colour matches (Combinable, not a colour bomb or ingredient)
    PieceCombinable = 1 << 2,   // its Combinable flag itself
    PieceWithBonus = 1 << 3,    // CombinableWithBonus
    PieceSpecial = 1 << 4,      // kind other than NONE
    PiecePairStarter = 1 << 5,  // kind other than NONE and TimeBomb
    PieceMulticolor = 1 << 6,   // a colour bomb
    PieceDestroying = 1 << 7,   // its destruction has started
};

// What a search needs to know about the square itself. The restriction bits say that a separator
// keeps the square from its neighbour in that grid direction.
enum SquareFlag : std::uint8_t {
    SquareCanGoInto = 1 << 0,  // pieces may enter (top layer)
    SquareCanGoOut = 1 << 1,   // pieces may leave (top layer)
    RestrictLeft = 1 << 2,     // (-1, 0)
    RestrictRight = 1 << 3,    // (+1, 0)
    RestrictUp = 1 << 4,       // (0, -1): towards row 0
    RestrictDown = 1 << 5,     // (0, +1)
    SquareHole = 1 << 6,       // kind NONE, or a spare cell: not part of the board
    SquareTutorial = 1 << 7,   // the piece is a designer piece (kept by the initial clean-up)
};

struct BoardCells {
    // The flags are also reachable as BoardCells::PiecePresent and so on.
    using enum PieceFlag;
    using enum SquareFlag;

    static constexpr int kMaxSide = 16;
    static constexpr int kSpare = 2;  // spare cells after each row
    // Room for any row to be read 16 cells at a time, and for 128 cells to be read from the start
    // whatever the size.
    static constexpr int kCapacity = kMaxSide * (kMaxSide + kSpare) + 16;

    int rows = 0;
    int cols = 0;
    int stride = kSpare;  // cols + kSpare
    std::array<std::int8_t, kCapacity> color{};   // colour of the piece, -1 when none
    std::array<std::uint8_t, kCapacity> kind{};   // ItemsTypes of the piece
    std::array<std::uint8_t, kCapacity> piece{};  // PieceFlag bits
    std::array<std::uint8_t, kCapacity> square{}; // SquareFlag bits

    BoardCells() { clear(0, 0); }

    // Every cell a hole without a piece, the board cells included.
    void clear(int rows_, int cols_) {
        rows = rows_;
        cols = cols_;
        stride = cols_ + kSpare;
        color.fill(-1);
        kind.fill(0);
        piece.fill(0);
        square.fill(SquareHole);
    }
    [[nodiscard]] bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols && row < rows; }
    [[nodiscard]] int index(int col, int row) const { return row * stride + col; }
    // A colour that takes part in matches on that cell, or -1.
    [[nodiscard]] int matchColor(int i) const {
        return (piece[static_cast<std::size_t>(i)] & (PiecePresent | PieceMatchable)) == (PiecePresent | PieceMatchable)
                   ? color[static_cast<std::size_t>(i)]
                   : -1;
    }
};

}  // namespace orv
