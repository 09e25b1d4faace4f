// What a write of one cell of the board's cell view costs (the board makes one whenever a piece
// arrives, leaves, changes colour or kind, or a layer changes), next to the least a write can be:
// the colour byte and the bit of its colour's mask, timed in the same run. The writes replay a
// fixed mix of a bot game: mostly pieces arriving and leaving, now and then a layer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "board/board_cells.h"

namespace {

using orv::BoardCells;

struct Write {
    int col, row;
    std::int8_t colour;
    std::uint8_t kind, piece, square;
};

std::vector<Write> writes() {
    std::mt19937 gen(28);
    std::vector<Write> out;
    constexpr std::uint8_t kOpen = BoardCells::SquareCanGoInto | BoardCells::SquareCanGoOut;
    constexpr std::uint8_t kPiece = BoardCells::PiecePresent | BoardCells::PieceMatchable | BoardCells::PieceCombinable;
    for (int i = 0; i < 4096; ++i) {
        Write w{static_cast<int>(gen() % 8), static_cast<int>(gen() % 8), -1, 0, 0, kOpen};
        const unsigned what = gen() % 16;
        if (what < 9) {  // a piece arrives
            w.colour = static_cast<std::int8_t>(gen() % 6);
            w.piece = kPiece;
        } else if (what == 15) {  // a layer goes, with its piece kept
            w.colour = static_cast<std::int8_t>(gen() % 6);
            w.piece = kPiece;
            w.square = gen() % 2 ? kOpen : std::uint8_t{BoardCells::SquareCanGoInto};
        }
        out.push_back(w);
    }
    return out;
}

void BM_CellWrite(benchmark::State& state) {
    const std::vector<Write> set = writes();
    BoardCells cells;
    cells.clear(8, 8);
    std::size_t i = 0;
    for (auto _ : state) {
        const Write& w = set[i];
        cells.set(w.col, w.row, w.colour, w.kind, w.piece, w.square);
        benchmark::ClobberMemory();
        i = (i + 1) & (set.size() - 1);
    }
    state.counters["goal_ns"] = 3;
}
BENCHMARK(BM_CellWrite);

// The least a write can be: the colour byte and the bit of that colour's mask.
void BM_ByteAndMasks(benchmark::State& state) {
    const std::vector<Write> set = writes();
    std::int8_t colour[8 * 10];
    std::fill(std::begin(colour), std::end(colour), std::int8_t{-1});
    std::uint16_t masks[16][8] = {};
    std::size_t i = 0;
    for (auto _ : state) {
        const Write& w = set[i];
        const auto at = static_cast<std::size_t>(w.row * 10 + w.col);
        const auto bit = static_cast<std::uint16_t>(1u << w.col);
        if (colour[at] >= 0) masks[colour[at]][w.row] &= static_cast<std::uint16_t>(~bit);
        if (w.colour >= 0) masks[w.colour][w.row] |= bit;
        colour[at] = w.colour;
        benchmark::ClobberMemory();
        i = (i + 1) & (set.size() - 1);
    }
}
BENCHMARK(BM_ByteAndMasks);

}  // namespace

BENCHMARK_MAIN();
