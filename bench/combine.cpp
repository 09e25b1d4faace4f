// The whole-board match scan on the benchmark boards: boards at rest (no line anywhere) and the
// same boards just after a swap that makes a line; and the quick test for any line at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "board/field_board.h"
#include "board/item.h"
#include "board/level_access.h"
#include "board/level_data.h"
#include "board/level_format.h"
#include "board/square.h"
#include "match/combine_manager.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace {
using namespace orv;

// The two lists do not run in step: a resting board with no line-making swap adds nothing to
// `swapped`, so the same index can mean different boards.
struct Boards {
    std::vector<MatchCells> resting;
    std::vector<MatchCells> swapped;  // one swap that makes a line, per board that has one
};

// Looks only right and down from each cell, which is enough because every line of three has a
// leftmost or topmost cell. It shares no code with CombineManager, so the choice of swapped boards
// does not depend on the scan being timed. Negative codes are skipped, so three of them in a row
// make no line.
bool naiveLine(const MatchCells& m) {
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c) {
            int v = m.at(c, r);
            if (v < 0) continue;
            // The bound is tested first so that `at` stays on the board: with 8 columns the last
            // start is c = 5, which reads columns 6 and 7.
            if (c + 2 < m.cols && m.at(c + 1, r) == v && m.at(c + 2, r) == v) return true;
            if (r + 2 < m.rows && m.at(c, r + 1) == v && m.at(c, r + 2) == v) return true;
        }
    return false;
}

// A board per line: 64 digits and a label, or the side, the digits and a label; '#' opens a note.
void readFile(const std::filesystem::path& path, Boards& out) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::size_t at = 0;
        int side = 8;
        std::size_t space = line.find(' ');
        // A first space at index 1 or 2 means the line opens with its side: "9 0123..." gives side
        // 9 and digits from index 2. In the plain form the first space comes after the 64 digits,
        // so the side stays 8.
        if (space != std::string::npos && space <= 2) {
            side = std::stoi(line);
            at = space + 1;
        }
        // Taking exactly side * side characters leaves the label out.
        std::string digits = line.substr(at, static_cast<std::size_t>(side * side));
        MatchCells m = MatchCells::fromDigits(side, digits);
        out.resting.push_back(m);
        for (int i = 0; i < side * side; ++i) {
            bool done = false;
            // Step 1 swaps with the right neighbour, step `side` with the cell below. The left and
            // upper neighbours were already tried from their own cells.
            for (int step : {1, side}) {
                // On side 8, cell 7 has no right neighbour (7 + 1 is the start of the next row),
                // and cell 56 has none below (56 + 8 = 64).
                if ((step == 1 && i % side == side - 1) || i + step >= side * side) continue;
                // Each try starts from a fresh copy, so a swap that made no line is not carried
                // into the next one.
                MatchCells s = m;
                std::swap(s.code[static_cast<std::size_t>(i)], s.code[static_cast<std::size_t>(i + step)]);
                if (naiveLine(s)) {
                    out.swapped.push_back(s);
                    done = true;
                    break;
                }
            }
            if (done) break;
        }
    }
}

// The files are read once, on the first call; the benchmarks call this before their timed loops,
// so reading is not measured.
const Boards& boards() {
    static Boards b = [] {
        Boards out;
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(ORVANTA_BENCH_DATA))
            if (e.path().extension() == ".txt") files.push_back(e.path());
        // Directory order is unspecified; sorting keeps the board order, and so the 64 that
        // BoardSet takes, the same from run to run.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) readFile(f, out);
        return out;
    }();
    return b;
}

CombineManager makeManager() {
    Log::setQuiet(true);
    Resources res(ORVANTA_ASSETS_DIR);
    return CombineManager(BonusItemCombiner(BonusItemCombiner::LoadBehaviours(res)));
}

void BM_GetCombines_Resting(benchmark::State& state) {
    CombineManager cm = makeManager();
    const auto& list = boards().resting;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        found += cm.ScanCells(list[i]).size();
        // Wraps by comparison, as the count need not be a power of two. The list must hold at
        // least one board, since it is indexed before this test.
        if (++i == list.size()) i = 0;
    }
    state.counters["boards"] = static_cast<double>(list.size());
    state.counters["combines"] = static_cast<double>(found);
}
BENCHMARK(BM_GetCombines_Resting);

void BM_GetCombines_AfterSwap(benchmark::State& state) {
    CombineManager cm = makeManager();
    const auto& list = boards().swapped;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        found += cm.ScanCells(list[i]).size();
        if (++i == list.size()) i = 0;
    }
    state.counters["boards"] = static_cast<double>(list.size());
    // An average per scan, unlike the plain total of the resting benchmark: 3000 combines over
    // 2000 iterations show as 1.5.
    state.counters["combines/scan"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetCombines_AfterSwap);

