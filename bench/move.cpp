// One whole move on the benchmark boards, on the headless virtual clock: a swap that makes a
// line, the destruction of its pieces, falling, refills and cascades until the board is still
// and the move has ended. Reports the CPU time of the move and the frames it took to rest.
#include <benchmark/benchmark.h>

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
#include "core/level_manager.h"
#include "match/falling_down.h"
#include "match/match_cycle.h"
#include "match/matches_around.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {
using namespace orv;

// The cells are stored row by row, so column c of row r is digits[r * 8 + c]. The swap goes from
// (c1, r1) to its right or lower neighbour (c2, r2).
struct BenchBoard {
    std::string digits;
    int c1, r1, c2, r2;  // a swap that makes a line
};

// Looks only to the right and down from each cell: a line of three or more is found at its
// leftmost or topmost cell. `d` must hold at least side * side characters.
bool lineAt(const std::string& d, int side) {
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            char v = d[static_cast<std::size_t>(r * side + c)];
            if (c + 2 < side && d[static_cast<std::size_t>(r * side + c + 1)] == v &&
                d[static_cast<std::size_t>(r * side + c + 2)] == v)
                return true;
            if (r + 2 < side && d[static_cast<std::size_t>((r + 1) * side + c)] == v &&
                d[static_cast<std::size_t>((r + 2) * side + c)] == v)
                return true;
        }
    return false;
}

// Keeps up to 200 boards labelled "m", each with the first swap that leaves a line, trying right
// before down at each cell. For i = 10 and step 8 the swap is (2, 1) with (2, 2).
std::vector<BenchBoard> loadBoards() {
    std::vector<BenchBoard> out;
    std::ifstream in(std::string(ORVANTA_BENCH_DATA) + "/boards-8x8-6c.txt");
    std::string digits, label;
    while (in >> digits >> label && out.size() < 200) {
        if (label != "m") continue;
        bool found = false;
        for (int i = 0; i < 64 && !found; ++i)
            for (int step : {1, 8}) {
                // Without the first test i = 7 would be paired with 8, the first cell of the next
                // row. The second stops the step down from the last row.
                if ((step == 1 && i % 8 == 7) || i + step >= 64) continue;
                std::string s = digits;
                std::swap(s[static_cast<std::size_t>(i)], s[static_cast<std::size_t>(i + step)]);
                if (lineAt(s, 8)) {
                    out.push_back({digits, i % 8, i / 8, (i + step) % 8, (i + step) / 8});
                    found = true;
                    break;
                }
            }
    }
    return out;
}

// One board played by a level controller in a world of its own kind: made before the timing.
struct MoveScene {
    LevelAccess::Stand stand;
    // The scene owns the level. The stand, the board and the controller point to it without owning
    // it, so they must be done with it before the scene goes.
    std::unique_ptr<LevelData> level;
    FieldBoard* board = nullptr;

    explicit MoveScene(const std::string& digits) {
        nlohmann::json rows = nlohmann::json::array(), pieces = nlohmann::json::array();
        for (int r = 0; r < 8; ++r) {
            std::string row, piece;
            for (int c = 0; c < 8; ++c) {
                // Cells are separated by single spaces with none in front: a row reads ". . . . .
                // . . ." and its pieces have the same form.
                row += c ? " ." : ".";
                piece += (c ? " " : "") + std::string(1, digits[static_cast<std::size_t>(r * 8 + c)]);
            }
            rows.push_back(row);
            pieces.push_back(piece);
        }
        nlohmann::json node = {{"limitType", "MOVES"},
                               {"limit", 30},
                               {"colorLimit", 6},
                               {"fields", nlohmann::json::array({{{"rows", rows}, {"pieces", pieces}}})}};
        level = std::make_unique<LevelData>(1);
        std::vector<LevelProblem> problems;
        LevelFormat::Read(node, "bench", *level, problems);
        stand.levelData = level.get();
        stand.preparing = false;
        stand.playing = true;
        GameObject& obj = GameObject::create("FieldBoard");
        board = &obj.addComponent<FieldBoard>();
        board->levelData = level.get();
        board->fieldData = level->fields.front();
        // The swap from loadBoards is known to make a line on exactly these digits, so the
        // clean-up must not change them first.
        board->runInitialCleanup = false;
        InstallMatchCycle(*board);
        stand.boards = {board};
        stand.current = board;
        // Comes last because the level, the field, the match cycle and the stand have to be in
        // place before the squares are made.
        board->CreateField();
    }
};

