// Boards for tests, written as text: rows of cell codes and rows of piece codes, the same codes
// as the level files (assets/Levels/README.md). A fixture needs a world (TestWorld) and builds
// one board on it, with a level description of its own and a stand-in for the level controller:
//
//   BoardFixture f({". . . .", ". J J .", "_ . . ."},
//                  {"0 1 2 3", "1 2 3 0", ". 3 0 1"});   // "." on a piece row: a drawn colour
//   f.item(1, 1)->color();   f.square(0, 2).IsNone();
//
// Without a piece row every piece is drawn. The initial clean-up is off unless asked for.
// While a fixture lives its stand answers for the level controller (LevelAccess::Stand: state,
// drag block, boards, turn end); a test that drives a real LevelManager builds its boards through
// the controller instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_access.h"
#include "board/level_data.h"
#include "board/square.h"

namespace orv::testing {

struct BoardFixtureOptions {
    int colorLimit = 5;
    bool cleanup = false;  // run the initial clean-up when the board is built
    LIMIT limitType = LIMIT::MOVES;
    int limit = 25;
    // Extra keys of the board object ("cells", "fall", "bombTimer"), as in a level file.
    nlohmann::json board = nlohmann::json::object();
    // The cycle the board plays under (the match cycle, or a test's own); the plain one when unset.
    BoardCycle* cycle = nullptr;
    bool enableMarmalade = true;  // fixtures may place marmalade pieces
};

class BoardFixture {
public:
    BoardFixture(std::vector<std::string> rows, std::vector<std::string> pieces = {}, BoardFixtureOptions options = {});
    ~BoardFixture();
    BoardFixture(const BoardFixture&) = delete;
    BoardFixture& operator=(const BoardFixture&) = delete;

    [[nodiscard]] FieldBoard& board() const { return *board_; }
    [[nodiscard]] LevelData& level() const { return *level_; }
    [[nodiscard]] LevelAccess::Stand& stand() { return stand_; }
    [[nodiscard]] Square& square(int col, int row) const;
    [[nodiscard]] Item* item(int col, int row) const;
    // The colours of the board as piece rows ("0 1 2", "." where no piece), for messages.
    [[nodiscard]] std::vector<std::string> colourRows() const;
    [[nodiscard]] std::string dump() const;

private:
    LevelAccess::Stand stand_;
    std::unique_ptr<LevelData> level_;
    FieldBoard* board_ = nullptr;
};

}  // namespace orv::testing
