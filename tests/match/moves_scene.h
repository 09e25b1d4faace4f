// A level being played on one board fixture: the level controller in Playing, a camera over the
// board, the touch input, the possible-move search and the regeneration, with helpers that touch
// and drag pieces on the virtual clock through the engine's input (screen points converted by the
// camera).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/item.h"
#include "board/level_data.h"
#include "core/level_manager.h"
#include "match/ai.h"
#include "match/board_regeneration.h"
#include "match/falling_down.h"
#include "match/special_effects.h"
#include "match/swap_input.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "support/board_fixture.h"
#include "support/test_world.h"

namespace orv::testing {

class PlayScene {
public:
    explicit PlayScene(std::vector<std::string> cells, std::vector<std::string> pieces = {},
                       BoardFixtureOptions options = {})
        : fixture(std::move(cells), std::move(pieces), options) {
        fixture.stand().preparing = false;
        fixture.stand().playing = true;
        GameObject& cam = GameObject::create("Main Camera");
        camera = &cam.addComponent<Camera>();
        const Vec2 centre = fixture.board().GetCenter();
        cam.transform().setPosition({centre.x, centre.y, -10});
        camera->orthographicSize = 6.4f;

        GameObject& ctl = GameObject::create("LevelManager");
        lm = &ctl.addComponent<LevelManager>();
        lm->fieldBoards = {&fixture.board()};
        lm->currentSubLevel = 1;
        lm->levelData = std::shared_ptr<LevelData>(&fixture.level(), [](LevelData*) {});
        input = &ctl.addComponent<SwapInput>();
        ai = &ctl.addComponent<AI>();
        regeneration = &ctl.addComponent<BoardRegeneration>();
        // The scene plays moves, not a level: the end of a move decides no win or loss.
        FallingDown::Instance()->checkWinLose = [] {};
    }

    void play() { lm->gameStatus(GameState::Playing); }

    [[nodiscard]] Vec2 screenOf(Vec3 world) const { return camera->worldToScreenPoint(world); }
    [[nodiscard]] Vec3 squareAt(int col, int row) const { return fixture.square(col, row).worldPosition(); }

    // Presses on a square's piece, moves the finger by `worldDelta` (x right, y up) and holds it.
    void drag(int col, int row, Vec2 worldDelta) {
        const Vec3 from = squareAt(col, row);
        world.world.input().pointerDown(screenOf(from));
        world.frame();
        world.world.input().pointerMove(screenOf(from + Vec3(worldDelta.x, worldDelta.y, 0)));
        world.frame();
    }
    void lift() {
        world.world.input().pointerUp(world.world.input().mousePosition());
        world.frame();
    }

    // The colours (or "." for none) of the board, row by row.
    [[nodiscard]] std::vector<std::string> colours() const { return fixture.colourRows(); }

    TestWorld world;
    BoardFixture fixture;
    Camera* camera = nullptr;
    LevelManager* lm = nullptr;
    SwapInput* input = nullptr;
    AI* ai = nullptr;
    BoardRegeneration* regeneration = nullptr;
};

}  // namespace orv::testing
