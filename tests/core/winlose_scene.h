// A level controller playing one text-fixture board: the board and its level description come
// from a BoardFixture, the controller plays them as its first sub-level. Used by the boost, win
// and loss and win sequence tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/field_board.h"
#include "board/level_data.h"
#include "core/level_manager.h"
#include "play/boost_icon.h"
#include "support/board_fixture.h"
#include "support/test_world.h"

namespace orv::testing {

struct LevelScene {
    TestWorld tw;
    std::unique_ptr<BoardFixture> fixture;
    LevelManager* controller = nullptr;

    LevelScene(std::vector<std::string> rows, std::vector<std::string> pieces = {}, BoardFixtureOptions options = {});
    ~LevelScene();

    [[nodiscard]] FieldBoard& board() const { return fixture->board(); }
    [[nodiscard]] LevelData& level() const { return fixture->level(); }
    void state(GameState s) { controller->gameStatus(s); }

    // A button of the boost bar with its lock, check mark, plus sign and count label.
    BoostIcon& addBarButton(BoostType type);

    // Pieces of the board by kind.
    [[nodiscard]] int countKind(ItemsTypes kind) const;
};

}  // namespace orv::testing
