/*
 * Finds the swaps that make a match and picks the best one for a profile. chooseSwap gets its
 * candidates from rateSwaps, which filters neighbours with canSwap, swaps them in a copy, marks
 * what would clear and passes the marks to clearedByFalling for one cascade. Marks hold one flag
 * per grid cell, so a piece that is in several matches counts once. The caller's grid is not
 * changed and nothing is random, so equal grids give equal choices.
 */
#include "bot/bot_profiles.h"

#include <algorithm>
#include <array>

namespace orv {

std::string_view botProfileName(BotProfile profile) {
    switch (profile) {
        case BotProfile::Hint: return "hint";
        case BotProfile::Greedy: return "greedy";
        case BotProfile::Planner: return "planner";
    }
    return "hint";
}

std::optional<BotProfile> botProfileNamed(std::string_view name) {
    for (BotProfile p : allBotProfiles())
        if (botProfileName(p) == name) return p;
    return std::nullopt;
}

std::vector<BotProfile> allBotProfiles() { return {BotProfile::Hint, BotProfile::Greedy, BotProfile::Planner}; }

namespace {

using Marks = std::array<bool, MoveGrid::kCapacity>;

// Colour -1 means no colour, so the sign is tested here; otherwise two colourless pieces would
// match each other.
bool matchable(const MoveGrid& g, int i) {
    constexpr std::uint8_t need = PiecePresent | PieceMatchable;
    return g.color[i] >= 0 && (g.piece[i] & need) == need && !(g.piece[i] & PieceDestroying);
}

// The bounds test comes first, so callers may probe past the edge without using a bad index.
bool sameColour(const MoveGrid& g, int col, int row, int colour) {
    return g.inside(col, row) && matchable(g, g.index(col, row)) && g.color[g.index(col, row)] == colour;
}

// Marks the lines of three or more and the 2 x 2 blocks of one colour through (col, row); answers
// the longest line.
int markMatchesThrough(const MoveGrid& g, int col, int row, Marks& marks) {
    if (!g.inside(col, row) || !matchable(g, g.index(col, row))) return 0;
    const int colour = g.color[g.index(col, row)];  // NOLINT(bugprone-signed-char-misuse): a colour, -1 for none
    int longest = 0;
    // Each axis counts equal neighbours on both sides of the start: 1 to the left and 2 to the
    // right give 1 + 2 + 1 = 4, and all four are marked. A run of 2 marks nothing.
    for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
        int first = 0, last = 0;
        while (sameColour(g, col - (first + 1) * dc, row - (first + 1) * dr, colour)) ++first;
        while (sameColour(g, col + (last + 1) * dc, row + (last + 1) * dr, colour)) ++last;
        const int length = first + last + 1;
        if (length < 3) continue;
        longest = std::max(longest, length);
        for (int k = -first; k <= last; ++k)
            marks[static_cast<std::size_t>(g.index(col + k * dc, row + k * dr))] = true;
    }
    // The offsets are the four possible top-left corners of a 2 x 2 block holding this piece. A
    // block adds marks but no length, so a block alone returns 0 although 4 cells are marked.
    for (const auto& [dc, dr] : {std::pair{-1, -1}, std::pair{0, -1}, std::pair{-1, 0}, std::pair{0, 0}}) {
        const int c0 = col + dc, r0 = row + dr;
        if (!(sameColour(g, c0, r0, colour) && sameColour(g, c0 + 1, r0, colour) && sameColour(g, c0, r0 + 1, colour) &&
              sameColour(g, c0 + 1, r0 + 1, colour)))
            continue;
        for (int i : {g.index(c0, r0), g.index(c0 + 1, r0), g.index(c0, r0 + 1), g.index(c0 + 1, r0 + 1)})
            marks[static_cast<std::size_t>(i)] = true;
    }
    return longest;
}

int count(const MoveGrid& g, const Marks& marks) {
    int n = 0;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) n += marks[static_cast<std::size_t>(g.index(c, r))];
    return n;
}

