// What the page's tests ask the running game, from JavaScript (Module.ccall): where a button or a
// map level is shown, and where a finger would drag to make a move that scores. Answers are
// logical screen points (720 x 1280, y up) as "[x,y]" texts; "" when there is none.
#include <emscripten.h>

#include <string>

#include <fmt/format.h>

#include "app/scripted_input.h"
#include "board/field_board.h"
#include "board/square.h"
#include "core/level_manager.h"
#include "match/possible_moves.h"
#include "platform/camera.h"
#include "platform/ui_pointer.h"
#include "platform/world.h"

namespace {

std::string answer;

}  // namespace

extern "C" {

// The point a tap on `target` (a button, a path to one, or "Level3") would land on, if shown.
EMSCRIPTEN_KEEPALIVE const char* orvanta_tap_point(const char* target) {
    answer.clear();
    orv::World* world = orv::World::currentOrNull();
    if (!world) return answer.c_str();
    if (const std::optional<orv::Vec2> at = orv::tapPoint(*world, target))
        answer = fmt::format("[{},{}]", at->x, at->y);
    return answer.c_str();
}

// A swap on the board in play that lines up pieces, while nothing covers the board there (an ad,
// a popup): "[fromX,fromY,toX,toY]".
EMSCRIPTEN_KEEPALIVE const char* orvanta_scoring_swap() {
    answer.clear();
    orv::World* world = orv::World::currentOrNull();
    orv::LevelManager* level = orv::LevelManager::THIS;
    orv::FieldBoard* board = level ? level->field() : nullptr;
    orv::Camera* camera = world ? world->mainCamera() : nullptr;
    if (!board || !camera) return answer.c_str();
    const orv::PossibleMove move = orv::PossibleMoves::find(board->cells(), false, board->colorLimit());
    if (!move) return answer.c_str();
    orv::Square* from = board->GetSquare(move.tip.col, move.tip.row, true);
    orv::Square* to = board->GetSquare(move.target.col, move.target.row, true);
    if (!from || !to) return answer.c_str();
    const orv::Vec2 a = camera->worldToScreenPoint(from->transform().position());
    const orv::Vec2 b = camera->worldToScreenPoint(to->transform().position());
    if (orv::uiElementAt(*world, a).rect || orv::uiElementAt(*world, b).rect) return answer.c_str();
    answer = fmt::format("[{},{},{},{}]", a.x, a.y, b.x, b.y);
    return answer.c_str();
}

// The score of the level in play.
EMSCRIPTEN_KEEPALIVE int orvanta_score() { return orv::LevelManager::THIS ? orv::LevelManager::Score : -1; }

}  // extern "C"
