/*
 * Turns rows of text into a playable board by way of the level reader: the rows become a level
 * description in JSON, LevelFormat::Read fills a LevelData from it, and a FieldBoard is created on
 * the result. The stand is pointed at the same level and board. The accessors read the live board,
 * so they show its state at the moment of the call.
 */
#include "board_fixture.h"

#include <stdexcept>

#include "board/level_format.h"

namespace orv::testing {

BoardFixture::BoardFixture(std::vector<std::string> rows, std::vector<std::string> pieces,
                           BoardFixtureOptions options) {
    nlohmann::json boardNode = options.board;
    boardNode["rows"] = rows;
    // The key is left out rather than written empty, so the reader sees a board with no piece
    // rows.
    if (!pieces.empty()) boardNode["pieces"] = pieces;
    nlohmann::json levelNode = {{"limitType", options.limitType == LIMIT::TIME ? "TIME" : "MOVES"},
                                {"limit", options.limit},
                                {"colorLimit", options.colorLimit},
                                {"enableMarmalade", options.enableMarmalade},
                                {"fields", nlohmann::json::array({boardNode})}};
    level_ = std::make_unique<LevelData>(1);
    std::vector<LevelProblem> problems;
    LevelFormat::Read(levelNode, "fixture", *level_, problems);
    // A description with any problem stops the test here, before a board object exists; the
    // message carries only the first problem.
    if (!problems.empty()) throw std::runtime_error("board fixture: " + problems.front().text());
    stand_.levelData = level_.get();

    GameObject& obj = GameObject::create("FieldBoard");
    board_ = &obj.addComponent<FieldBoard>();
    // The level, options and stand are all in place before CreateField, so the build can rely on
    // them.
    board_->levelData = level_.get();
    board_->fieldData = level_->fields.front();
    board_->runInitialCleanup = options.cleanup;
    board_->cycle = options.cycle;
    stand_.boards = {board_};
    stand_.current = board_;
    board_->CreateField();
}

// The level goes with the fixture, but the board object does not: board_ is a plain pointer, and
// the board's own levelData points into the freed level.
BoardFixture::~BoardFixture() = default;

// Throws where the board has no square, so callers always get a usable reference; item() may still
// return null for a square without a piece.
Square& BoardFixture::square(int col, int row) const {
    Square* s = board_->GetSquare(col, row);
    if (!s) throw std::out_of_range("board fixture: no square there");
    return *s;
}

Item* BoardFixture::item(int col, int row) const { return square(col, row).Item(); }

std::vector<std::string> BoardFixture::colourRows() const {
    std::vector<std::string> out;
    for (int r = 0; r < board_->maxRows(); ++r) {
        std::string line;
        for (int c = 0; c < board_->maxCols(); ++c) {
            if (c) line += ' ';
            Item* i = item(c, r);
            line += i ? std::to_string(i->color()) : std::string(".");
        }
        out.push_back(line);
    }
    return out;
}

std::string BoardFixture::dump() const {
    std::string s;
    for (const auto& line : colourRows()) s += line + "\n";
    return s;
}

}  // namespace orv::testing