bool canSwap(const MoveGrid& g, int col, int row, int dc, int dr) {
    if (!g.inside(col + dc, row + dr)) return false;
    const int a = g.index(col, row), b = g.index(col + dc, row + dr);
    constexpr std::uint8_t through = SquareCanGoInto | SquareCanGoOut;
    for (int i : {a, b}) {
        if (!(g.piece[i] & PiecePresent) || (g.piece[i] & PieceDestroying)) return false;
        if ((g.square[i] & through) != through || (g.square[i] & SquareHole)) return false;
    }
    // Each square is tested for a restriction towards the other: for a swap to the right, right on
    // a and left on b.
    if ((g.square[a] & restrictionBit(dc, dr)) || (g.square[b] & restrictionBit(-dc, -dr))) return false;
    return matchable(g, a) || matchable(g, b);
}

// The pieces left fall down their columns into the cleared squares, as far as squares that let
// pieces in and out reach; the squares above stay empty (the new pieces are not known).
void fall(MoveGrid& g) {
    constexpr std::uint8_t through = SquareCanGoInto | SquareCanGoOut;
    auto open = [&](int i) { return (g.square[i] & through) == through && !(g.square[i] & SquareHole); };
    // Going from the bottom up lets the gap a piece leaves be filled later in the same pass. With
    // pieces in rows 0 and 1 above gaps in 2 and 3, row 3 takes the piece of row 1, then row 2
    // that of row 0.
    for (int c = 0; c < g.cols; ++c)
        for (int r = g.rows - 1; r > 0; --r) {
            const int i = g.index(c, r);
            if ((g.piece[i] & PiecePresent) || !open(i)) continue;
            int above = r - 1;
            while (above >= 0 && !(g.piece[g.index(c, above)] & PiecePresent) && open(g.index(c, above))) --above;
            // The search can end on a square that is not open; that square keeps its piece, and
            // nothing above passes through it.
            if (above < 0 || !open(g.index(c, above))) continue;
            const int j = g.index(c, above);
            g.color[i] = g.color[j];
            g.piece[i] = g.piece[j];
            g.color[j] = -1;
            g.piece[j] = 0;
        }
}

// Takes the grid by value, because it empties the marked cells and moves the rest.
int clearedByFalling(MoveGrid g, const Marks& cleared) {
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c)
            if (const int i = g.index(c, r); cleared[static_cast<std::size_t>(i)]) {
                g.color[i] = -1;
                g.piece[i] = 0;
            }
    fall(g);
    Marks marks{};
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) markMatchesThrough(g, c, r, marks);
    return count(g, marks);
}

}  // namespace

std::vector<RatedSwap> rateSwaps(const MoveGrid& grid) {
    std::vector<RatedSwap> out;
    // Only the right and lower neighbours are tried, so each pair is rated once.
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.cols; ++c)
            for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (!canSwap(grid, c, r, dc, dr)) continue;
                MoveGrid after = grid;
                const int a = grid.index(c, r), b = grid.index(c + dc, r + dr);
                std::swap(after.color[a], after.color[b]);
                std::swap(after.piece[a], after.piece[b]);
                Marks marks{};
                const int longest =
                    std::max(markMatchesThrough(after, c, r, marks), markMatchesThrough(after, c + dc, r + dr, marks));
                const int cleared = count(after, marks);
                if (!cleared) continue;
                RatedSwap s;
                // The matchable piece moves (a special piece keeps the direction it was swapped in).
                const bool firstMoves = matchable(grid, a);
                s.from = firstMoves ? GridCell{c, r} : GridCell{c + dc, r + dr};
                s.to = firstMoves ? GridCell{c + dc, r + dr} : GridCell{c, r};
                s.clearedNow = cleared;
                s.longestLine = longest;
                s.clearedAfter = clearedByFalling(after, marks);
                out.push_back(s);
            }
    return out;
}

std::optional<RatedSwap> chooseSwap(BotProfile profile, const MoveGrid& grid) {
    if (profile == BotProfile::Hint) return std::nullopt;
    std::optional<RatedSwap> best;
    auto worth = [profile](const RatedSwap& s) {
        const int cleared = s.clearedNow + (profile == BotProfile::Planner ? s.clearedAfter : 0);
        return std::pair{cleared, s.longestLine};
    };
    // Pairs compare by pieces cleared, then by longest line, and the strict > keeps the first of
    // equals. For the planner 3 now plus 4 after (7) beats 5 plus 0; for greedy the 5 wins.
    for (const RatedSwap& s : rateSwaps(grid))
        if (!best || worth(s) > worth(*best)) best = s;
    return best;
}

}  // namespace orv
