// The board as the match finder reads it: one byte per square, row by row, holding the colour of a
// piece that may join a match, or a negative code when the square has no such piece (a hole, an
// empty square, a falling or destroying piece, a colour bomb, an ingredient). CombineManager fills
// one from the board before a scan; tests and benchmarks fill one from text.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace orv {

struct MatchCells {
    static constexpr int kMaxSide = 16;
    static constexpr std::int8_t kNoPiece = -1;

    int cols = 0;
    int rows = 0;
    // code[row * cols + col]
    // Padded so that a scan may read a word past the last square.
    std::array<std::int8_t, kMaxSide * kMaxSide + 16> code{};

    MatchCells() { code.fill(kNoPiece); }
    MatchCells(int cols_, int rows_) : cols(cols_), rows(rows_) { code.fill(kNoPiece); }

    [[nodiscard]] int index(int col, int row) const { return row * cols + col; }
    [[nodiscard]] int size() const { return cols * rows; }
    [[nodiscard]] std::int8_t at(int col, int row) const { return code[static_cast<std::size_t>(index(col, row))]; }
    void set(int col, int row, int c) { code[static_cast<std::size_t>(index(col, row))] = static_cast<std::int8_t>(c); }

    // Rows of text: a digit is a matchable piece of that colour; anything else ('.', 'M', 'I',
    // 'f') is a square without one. Rows must have equal length.
    [[nodiscard]] static MatchCells fromRows(std::initializer_list<std::string_view> lines) {
        MatchCells m;
        m.rows = static_cast<int>(lines.size());
        m.cols = m.rows ? static_cast<int>(lines.begin()->size()) : 0;
        int r = 0;
        for (std::string_view line : lines) {
            for (int c = 0; c < m.cols && c < static_cast<int>(line.size()); ++c) {
                char ch = line[static_cast<std::size_t>(c)];
                m.set(c, r, ch >= '0' && ch <= '9' ? ch - '0' : kNoPiece);
            }
            ++r;
        }
        return m;
    }

    // A square board of plain pieces from one string of digits, row by row.
    [[nodiscard]] static MatchCells fromDigits(int side, std::string_view digits) {
        MatchCells m(side, side);
        for (int i = 0; i < side * side && i < static_cast<int>(digits.size()); ++i)
            m.code[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(digits[static_cast<std::size_t>(i)] - '0');
        return m;
    }
};

}  // namespace orv
