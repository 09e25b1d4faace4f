// The colour draw for a new piece: a colour that already lines up twice next to the square is
// avoided, unless avoiding it would leave at most one colour to choose from.
#pragma once

#include <array>

namespace orv {

class Square;

class ColorGenerator {
public:
    static constexpr int kMaxColors = 16;

    // A colour 0 .. colorLimit - 1 for a piece on `square` (only the square matters; the other
    // arguments are kept for the callers that pass them).
    [[nodiscard]] static int GenColor(const Square& square, int maxColors, int exceptColor = -1,
                                      bool onlyNONEType = false);

    // The draw itself: uniform over 0 .. k - 1, drawing again while the colour is excluded and
    // fewer than k - 1 colours are excluded.
    [[nodiscard]] static int Draw(int k, const std::array<bool, kMaxColors>& excluded);

    // The neighbour count from the eight "piece n squares away has the colour" facts.
    [[nodiscard]] static int MatchCount(bool b1, bool b2, bool t1, bool t2, bool r1, bool r2, bool l1, bool l2);
};

}  // namespace orv
