// Boards for the possible-move tests: the benchmark boards of bench/data, and small text fixtures.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "match/move_grid.h"

namespace orv::testing {

struct LabelledBoard {
    MoveGrid grid;
    bool hasMove = false;  // the file's label: some swap makes a line of three or a 2 x 2 block
    int line = 0;
};

// "8 5132...0 m": the side, the squares row by row, and the label; the side may be left out
// for a square board.
inline std::vector<LabelledBoard> loadBoards(const std::filesystem::path& file) {
    std::vector<LabelledBoard> out;
    std::ifstream in(file);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (text.empty() || text[0] == '#') continue;
        std::size_t a = text.find(' '), b = text.rfind(' ');
        std::string digits = a == b ? text.substr(0, a) : text.substr(a + 1, b - a - 1);
        int side = a == b ? static_cast<int>(std::lround(std::sqrt(digits.size()))) : std::stoi(text.substr(0, a));
        out.push_back({MoveGrid::fromDigits(side, side, digits), text.substr(b + 1) == "m", line});
    }
    return out;
}

inline std::filesystem::path benchData() {
    return std::filesystem::path(ORVANTA_ASSETS_DIR).parent_path() / "bench" / "data";
}

// Rows of cells: a digit is a plain piece of that colour, '.' a hole, '_' an empty free square,
// '#' a piece of colour 5 that cannot leave its square, 'M' a colour bomb, 'S' a striped piece of
// colour 0, 'T' a time bomb, 'I' an ingredient. A '|' between two cells is a separator between
// them; a line of '-' and spaces between two rows puts a separator under each '-' column.
inline MoveGrid gridFromRows(const std::vector<std::string>& lines) {
    auto isSeparatorLine = [](const std::string& s) { return s.find_first_not_of("- ") == std::string::npos; };
    int rows = 0, cols = 0;
    for (const std::string& s : lines)
        if (!isSeparatorLine(s)) ++rows;
    for (char ch : lines[0])
        if (ch != '|') ++cols;
    MoveGrid g(rows, cols);
    auto sq = [&](int c, int r) -> std::uint8_t& { return g.square[static_cast<std::size_t>(g.index(c, r))]; };
    int r = 0;
    std::vector<int> separatorsAbove;
    for (const std::string& s : lines) {
        if (isSeparatorLine(s)) {
            for (std::size_t c = 0; c < s.size(); ++c)
                if (s[c] == '-') separatorsAbove.push_back(static_cast<int>(c));
            continue;
        }
        int c = 0;
        for (char ch : s) {
            if (ch == '|') continue;
            const auto i = static_cast<std::size_t>(g.index(c, r));
            if (ch >= '0' && ch <= '9') {
                g.setPlain(c, r, ch - '0');
            } else if (ch == '_') {
                g.square[i] = SquareCanGoInto | SquareCanGoOut;
            } else if (ch == '#') {
                g.setPlain(c, r, 5);
                g.square[i] = SquareCanGoInto;
            } else if (ch == 'M') {
                g.square[i] = SquareCanGoInto | SquareCanGoOut;
                // A colour bomb takes part in no colour line.
                g.piece[i] = PiecePresent | PieceWithBonus | PieceSpecial | PiecePairStarter | PieceMulticolor;
                g.color[i] = 0;
            } else if (ch == 'S') {
                g.setPlain(c, r, 0);
                g.piece[i] |= PieceSpecial | PiecePairStarter;
            } else if (ch == 'T') {
                g.setPlain(c, r, 0);
                g.piece[i] |= PieceSpecial;
            } else if (ch == 'I') {
                g.square[i] = SquareCanGoInto | SquareCanGoOut;
                g.piece[i] = PiecePresent | PieceSpecial | PiecePairStarter;
            }
            ++c;
        }
        // Separators found in this row (a '|' after cell c-1) and above it.
        c = 0;
        for (std::size_t k = 0; k < s.size(); ++k) {
            if (s[k] == '|') {
                sq(c - 1, r) |= RestrictRight;
                sq(c, r) |= RestrictLeft;
            } else {
                ++c;
            }
        }
        for (int sc : separatorsAbove) {
            sq(sc, r - 1) |= RestrictDown;
            sq(sc, r) |= RestrictUp;
        }
        separatorsAbove.clear();
        ++r;
    }
    return g;
}

}  // namespace orv::testing