// Exchanges two pieces at once, without a drag or an animation. Both squares must hold a piece.
// The link is kept on both sides, square to piece and piece to square, and both pieces are read
// before either square is written.
void swapPieces(FieldBoard& board, int c1, int r1, int c2, int r2) {
    Square* a = board.GetSquare(c1, r1);
    Square* b = board.GetSquare(c2, r2);
    Item* x = a->Item();
    Item* y = b->Item();
    a->Item(y);
    b->Item(x);
    x->square = b;
    y->square = a;
    Vec3 pa = a->worldPosition(), pb = b->worldPosition();
    x->transform().setPosition({pb.x, pb.y, pb.z - 0.2f});
    y->transform().setPosition({pa.x, pa.y, pa.z - 0.2f});
}

void BM_WholeMove(benchmark::State& state) {
    Log::setQuiet(true);
    const std::vector<BenchBoard> boards = loadBoards();
    WorldConfig config;
    config.seed = 7;
    World world(config);
    HeadlessRunner runner(world);
    GameObject& camera = GameObject::create("Main Camera");
    auto& controller = camera.addComponent<LevelManager>();
    runner.step();
    int turnEnds = 0;
    EventSubscription sub(LevelManager::OnTurnEnd, [&turnEnds] { ++turnEnds; });
    double frames = 0, moves = 0, unfinished = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const BenchBoard& b = boards[next++ % boards.size()];
        auto scene = std::make_unique<MoveScene>(b.digits);
        // The empty deleter keeps the controller from freeing a level that the scene's unique_ptr
        // owns.
        controller.levelData = std::shared_ptr<LevelData>(scene->level.get(), [](LevelData*) {});
        controller.fieldBoards = {Handle<FieldBoard>(scene->board)};
        controller.currentSubLevel = 1;
        controller.gameStatus(GameState::Playing);
        FallingDown* cascade = FallingDown::Instance();
        cascade->checkWinLose = [] {};
        // One untimed frame lets the new board settle in, so that its first step is not charged to
        // the move.
        runner.step();
        // Read after that frame, so a turn end raised during the set-up does not count as the end
        // of this move.
        const int endsBefore = turnEnds;
        state.ResumeTiming();

        swapPieces(*scene->board, b.c1, b.r1, b.c2, b.r2);
        // Matches of both swapped pieces are gathered before any piece is destroyed, since
        // destroying one would change what the second search sees.
        std::vector<Item*> doomed;
        for (Item* moved : {scene->board->GetSquare(b.c1, b.r1)->Item(), scene->board->GetSquare(b.c2, b.r2)->Item()})
            for (const Combine& c : GetMatchesAround(*moved))
                for (const auto& h : c.items) doomed.push_back(h.get());
        for (Item* it : doomed) it->DestroyItem(false, true, nullptr, false);
        FallingDown::FindMatches();
        long frame = 0;
        // The cap of 3600 steps keeps a board that does not come to rest from hanging the run;
        // such a move is counted as unfinished.
        while (turnEnds == endsBefore && frame < 60 * 60) {
            runner.step();
            ++frame;
        }

        state.PauseTiming();
        frames += static_cast<double>(frame);
        moves += 1;
        if (turnEnds == endsBefore) unfinished += 1;
        (void)cascade;
        // The order matters: the controller lets go of board and level, the board's object is
        // destroyed and a frame is run, and only then does the scene free the level data the board
        // points to.
        controller.fieldBoards.clear();
        controller.levelData.reset();
        orv::destroy(&scene->board->gameObject());
        runner.step();
        scene.reset();
        state.ResumeTiming();
    }
    // An unfinished move enters this average with its 3600 frames. The max avoids a division by
    // zero.
    state.counters["frames_to_rest"] = frames / std::max(moves, 1.0);
    state.counters["unfinished"] = unfinished;
}
// As many iterations as loadBoards keeps boards at most, so a full set is played once through; a
// shorter one repeats in turn.
BENCHMARK(BM_WholeMove)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
