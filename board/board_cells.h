// A flat, cheap view of a board's cells for the searches that scan the whole grid many times per
// move (match finder, possible-move search): per cell a colour, a kind and two bytes of flags,
// row-major with the grid's own index (row * cols + col), in separate arrays so that a scan of
// one property touches one contiguous run of bytes. The flag bits are the same as MoveGrid's in
// match/, so a search can copy the arrays as they are.
//
// FieldBoard keeps its view in step with the pieces and layers: Square::Item(...), Item::color(...),
// a kind change, adding or removing a layer update the cell. Flags that the match cycle sets by
// writing a piece's public fields (destroying, tutorial pieces) are read again by
// FieldBoard::SyncCells(), which rebuilds the whole view from the squares (about 1.2 µs on 8x8,
// release build); a scan of the 8x8 view for lines of three takes about 140 ns.
#pragma once

#include <array>
#include <cstdint>

namespace orv {

struct BoardCells {
    enum PieceFlag : std::uint8_t {
        PiecePresent = 1 << 0,     // the square holds a piece
        PieceMatchable = 1 << 1,   // the piece takes part in colour matches (Combinable)
        PieceCombinable = 1 << 2,  // its Combinable flag
        PieceWithBonus = 1 << 3,   // CombinableWithBonus
        PieceSpecial = 1 << 4,     // kind other than NONE
        PiecePairStarter = 1 << 5, // kind other than NONE and TimeBomb
        PieceMulticolor = 1 << 6,  // a colour bomb
        PieceDestroying = 1 << 7,  // its destruction has started
    };
    enum SquareFlag : std::uint8_t {
        SquareCanGoInto = 1 << 0,  // pieces may enter (top layer)
        SquareCanGoOut = 1 << 1,   // pieces may leave (top layer)
        RestrictLeft = 1 << 2,     // a separator on the side of col - 1
        RestrictRight = 1 << 3,    // col + 1
        RestrictUp = 1 << 4,       // row - 1
        RestrictDown = 1 << 5,     // row + 1
        SquareHole = 1 << 6,       // kind NONE: not part of the board
        SquareTutorial = 1 << 7,   // the piece is a designer piece (kept by the initial clean-up)
    };

    static constexpr int kMaxSide = 16;
    // Room for the last row to be read 16 bytes at a time.
    static constexpr int kCapacity = kMaxSide * kMaxSide + 16;

    int rows = 0;
    int cols = 0;
    std::array<std::int8_t, kCapacity> color{};   // colour of the piece, -1 when none
    std::array<std::uint8_t, kCapacity> kind{};   // ItemsTypes of the piece
    std::array<std::uint8_t, kCapacity> piece{};  // PieceFlag bits
    std::array<std::uint8_t, kCapacity> square{}; // SquareFlag bits

    BoardCells() { clear(0, 0); }

    void clear(int rows_, int cols_) {
        rows = rows_;
        cols = cols_;
        color.fill(-1);
        kind.fill(0);
        piece.fill(0);
        square.fill(0);
    }
    [[nodiscard]] bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols && row < rows; }
    [[nodiscard]] int index(int col, int row) const { return row * cols + col; }
    // A colour that takes part in matches on that cell, or -1.
    [[nodiscard]] int matchColor(int i) const {
        return (piece[static_cast<std::size_t>(i)] & (PiecePresent | PieceMatchable)) == (PiecePresent | PieceMatchable)
                   ? color[static_cast<std::size_t>(i)]
                   : -1;
    }
};

}  // namespace orv
