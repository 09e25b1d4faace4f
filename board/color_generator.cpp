/*
 * Draws the colour of a new piece. GenColor marks each colour whose count around the square is two
 * or more, and Draw picks at random until it meets an unmarked one, unless too few are left.
 */
#include "board/color_generator.h"

#include <algorithm>

#include "board/square.h"
#include "platform/random.h"

namespace orv {

int ColorGenerator::MatchCount(bool b1, bool b2, bool t1, bool t2, bool r1, bool r2, bool l1, bool l2) {
    int n = int(b1) + int(b2);
    if (t1) n = 1;
    if (t2) n += 1;
    if (r1) n = 1;
    if (r2) n += 1;
    if (l1) n = 1;
    if (l2) n += 1;
    return n;
}

int ColorGenerator::Draw(int k, const std::array<bool, kMaxColors>& excluded) {
    k = std::clamp(k, 1, kMaxColors);
    int excludedCount = 0;
    for (int c = 0; c < k; ++c) excludedCount += excluded[static_cast<std::size_t>(c)] ? 1 : 0;
    // With k = 5 and three colours excluded, it redraws until one of the other two comes; with
    // four excluded, the first draw stands.
    int c = Random::range(0, k);
    while (excluded[static_cast<std::size_t>(c)] && excludedCount < k - 1) c = Random::range(0, k);
    return c;
}

int ColorGenerator::GenColor(const Square& square, int maxColors, int, bool) {
    int k = std::clamp(maxColors, 1, kMaxColors);
    std::array<bool, kMaxColors> excluded{};
    for (int c = 0; c < k; ++c) excluded[static_cast<std::size_t>(c)] = square.GetMatchColorAround(c) >= 2;
    return Draw(k, excluded);
}

}  // namespace orv
