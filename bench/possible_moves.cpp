// The possible-move search on the benchmark boards: the work of one search within its frame, on
// boards where a move exists (the search stops at the first) and on boards without any (every
// colour and square is tried). The plain search order is measured beside it for comparison.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "board/board_cells.h"
#include "match/move_grid.h"
#include "match/move_grid_reader.h"
#include "match/ordered_move_search.h"
#include "match/possible_moves.h"

namespace {

using orv::MoveGrid;

std::vector<MoveGrid> boards(int side, bool withMove) {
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
                const auto to = static_cast<std::size_t>(c.index(col, r));
                c.color[to] = g.color[from];
                c.piece[to] = g.piece[from];
                c.square[to] = g.square[from];
            }
        set.push_back(c);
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
BENCHMARK(BM_Fast)->ArgNames({"side", "move"})->Args({8, 1})->Args({8, 0})->Args({9, 1})->Args({9, 0});
BENCHMARK(BM_FromBoardCells)->ArgNames({"side", "move"})->Args({8, 1})->Args({8, 0})->Args({9, 1})->Args({9, 0});
BENCHMARK(BM_Plain)->ArgNames({"side", "move"})->Args({8, 1})->Args({8, 0})->Args({9, 1})->Args({9, 0});

}  // namespace

BENCHMARK_MAIN();
