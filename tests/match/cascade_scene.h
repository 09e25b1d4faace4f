// A level controller playing one text-fixture board with the whole match cycle wired in: the
// board plays under the match cycle (destruction, falling and refill), the cascade lives on the controller.
// Used by the destruction and cascade tests, on the virtual clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_data.h"
#include "board/square.h"
#include "core/level_manager.h"
#include "match/falling_down.h"
#include "match/match_cycle.h"
#include "support/board_fixture.h"
#include "support/test_world.h"

namespace orv::testing {

struct CascadeScene {
    TestWorld tw;
    std::unique_ptr<BoardFixture> fixture;
    LevelManager* controller = nullptr;
    FallingDown* cascade = nullptr;
    int checkWinLoseCalls = 0;
    int turnEnds = 0;
    EventSubscription turnEndSubscription;

    CascadeScene(std::vector<std::string> rows, std::vector<std::string> pieces = {},
                 BoardFixtureOptions options = {}) {
        options.cycle = &MatchCycle::Shared();
        fixture = std::make_unique<BoardFixture>(std::move(rows), std::move(pieces), options);
        fixture->stand().preparing = false;
        fixture->stand().playing = true;
        GameObject& camera = GameObject::create("Main Camera");
        controller = &camera.addComponent<LevelManager>();
        tw.frame();
        controller->levelData = std::shared_ptr<LevelData>(&fixture->level(), [](LevelData*) {});
        controller->fieldBoards = {Handle<FieldBoard>(&fixture->board())};
        controller->currentSubLevel = 1;
        controller->gameStatus(GameState::Playing);
        cascade = FallingDown::Instance();
        cascade->checkWinLose = [this] { ++checkWinLoseCalls; };
        turnEndSubscription = EventSubscription(LevelManager::OnTurnEnd, [this] { ++turnEnds; });
        LevelManager::Score = 0;
    }
    ~CascadeScene() {
        controller->levelData.reset();
        controller->fieldBoards.clear();
    }

    [[nodiscard]] FieldBoard& board() const { return fixture->board(); }
    [[nodiscard]] Item* item(int col, int row) const { return fixture->item(col, row); }
    [[nodiscard]] Square& square(int col, int row) const { return fixture->square(col, row); }

    // Runs until the move's cascade has ended and nothing moves (at most `seconds`).
    bool runToRest(double seconds = 20) {
        return tw.runUntil([this] { return !controller->findMatchesStarted && !anyFalling() && turnEnds > 0; },
                           seconds);
    }
    [[nodiscard]] bool anyFalling() const {
        for (Item* it : board().GetItems())
            if (it->falling || it->destroying) return true;
        return false;
    }
    // Swaps the pieces of two squares the way a player's swap leaves them.
    void swap(int c1, int r1, int c2, int r2) {
        Square& a = square(c1, r1);
        Square& b = square(c2, r2);
        Item* x = a.Item();
        Item* y = b.Item();
        a.Item(y);
        b.Item(x);
        if (x) x->square = &b;
        if (y) y->square = &a;
        Vec3 pa = a.worldPosition(), pb = b.worldPosition();
        if (x) x->transform().setPosition({pb.x, pb.y, pb.z - 0.2f});
        if (y) y->transform().setPosition({pa.x, pa.y, pa.z - 0.2f});
        controller->lastDraggedItem = x;
        controller->lastSwitchedItem = y;
    }
};

}  // namespace orv::testing