// The same scans through the board itself: the board's cell view read into the scan's bytes, the
// pieces on the lines checked, and the combines made of pieces.
struct BoardSet {
    World world;
    HeadlessRunner runner{world};
    LevelAccess::Stand stand;
    // Held by pointer so that the addresses kept in `board.levelData` stay valid while this vector
    // grows.
    std::vector<std::unique_ptr<LevelData>> levels;
    std::vector<FieldBoard*> resting, swapped;

    BoardSet() {
        Log::setQuiet(true);
        const Boards& b = boards();
        for (std::size_t i = 0; i < 64 && i < b.resting.size(); ++i) resting.push_back(&make(b.resting[i]));
        for (std::size_t i = 0; i < 64 && i < b.swapped.size(); ++i) swapped.push_back(&make(b.swapped[i]));
    }
    // Turns a board into level JSON and loads it through LevelFormat, giving a real FieldBoard. A
    // row of codes 0, 1, 2 becomes ". . ." in `rows` and "0 1 2" in `pieces`.
    FieldBoard& make(const MatchCells& m) {
        nlohmann::json rows = nlohmann::json::array(), pieces = nlohmann::json::array();
        for (int r = 0; r < m.rows; ++r) {
            std::string row, piece;
            for (int c = 0; c < m.cols; ++c) {
                row += c ? " ." : ".";
                piece += (c ? " " : "") + std::to_string(m.at(c, r));
            }
            rows.push_back(row);
            pieces.push_back(piece);
        }
        nlohmann::json node = {{"limitType", "MOVES"},
                               {"limit", 30},
                               {"colorLimit", 6},
                               {"fields", nlohmann::json::array({{{"rows", rows}, {"pieces", pieces}}})}};
        levels.push_back(std::make_unique<LevelData>(1));
        std::vector<LevelProblem> problems;
        LevelFormat::Read(node, "bench", *levels.back(), problems);
        auto& board = GameObject::create("FieldBoard").addComponent<FieldBoard>();
        board.levelData = levels.back().get();
        board.fieldData = levels.back()->fields.front();
        // Set before CreateField, because the swapped boards must still have their ready-made
        // lines when they are scanned.
        board.runInitialCleanup = false;
        board.CreateField();
        return board;
    }
};

// Built on first use and shared by the board benchmarks, so a scan that altered a board would
// change what later ones measure.
BoardSet& boardSet() {
    static BoardSet set;
    return set;
}

void BM_GetCombines_Board_Resting(benchmark::State& state) {
    BoardSet& set = boardSet();
    CombineManager cm = makeManager();
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        found += cm.GetCombines(*set.resting[i]).size();
        if (++i == set.resting.size()) i = 0;
    }
    state.counters["combines"] = static_cast<double>(found);
}
BENCHMARK(BM_GetCombines_Board_Resting);

void BM_GetCombines_Board_AfterSwap(benchmark::State& state) {
    BoardSet& set = boardSet();
    CombineManager cm = makeManager();
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        found += cm.GetCombines(*set.swapped[i]).size();
        if (++i == set.swapped.size()) i = 0;
    }
    state.counters["combines/scan"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetCombines_Board_AfterSwap);

// The quick "any line at all" test of a board at rest, on the board's cell view, beside the same
// answer from the scan's bytes read out of the view first (what a scan of a resting board did).
void BM_AnyLine_Board_Resting(benchmark::State& state) {
    BoardSet& set = boardSet();
    std::size_t i = 0, lines = 0;
    for (auto _ : state) {
        // The bool adds 0 or 1, so `lines` counts the passes that found a line; boards truly at
        // rest leave it at 0.
        lines += CombineManager::AnyLine(set.resting[i]->cells());
        if (++i == set.resting.size()) i = 0;
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AnyLine_Board_Resting);

void BM_AnyLine_ReadCells_Resting(benchmark::State& state) {
    BoardSet& set = boardSet();
    // Declared outside the loop, so one object serves every pass and its construction is not
    // timed.
    MatchCells cells;
    std::size_t i = 0, lines = 0;
    for (auto _ : state) {
        CombineManager::ReadCells(*set.resting[i], cells);
        lines += CombineManager::AnyLine(cells);
        if (++i == set.resting.size()) i = 0;
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AnyLine_ReadCells_Resting);

}  // namespace

BENCHMARK_MAIN();
