// A flat, cheap view of a board's cells for the searches that scan the whole grid many times per
// move (match finder, possible-move search): per cell a colour, a kind and two bytes of flags, in
// separate arrays so that a scan of one property touches one contiguous run of bytes. Rows lie one
// after the other with two spare cells after each (index = row * (cols + 2) + col), the layout of
// the possible-move search's own grid: a step of one or two columns past a row's end lands on a
// spare cell instead of the next row, and the search reads the arrays as they are. Spare cells and
// the cells past the last row always read as holes without a piece.
//
// Beside the bytes the view keeps bit boards (`CellBits`): per row one 16-bit word, bit c for
// column c, for each colour and for the flags the searches combine; cells are written through
// set(), which keeps both in step.
//
// FieldBoard keeps its view in step with the pieces and layers: Square::Item(...), Item::color(...),
// Item::SetDestroying(...), Item::SetTutorialItem(...), a kind change, adding or removing a layer
// update the cell, so a search reads the view as it is. FieldBoard::SyncCells() rebuilds the whole
// view from the squares (when the board is made and after the initial clean-up).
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

// Bit boards of the cell view: rows[r] bit c is cell (c, r). Bits past the last column and rows
// past the last row are always clear.
struct CellBits {
    static constexpr int kMaxSide = 16;
    static constexpr int kColours = 16;
    using Rows = std::array<std::uint16_t, kMaxSide>;

    alignas(32) std::array<Rows, kColours> colour{};  // pieces of that colour (any kind)
    alignas(32) Rows matchable{};                     // PiecePresent | PieceMatchable
    alignas(32) Rows present{};                       // PiecePresent
    alignas(32) Rows combinable{};                    // PiecePresent | PieceCombinable
    alignas(32) Rows special{};                       // PieceSpecial
    alignas(32) Rows pairStarter{};  // PiecePresent | PiecePairStarter | PieceCombinable | PieceWithBonus
    alignas(32) Rows partner{};      // PiecePresent | PieceSpecial | PieceWithBonus
    alignas(32) Rows out{};          // SquareCanGoOut
    alignas(32) Rows in{};           // SquareCanGoInto
    alignas(32) Rows tutorial{};     // SquareTutorial
    alignas(32) Rows rLeft{}, rRight{}, rUp{}, rDown{};

    bool operator==(const CellBits&) const = default;

    // Writes cell (col, row) from its bytes; `oldColour` is the colour it held.
    void set(int col, int row, int oldColour, std::int8_t colour_, std::uint8_t piece, std::uint8_t square) {
        const auto bit = static_cast<std::uint16_t>(1u << col);
        setColour(row, bit, oldColour, colour_);
        setPiece(row, bit, piece);
        setSquare(row, bit, square);
    }
    // The three parts of a write: a cell write leaves out those whose byte stays the same.
    void setColour(int row, std::uint16_t bit, int oldColour, int colour_) {
        const auto r = static_cast<std::size_t>(row);
        if (oldColour >= 0 && oldColour < kColours)
            colour[static_cast<std::size_t>(oldColour)][r] &= static_cast<std::uint16_t>(~bit);
        if (colour_ >= 0 && colour_ < kColours) colour[static_cast<std::size_t>(colour_)][r] |= bit;
    }
    void setPiece(int row, std::uint16_t bit, std::uint8_t piece) {
        const auto r = static_cast<std::size_t>(row);
        put(matchable[r], bit, all(piece, PiecePresent | PieceMatchable));
        put(present[r], bit, all(piece, PiecePresent));
        put(combinable[r], bit, all(piece, PiecePresent | PieceCombinable));
        put(special[r], bit, all(piece, PieceSpecial));
        put(pairStarter[r], bit, all(piece, PiecePresent | PiecePairStarter | PieceCombinable | PieceWithBonus));
        put(partner[r], bit, all(piece, PiecePresent | PieceSpecial | PieceWithBonus));
    }
    void setSquare(int row, std::uint16_t bit, std::uint8_t square) {
        const auto r = static_cast<std::size_t>(row);
        put(out[r], bit, all(square, SquareCanGoOut));
        put(in[r], bit, all(square, SquareCanGoInto));
        put(tutorial[r], bit, all(square, SquareTutorial));
        put(rLeft[r], bit, all(square, RestrictLeft));
        put(rRight[r], bit, all(square, RestrictRight));
        put(rUp[r], bit, all(square, RestrictUp));
        put(rDown[r], bit, all(square, RestrictDown));
    }

private:
    static void put(std::uint16_t& word, std::uint16_t bit, bool on) {
        word = static_cast<std::uint16_t>((word & ~bit) | (on ? bit : 0u));
    }
    static bool all(std::uint8_t v, std::uint8_t f) { return (v & f) == f; }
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
    int stride = kSpare;                           // cols + kSpare
    std::array<std::int8_t, kCapacity> color{};    // colour of the piece, -1 when none
    std::array<std::uint8_t, kCapacity> kind{};    // ItemsTypes of the piece
    std::array<std::uint8_t, kCapacity> piece{};   // PieceFlag bits
    std::array<std::uint8_t, kCapacity> square{};  // SquareFlag bits
    // The colour where the piece takes part in lines (PiecePresent | PieceMatchable); elsewhere
    // (spare cells and past the last row too) -1 or -2 by the parity of index % stride plus
    // index / stride, so that three cells in a row or a column never hold the same code without
    // holding one colour. Room for a row two rows down to be read 16 cells at a time from any cell.
    std::array<std::int8_t, kCapacity + 2 * (kMaxSide + kSpare)> line{};
    [[nodiscard]] std::int8_t noLine(std::size_t i) const {
        const auto s = static_cast<std::size_t>(stride);
        return static_cast<std::int8_t>(-1 - static_cast<int>((i % s + i / s) & 1));
    }
    CellBits bits;  // the same cells as bit boards

    BoardCells() { clear(0, 0); }
    bool operator==(const BoardCells&) const = default;

    // Every cell a hole without a piece, the board cells included.
    void clear(int rows_, int cols_) {
        rows = rows_;
        cols = cols_;
        stride = cols_ + kSpare;
        color.fill(-1);
        kind.fill(0);
        piece.fill(0);
        square.fill(SquareHole);
        for (std::size_t i = 0; i < line.size(); ++i) line[i] = noLine(i);
        bits = CellBits{};
    }
    // Writes one cell of the board, bytes and bit boards. The bit boards of a part whose byte
    // stays the same (the square's flags, mostly) are left as they are.
    void set(int col, int row, std::int8_t colour_, std::uint8_t kind_, std::uint8_t piece_, std::uint8_t square_) {
        const auto i = static_cast<std::size_t>(index(col, row));
        const auto bit = static_cast<std::uint16_t>(1u << col);
        if (color[i] != colour_) bits.setColour(row, bit, color[i], colour_);
        if (piece[i] != piece_) bits.setPiece(row, bit, piece_);
        if (square[i] != square_) bits.setSquare(row, bit, square_);
        color[i] = colour_;
        kind[i] = kind_;
        piece[i] = piece_;
        square[i] = square_;
        // noLine(i) of a board cell, whose index is row * stride + col.
        line[i] = (piece_ & (PiecePresent | PieceMatchable)) == (PiecePresent | PieceMatchable) && colour_ >= 0
                      ? colour_
                      : static_cast<std::int8_t>(-1 - ((col + row) & 1));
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
