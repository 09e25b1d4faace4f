// The possible-move search on the benchmark boards: the work of one search within its frame, on
// boards where a move exists (the search stops at the first) and on boards without any (every
// colour and square is tried). The plain search order is measured beside it for comparison.
// `BM_FromBoardCells` is the search as play runs it: on the board's cell view, which the board
// keeps current as pieces change (nothing is rebuilt before a search). 16 x 16 boards are made
// here from a fixed seed: random ones (all have a move) and ones recoloured until none is left.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/board_cells.h"
#include "match/move_grid.h"
#include "match/move_grid_reader.h"
#include "match/ordered_move_search.h"
#include "match/possible_moves.h"

namespace {

using orv::MoveGrid;

// 16 x 16 boards of six colours, with a move, or recoloured where the plain search finds one until
// it finds none.
std::vector<MoveGrid> bigBoards(int side, bool withMove) {
    std::mt19937 gen(16);
    std::uniform_int_distribution<int> colour(0, 5);
    std::vector<MoveGrid> out;
    for (int tries = 0; out.size() < 40 && tries < 400; ++tries) {
        std::string digits(static_cast<std::size_t>(side * side), '0');
        for (char& d : digits) d = static_cast<char>('0' + colour(gen));
        MoveGrid g = MoveGrid::fromDigits(side, side, digits);
        for (int step = 0; !withMove && step < 20000; ++step) {
            const orv::PossibleMove m = orv::OrderedMoveSearch::find(g, 6);
            if (!m) break;
            const orv::GridCell cell = m.pieces[static_cast<std::size_t>(gen() % static_cast<unsigned>(m.pieceCount))];
            g.color[static_cast<std::size_t>(g.index(cell.col, cell.row))] = static_cast<std::int8_t>(colour(gen));
        }
        if (static_cast<bool>(orv::OrderedMoveSearch::find(g, 6)) == withMove) out.push_back(g);
    }
    return out;
}

std::vector<MoveGrid> boards(int side, bool withMove) {
    if (side > 9) return bigBoards(side, withMove);
    std::vector<MoveGrid> out;
    std::ifstream in(std::string(ORVANTA_BENCH_DATA) + "/boards-strict-6c.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::size_t a = line.find(' '), b = line.rfind(' ');
        if (std::stoi(line.substr(0, a)) != side || (line.substr(b + 1) == "m") != withMove) continue;
        out.push_back(MoveGrid::fromDigits(side, side, line.substr(a + 1, b - a - 1)));
    }
    return out;
}

template <class Search>
void run(benchmark::State& state, Search search) {
    const auto set = boards(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (set.empty()) {
        state.SkipWithError("no boards");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        auto move = search(set[i]);
        benchmark::DoNotOptimize(move);
        if (++i == set.size()) i = 0;
    }
    state.SetLabel(std::to_string(set.size()) + " boards");
}

void BM_Fast(benchmark::State& state) {
    run(state, [](const MoveGrid& g) { return orv::PossibleMoves::find(g, 6); });
}
// As in play: the search reads the board's cell view.
void BM_FromBoardCells(benchmark::State& state) {
    const auto grids = boards(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::vector<orv::BoardCells> set;
    for (const MoveGrid& g : grids) {
        orv::BoardCells c;
        c.clear(g.rows, g.cols);
        for (int r = 0; r < g.rows; ++r)
            for (int col = 0; col < g.cols; ++col) {
                const auto from = static_cast<std::size_t>(g.index(col, r));
                c.set(col, r, g.color[from], 0, g.piece[from], g.square[from]);
            }
        set.push_back(c);
    }
    if (set.empty()) {
        state.SkipWithError("no boards");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        auto move = orv::PossibleMoves::find(set[i], false, 6);
        benchmark::DoNotOptimize(move);
        if (++i == set.size()) i = 0;
    }
    state.SetLabel(std::to_string(set.size()) + " boards");
}

void BM_Plain(benchmark::State& state) {
    run(state, [](const MoveGrid& g) { return orv::OrderedMoveSearch::find(g, 6); });
}

// Arguments: the board's side, and whether its boards have a move.
void boardSets(benchmark::internal::Benchmark* b) {
    b->ArgNames({"side", "move"});
    for (int side : {8, 9, 16})
        for (int move : {1, 0}) b->Args({side, move});
}
BENCHMARK(BM_FromBoardCells)->Apply(boardSets);
BENCHMARK(BM_Plain)->Apply(boardSets);
// The same search on a grid, which builds the bit boards first (tests and tools).
BENCHMARK(BM_Fast)->Apply(boardSets);

}  // namespace

BENCHMARK_MAIN();
