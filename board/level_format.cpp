/*
 * Turns the JSON text of a level into a LevelData, and gathers the mistakes it finds in a list
 * instead of stopping at the first. Read takes the level's settings first, because the checks on
 * squares need the colour limit and the marmalade switch. It then builds the boards one by one:
 * grid, designer pieces, details of single squares, teleport links, entry squares with their
 * checks. Content mistakes go through Problems and reading goes on, while a malformed field throws
 * and ends it. CheckTutorialText and CheckDesignerMatches are separate passes over a level that is
 * already filled.
 */
#include "board/level_format.h"

#include <fmt/format.h>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/resources.h"

namespace orv {

namespace {

struct Code {
    char letter;
    SquareTypes kind;
};
// Each letter may stand here once: ParseCellCode scans the whole table and the last match would
// win. The codes "." and "_" are handled before the table is searched, so they have no entry.
// Pieces have their own table, where the same letter can mean something else, as V and M do.
constexpr Code kCellCodes[] = {
    {'J', SquareTypes::JellyBlock},   {'S', SquareTypes::SugarSquare},   {'W', SquareTypes::WireBlock},
    {'B', SquareTypes::SolidBlock},   {'C', SquareTypes::ThrivingBlock}, {'V', SquareTypes::SpiralBlock},
    {'U', SquareTypes::UndestrBlock}, {'G', SquareTypes::BigBlock},      {'M', SquareTypes::Marshmello},
    {'D', SquareTypes::ChocoSpread},
};

struct PieceCode {
    char letter;
    ItemsTypes kind;
};
constexpr PieceCode kPieceCodes[] = {
    {'V', ItemsTypes::VERTICAL_STRIPED}, {'H', ItemsTypes::HORIZONTAL_STRIPED},
    {'P', ItemsTypes::PACKAGE},          {'M', ItemsTypes::MULTICOLOR},
    {'L', ItemsTypes::MARMALADE},        {'I', ItemsTypes::INGREDIENT},
    {'T', ItemsTypes::TimeBomb},         {'Z', ItemsTypes::SPIRAL},
};

// Directions are vectors with y pointing up, so "down" is {0, -1}. An unknown name returns false
// and leaves `out` as it was; the callers turn that into a field error.
bool directionFromName(const std::string& name, Vec2& out) {
    static const std::map<std::string, Vec2> names = {
        {"down", {0, -1}}, {"up", {0, 1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

// Changes a falling direction into a step on the grid. Rows are counted downwards while the
// vector's y points up, hence the minus sign: "down" {0, -1} becomes the step {0, 1}, one row
// further on.
Vector2Int gridStep(Vec2 d) { return {static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(-d.y))}; }

// Coordinates are written as column first, then row, and land in x and y in that order. Indexing v
// after the size check relies on fail leaving by exception.
bool readCoord(const ContentReader& r, const std::string& key, Vector2Int& out) {
    std::vector<int> v = r.ints(key);
    if (v.size() != 2) r.fail(key, "expected [column, row]");
    out = {v[0], v[1]};
    return true;
}

// Moves or seconds of a level, and the start of its time bombs.
constexpr long long kMaxLimit = 9999;

// A board coordinate written in the file; anything far outside every board is not one.
bool smallInt(const nlohmann::json& v, int& out) {
    // Whole numbers pass here whatever their sign; 3.0 or "3" does not.
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared as unsigned. A huge one such as 18446744073709551615 would turn
    // into -1 if it were read as signed, and would then pass the range test.
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > 1000
                               : (v.get<long long>() < -1000 || v.get<long long>() > 1000))
        return false;
    out = v.get<int>();
    return true;
}

SquareBlockLayer layerOf(SquareTypes kind) {
    SquareBlockLayer l;
    l.squareType = kind;
    return l;
}

// Tells whether a piece code may carry a digit. Ingredients count as coloured here because their
// digit is stored in Color too, although it means the ingredient kind; checkSquare therefore
// leaves them out of the colour limit and tests them for 0 or 1.
bool hasColour(ItemsTypes t) { return t != ItemsTypes::MULTICOLOR && t != ItemsTypes::SPIRAL; }

}  // namespace

// Builds the place from the parts that are known, since -1 drops a part. The board is shown
// counting from 1, but row and column stay counted from 0: board 0, row 2, column 4 reads "board
// 1, row 2, column 4". With an empty file name the message stands alone, which Read uses for
// errors whose text already has to say where they are.
std::string LevelProblem::text() const {
    if (file.empty()) return what;
    std::string where = file;
    if (board >= 0) where += fmt::format(": board {}", board + 1);
    if (row >= 0) where += fmt::format(", row {}", row);
    if (col >= 0) where += fmt::format(", column {}", col);
    return where + ": " + what;
}

// Any run of white space separates two tokens, so a row can be padded to line up its columns. A
// blank row gives no tokens, and as the first row of a board it leads to a width of 0, which
// readGrid reports.
std::vector<std::string> LevelFormat::SplitRow(const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    std::string token;
    while (in >> token) out.push_back(token);
    return out;
}

// Reads a code of the form base, optional layer digit, then optionally "+" with an obstacle
// written the same way. "S2+W" gives block SugarSquare with two entries in `blocks`, and obstacle
// WireBlock with obstacleLayer 1. On failure `why` is set and `out` may be half filled: "S+Q" has
// stored its base before the Q is refused.
bool LevelFormat::ParseCellCode(const std::string& code, SquareBlocks& out, std::string& why) {
    // The fields that the code decides are reset first, so nothing of an earlier parse remains.
    // Position and direction are left alone, because readGrid sets them before calling. A plain
    // "." keeps exactly this state, with no entry in `blocks`.
    out.blocks.clear();
    out.block = SquareTypes::EmptySquare;
    out.blockLayer = 1;
    out.obstacle = SquareTypes::NONE;
    out.obstacleLayer = 0;
    if (code == ".") return true;
    if (code == "_") {
        // A hole gets a NONE layer of its own, unlike the plain square, whose list stays empty.
        out.block = SquareTypes::NONE;
        out.blocks.push_back(layerOf(SquareTypes::NONE));
        return true;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t plus = code.find('+', start);
        // Empty parts are kept on purpose: "S+" splits into "S" and "", and the empty part is
        // refused below instead of being silently dropped.
        parts.push_back(code.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    if (parts.size() > 2) {
        why = fmt::format("cell code \"{}\" has more than one obstacle", code);
        return false;
    }
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const std::string& part = parts[p];
        if (part.empty() || part.size() > 2) {
            why = fmt::format("unknown cell code \"{}\"", code);
            return false;
        }
        SquareTypes kind{};
        bool found = false;
        for (const Code& c : kCellCodes)
            if (c.letter == part[0]) {
                kind = c.kind;
                found = true;
            }
        if (!found) {
            why = fmt::format("unknown cell code \"{}\"", code);
            return false;
        }
        int layers = 1;
        if (part.size() == 2) {
            // isdigit has undefined behaviour for negative char values, so the character is cast
            // first; a file may hold bytes above 127. A 0 is refused because a block with no
            // layers would have a kind but no entry in `blocks`.
            if (!std::isdigit(static_cast<unsigned char>(part[1])) || part[1] == '0') {
                why = fmt::format("cell code \"{}\": the layer count is a digit 1 to 9", code);
                return false;
            }
            layers = part[1] - '0';
        }
        // The first part is the base and fills one list entry for each layer. The obstacle keeps
        // its layers as a number and adds nothing to `blocks`.
        if (p == 0) {
            out.block = kind;
            out.blockLayer = layers;
            for (int i = 0; i < layers; ++i) out.blocks.push_back(layerOf(kind));
        } else {
            out.obstacle = kind;
            out.obstacleLayer = layers;
        }
    }
    return true;
}

// Accepts ".", a single digit for a plain piece, or a letter with an optional digit. "3" is a
// plain piece of colour 3 with texture "item/3", "H2" a horizontal striped piece of colour 2, and
// "H" the same kind with colour -1, meaning none was given. The digit is not compared with the
// level's colour limit here; checkSquare does that.
bool LevelFormat::ParsePieceCode(const std::string& code, SquareBlockItem& out, std::string& why) {
    // The whole item is replaced, so "." also clears a piece that `out` held before.
    out = {};
    if (code == ".") return true;
    auto digitAt = [&](std::size_t i, int& v) {
        if (i >= code.size()) return false;
        if (!std::isdigit(static_cast<unsigned char>(code[i]))) return false;
        v = code[i] - '0';
        return true;
    };
    int colour = 0;
    if (code.size() == 1 && digitAt(0, colour)) {
        out.ItemType = ItemsTypes::NONE;
        out.Color = colour;
        out.Texture = "item/" + std::to_string(colour);
        return true;
    }
    for (const PieceCode& p : kPieceCodes) {
        if (code[0] != p.letter) continue;
        out.ItemType = p.kind;
        out.Color = -1;
        if (code.size() == 2) {
            // "M1" and "Z1" are refused here: those two kinds take no digit, so a digit after them
            // is a mistake and not a detail to ignore.
            if (!hasColour(p.kind) || !digitAt(1, colour)) {
                why = fmt::format("unknown piece code \"{}\"", code);
                return false;
            }
            out.Color = colour;
        } else if (code.size() > 2) {
            why = fmt::format("unknown piece code \"{}\"", code);
            return false;
        }
        // For an ingredient, Color holds its kind, and a bare "I" means kind 0. Without this the
        // -1 would be reported later as an unknown ingredient kind.
        if (p.kind == ItemsTypes::INGREDIENT && out.Color < 0) out.Color = 0;
        return true;
    }
    why = fmt::format("unknown piece code \"{}\"", code);
    return false;
}

// Both tests run, so one text can add two problems. They concern the whole level, so board, row
// and column are all -1.
void LevelFormat::CheckTutorialText(const LevelData& level, const std::string& file,
                                    std::vector<LevelProblem>& problems) {
    const std::string& text = level.tutorialText;
    if (text.find('\n') != std::string::npos)
        problems.push_back({file, -1, -1, -1, "tutorial: the start popup shows one sentence: no line break"});
    if (text.size() > tutorialTextLimit)
        problems.push_back({file, -1, -1, -1,
                            fmt::format("tutorial: at most {} characters fit the start popup, not {}",
                                        tutorialTextLimit, text.size())});
}

namespace {

// Where the problems of one file go: each with its board, row and column.
struct Problems {
    // Both members are references: a Problems object must not outlive the file name and list it
    // was made from. Read keeps it as a local and passes it down by const reference; add can still
    // append, since the const covers the reference and not the list.
    const std::string& file;
    std::vector<LevelProblem>& list;
    void add(int board, int row, int col, std::string what) const {
        list.push_back({file, board, row, col, std::move(what)});
    }
};

// The level's own settings: its name, limit, colours, star scores, tutorial line and steps.
void readLevelSettings(const ContentReader& top, LevelData& level) {
    if (top.has("name")) level.Name = top.getString("name");
    std::string limitType = top.getString("limitType", "MOVES");
    if (limitType == "MOVES") level.limitType = LIMIT::MOVES;
    else if (limitType == "TIME") level.limitType = LIMIT::TIME;
    else top.fail("limitType", "expected \"MOVES\" or \"TIME\"");
    // The continue offer adds to the limit, so it stays far from the integer's end.
    level.limit = top.getInt("limit", level.limit, {1, kMaxLimit});
    // Colours are numbered from 0, so a limit of 5 allows 0 to 4. The highest limit, 8, agrees
    // with the highest colour readDesignerPiece asks for, 7.
    level.colorLimit = top.getInt("colorLimit", level.colorLimit);
    if (level.colorLimit < 3 || level.colorLimit > 8) top.fail("colorLimit", "must be 3 to 8");
    if (top.has("stars")) {
        std::vector<int> stars = top.ints("stars");
        // The size has to be settled before the scores are indexed below. Equal neighbours are
        // accepted: 100, 100, 300 passes, while 0, 100, 300 and 300, 100, 500 do not.
        if (stars.size() != 3) top.fail("stars", "expected three scores");
        if (!(stars[0] > 0 && stars[0] <= stars[1] && stars[1] <= stars[2]))
            top.fail("stars", "expected three rising scores above 0");
        level.star1 = stars[0];
        level.star2 = stars[1];
        level.star3 = stars[2];
    }
    level.enableMarmalade = top.getBool("enableMarmalade", level.enableMarmalade);
    level.selectedTutorial = top.getInt("selectedTutorial", level.selectedTutorial, {0, 1000});
    if (top.has("tutorial")) level.tutorialText = top.getString("tutorial");
    level.tutorialSteps = TutorialSteps::Read(top);
}

// The "rows" grid: the board's size and the code of every square. False when the size is out of
// range (the board is then left empty).
bool readGrid(const ContentReader& br, int bi, Vec2 boardFall, FieldData& fd, const Problems& problems) {
    std::vector<std::string> rows = br.strings("rows");
    if (rows.empty()) br.fail("rows", "a board needs at least one row");
    std::vector<std::vector<std::string>> tokens;
    for (const std::string& r : rows) tokens.push_back(LevelFormat::SplitRow(r));
    // The first row sets the width of the board, and the other rows are measured against it.
    const int cols = static_cast<int>(tokens[0].size());
    fd.maxRows = static_cast<int>(rows.size());
    fd.maxCols = cols;
    // The size is checked before the squares are allocated, which caps a board at 256 of them.
    // After a failure both sides are 0, so later loops over the board do nothing, and readBoard
    // returns without reading the rest of it.
    if (fd.maxRows > 16 || cols > 16 || cols == 0) {
        problems.add(bi, -1, -1, fmt::format("a board is 1 to 16 squares on each side, not {} x {}", cols, fd.maxRows));
        fd.maxRows = fd.maxCols = 0;
        return false;
    }
    fd.levelSquares.assign(static_cast<std::size_t>(fd.maxRows * cols), SquareBlocks{});
    for (int r = 0; r < fd.maxRows; ++r) {
        const std::vector<std::string>& row = tokens[static_cast<std::size_t>(r)];
        // A row of the wrong length is reported once and still read: surplus codes are ignored,
        // and missing squares keep their default contents.
        if (static_cast<int>(row.size()) != cols)
            problems.add(bi, r, -1, fmt::format("has {} cells; the first row has {}", row.size(), cols));
        for (int c = 0; c < cols; ++c) {
            SquareBlocks& cell = *fd.GetBlock(c, r);
            // Position and falling direction are set before the test for a missing code, so the
            // squares of a short row have them too.
            cell.position = {c, r};
            cell.direction = boardFall;
            if (c >= static_cast<int>(row.size())) continue;
            std::string why;
            if (!LevelFormat::ParseCellCode(row[static_cast<std::size_t>(c)], cell, why)) problems.add(bi, r, c, why);
        }
    }
    return true;
}

// The "pieces" grid: the designer pieces, one code per square.
void readPieceGrid(const ContentReader& br, int bi, FieldData& fd, const Problems& problems) {
    const int cols = fd.maxCols;
    std::vector<std::string> prow = br.strings("pieces");
    // A wrong number of rows or codes is reported, and then the part where both grids overlap is
    // still read, so bad codes in it are listed in the same run.
    if (static_cast<int>(prow.size()) != fd.maxRows)
        problems.add(bi, -1, -1, fmt::format("pieces has {} rows; rows has {}", prow.size(), fd.maxRows));
    for (int r = 0; r < std::min<int>(fd.maxRows, static_cast<int>(prow.size())); ++r) {
        auto pt = LevelFormat::SplitRow(prow[static_cast<std::size_t>(r)]);
        if (static_cast<int>(pt.size()) != cols)
            problems.add(bi, r, -1, fmt::format("pieces row has {} codes; the board has {} columns", pt.size(), cols));
        for (int c = 0; c < std::min<int>(cols, static_cast<int>(pt.size())); ++c) {
            std::string why;
            if (!LevelFormat::ParsePieceCode(pt[static_cast<std::size_t>(c)], fd.GetBlock(c, r)->item, why))
                problems.add(bi, r, c, why);
        }
    }
}

// The order of the names fixes the meaning of separatorIndexes: 0 is top, 1 bottom, 2 left, 3
// right. Sides are only switched on here, so naming one twice changes nothing. An unknown name
// ends the reading of the file.
void readSeparators(const ContentReader& cr, SquareBlocks& cell) {
    static const char* sides[4] = {"top", "bottom", "left", "right"};
    for (const std::string& s : cr.strings("separators")) {
        bool known = false;
        for (int i = 0; i < 4; ++i)
            if (s == sides[i]) {
                cell.separatorIndexes[static_cast<std::size_t>(i)] = true;
                known = true;
            }
        if (!known) cr.fail("separators", "expected \"top\", \"bottom\", \"left\" or \"right\"");
    }
}

SpawnerDescription readSpawner(const ContentReader& sr, int bi, Vector2Int at, const SquareBlocks& cell) {
    SpawnerDescription sp;
    sp.position = at;
    // The spawner copies the direction of its square at this moment, so readCellDetails has to
    // apply the square's own "fall" before calling.
    sp.direction = cell.direction;
    if (!spawnersFromName(sr.getString("kind"), sp.SpawnersType))
        sr.fail("kind", "unknown spawner kind \"" + sr.getString("kind") + "\"");
    sp.SpawnPersentage = sr.getFloat("chance", 0.2f);
    if (sr.has("kind2") && !spawnersFromName(sr.getString("kind2"), sp.SpawnersType_2))
        sr.fail("kind2", "unknown spawner kind \"" + sr.getString("kind2") + "\"");
    sp.SpawnPersentage_2 = sr.getFloat("chance2", 0.0f);
    if (sp.SpawnPersentage < 0 || sp.SpawnPersentage > 1) sr.fail("chance", "must be 0 to 1");
    if (sp.SpawnPersentage_2 < 0 || sp.SpawnPersentage_2 > 1) sr.fail("chance2", "must be 0 to 1");
    if (sr.has("ingredients")) {
        for (int k : sr.ints("ingredients")) {
            if (k == 0) sp.IngredentSpawner_01.Ingredient_01 = true;
            else if (k == 1) sp.IngredentSpawner_01.Ingredient_02 = true;
            else sr.fail("ingredients", "ingredient kinds are 0 and 1");
        }
    } else if (sp.SpawnersType == Spawners::Ingredient) {
        // An ingredient spawner without an "ingredients" list gives kind 0. This looks at the
        // first spawner kind only, not at "kind2".
        sp.IngredentSpawner_01.Ingredient_01 = true;
    }
    // The id is made from the board counted from 1, the column and the row: on the first board at
    // column 3, row 0 it is "1:3,0".
    sp.SpawnId = fmt::format("{}:{},{}", bi + 1, at.x, at.y);
    return sp;
}

// A designer piece written in full: its kind, colour and marmalade targets.
void readDesignerPiece(const ContentReader& pr, SquareBlockItem& it) {
    std::string kind = pr.getString("kind", "NONE");
    auto k = itemsTypeFromName(kind);
    if (!k) pr.fail("kind", "unknown piece kind \"" + kind + "\"");
    it.ItemType = *k;
    // A missing colour becomes kind 0 for an ingredient and -1 for the others. For a plain piece
    // the -1 is then refused, since it has nothing but its colour to tell it apart.
    it.Color = pr.getInt("color", *k == ItemsTypes::INGREDIENT ? 0 : -1, {-1, 7});
    if (it.ItemType == ItemsTypes::NONE) {
        if (it.Color < 0) pr.fail("color", "a plain designer piece needs its colour");
        it.Texture = "item/" + std::to_string(it.Color);
    }
    if (pr.has("marmaladeTargets")) {
        const nlohmann::json& arr = pr.raw().at("marmaladeTargets");
        if (!arr.is_array()) pr.fail("marmaladeTargets", "expected a list of [column, row]");
        for (const auto& p : arr) {
            Vector2Int at;
            // smallInt stands before the positions are stored, so a target that is no pair of
            // small whole numbers ends the reading. A well-formed target outside the board passes
            // here and is reported by checkSquare with its square.
            if (!p.is_array() || p.size() != 2 || !smallInt(p[0], at.x) || !smallInt(p[1], at.y))
                pr.fail("marmaladeTargets", "expected a list of [column, row]");
            it.TargetMarmaladePositions.push_back(at);
        }
        it.EnableMarmaladeTargets = true;
    }
}

// Whether a square takes new pieces, for the squares whose details say so.
using EntryChoices = std::map<std::pair<int, int>, bool>;

// The "cells" list: details for single squares (falling direction, entry, teleport, separators,
// spawner, designer piece).
EntryChoices readCellDetails(const ContentReader& br, int bi, FieldData& fd, const Problems& problems) {
    // Holds only the squares whose details decide the matter; for the others takesNewPieces works
    // it out from the board. The key is column, then row.
    EntryChoices explicitEnter;
    if (!br.has("cells")) return explicitEnter;
    for (const ContentReader& cr : br.array("cells")) {
        Vector2Int at;
        readCoord(cr, "at", at);
        SquareBlocks* cell = fd.GetBlock(at.x, at.y);
        // GetBlock gives null for a square outside the board. That is a mistake in content, not in
        // form, so it is listed and the next entry is read.
        if (!cell) {
            problems.add(bi, at.y, at.x, "cell details for a square outside the board");
            continue;
        }
        if (cr.has("fall") && !directionFromName(cr.getString("fall"), cell->direction))
            cr.fail("fall", "expected \"down\", \"up\", \"left\" or \"right\"");
        if (cr.has("enter")) explicitEnter[{at.x, at.y}] = cr.getBool("enter", false);
        if (cr.has("teleport")) {
            Vector2Int to;
            readCoord(cr, "teleport", to);
            // Only the near end is written here. linkTeleports fills in the far end once all the
            // details are read.
            cell->teleportCoordinatesLinked = to;
            cell->isEnterTeleport = true;
        }
        if (cr.has("separators")) readSeparators(cr, *cell);
        if (cr.has("spawner")) {
            cell->spawners.push_back(readSpawner(cr.object("spawner"), bi, at, *cell));
            // A spawner makes its square an entry square even in the middle of the board. An
            // "enter" value in the file has priority, whichever way it points; with false,
            // checkSquare reports the spawner.
            if (!explicitEnter.count({at.x, at.y})) explicitEnter[{at.x, at.y}] = true;
        }
        if (cr.has("piece")) readDesignerPiece(cr.object("piece"), cell->item);
    }
    return explicitEnter;
}

// Each teleport's far end learns where it comes from; a link that leads nowhere it can is a problem.
void linkTeleports(int bi, FieldData& fd, const Problems& problems) {
    // Squares are visited row by row, and the first teleport to reach a destination claims it. If
    // (0, 0) and (1, 0) both lead to (2, 3), the square (2, 3) remembers (0, 0), and the problem
    // is reported at row 0, column 1. A refused link leaves the destination's back link unchanged.
    for (int r = 0; r < fd.maxRows; ++r)
        for (int c = 0; c < fd.maxCols; ++c) {
            SquareBlocks& cell = *fd.GetBlock(c, r);
            if (cell.teleportCoordinatesLinked.isNone()) continue;
            Vector2Int to = cell.teleportCoordinatesLinked;
            SquareBlocks* dest = fd.GetBlock(to.x, to.y);
            // The order of the tests matters: `dest` may be null, so the outside case must come
            // before those that look into it.
            if (!dest) problems.add(bi, r, c, fmt::format("teleport to ({}, {}) is outside the board", to.x, to.y));
            else if (to == Vector2Int{c, r}) problems.add(bi, r, c, "teleport leads to its own square");
            else if (dest->isHole())
                problems.add(bi, r, c, fmt::format("teleport to ({}, {}) leads into a hole", to.x, to.y));
            else if (!dest->teleportCoordinatesLinkedBack.isNone())
                problems.add(bi, r, c, fmt::format("square ({}, {}) is the end of two teleports", to.x, to.y));
            else dest->teleportCoordinatesLinkedBack = {c, r};
        }
}

// Whether a square takes new pieces: as its details say, or else when it is on the board's edge
// that pieces fall away from (and no teleport ends on it).
bool takesNewPieces(const FieldData& fd, int c, int r, const SquareBlocks& cell, const EntryChoices& explicitEnter) {
    // What the details say wins over both the edge and the teleport rule. Otherwise the square one
    // step against the fall is looked at: falling down in row 0 that is row -1, outside the board,
    // so pieces enter there; falling left, it is the last column that qualifies. linkTeleports
    // must have run, because the back link is part of the answer.
    if (auto it = explicitEnter.find({c, r}); it != explicitEnter.end()) return it->second;
    Vector2Int step = gridStep(cell.direction);
    return !cell.isHole() && !fd.inside(c - step.x, r - step.y) && cell.teleportCoordinatesLinkedBack.isNone();
}

// Tested on the obstacle as well as on each layer of a square. JellyBlock, WireBlock and BigBlock
// are not in the list, so a designer piece may be placed on them.
bool takesNoPiece(SquareTypes t) {
    return t == SquareTypes::SolidBlock || t == SquareTypes::UndestrBlock || t == SquareTypes::ThrivingBlock ||
           t == SquareTypes::ChocoSpread || t == SquareTypes::SpiralBlock || t == SquareTypes::Marshmello ||
           t == SquareTypes::SugarSquare;
}

// What the grid says about a square that is not a hole: its spawners, its designer piece and the
// level's colours and marmalade.
void checkSquare(const LevelData& level, const FieldData& fd, int bi, int r, int c, const SquareBlocks& cell,
                 const Problems& problems) {
    // enterSquare must be set before this check, which is why markEntriesAndCheck assigns it
    // first.
    if (!cell.spawners.empty() && !cell.enterSquare) problems.add(bi, r, c, "a spawner works only on an entry square");
    // Marmalade pieces appear only on levels that enable marmalade.
    if (!level.enableMarmalade) {
        if (cell.item.placed() && cell.item.ItemType == ItemsTypes::MARMALADE)
            problems.add(bi, r, c, "a marmalade piece on a level without \"enableMarmalade\": true");
        for (const SpawnerDescription& sp : cell.spawners)
            if (sp.SpawnersType == Spawners::MARMALADE || sp.SpawnersType_2 == Spawners::MARMALADE)
                problems.add(bi, r, c, "a marmalade spawner on a level without \"enableMarmalade\": true");
    }
    const SquareBlockItem& it = cell.item;
    // A colour of -1 passes, as it stands for no given colour. With a limit of 5, colour 4 is
    // accepted and colour 5 reported.
    if (it.placed() && hasColour(it.ItemType) && it.ItemType != ItemsTypes::INGREDIENT && it.Color >= level.colorLimit)
        problems.add(bi, r, c,
                     fmt::format("piece colour {} is not below the level's {} colours", it.Color, level.colorLimit));
    if (it.ItemType == ItemsTypes::INGREDIENT && (it.Color < 0 || it.Color > 1))
        problems.add(bi, r, c, "ingredient kinds are 0 and 1");
    // One blocking layer anywhere in the stack is enough, as is a blocking obstacle on top of a
    // base that would take a piece.
    bool blocked = takesNoPiece(cell.obstacle);
    for (const auto& l : cell.blocks)
        if (takesNoPiece(l.squareType)) blocked = true;
    if (blocked && it.placed()) problems.add(bi, r, c, "a designer piece on a square that takes no piece");
    for (const Vector2Int& t : it.TargetMarmaladePositions)
        if (!fd.inside(t.x, t.y))
            problems.add(bi, r, c, fmt::format("marmalade target ({}, {}) is outside the board", t.x, t.y));
}

// Marks the entry squares and checks every square; a board without an entry square is a problem.
void markEntriesAndCheck(const LevelData& level, int bi, FieldData& fd, const EntryChoices& explicitEnter,
                         const Problems& problems) {
    int entries = 0;
    for (int r = 0; r < fd.maxRows; ++r)
        for (int c = 0; c < fd.maxCols; ++c) {
            SquareBlocks& cell = *fd.GetBlock(c, r);
            cell.enterSquare = takesNewPieces(fd, c, r, cell, explicitEnter);
            if (cell.isHole()) {
                if (cell.item.placed()) problems.add(bi, r, c, "a designer piece on a hole");
                if (!cell.spawners.empty()) problems.add(bi, r, c, "a spawner on a hole");
                // Overrides an "enter": true in the details, or the one a spawner brings along.
                // Holes then skip checkSquare and are not counted as entries.
                cell.enterSquare = false;
                continue;
            }
            checkSquare(level, fd, bi, r, c, cell, problems);
            if (cell.enterSquare) ++entries;
        }
    if (entries == 0) problems.add(bi, -1, -1, "no entry square: the board would never be refilled");
}

// One entry of "fields": a board, its squares and what the grid says about them.
FieldData readBoard(const ContentReader& br, int bi, const std::string& file, const LevelData& level,
                    const Problems& problems) {
    FieldData fd;
    fd.subLevel = bi + 1;
    // Gives each board of a level its own number: a file part of 4217 makes 42170 for the first
    // board and 42171 for the second. The remainder keeps the result well inside an int. std::hash
    // promises equal values for equal names only within one run of the program.
    fd.hashCode = static_cast<int>(std::hash<std::string>{}(file) % 100000) * 10 + bi;
    fd.bombTimer = br.getInt("bombTimer", 0, {0, kMaxLimit});
    fd.noRegenLevel = br.getBool("noRegenLevel", false);
    fd.scrollLevel = br.getBool("scrollLevel", false);
    // Pieces fall down unless the board says otherwise. This has to be known before readGrid,
    // which gives it to each square; the details can then change single squares.
    Vec2 boardFall{0, -1};
    if (br.has("fall") && !directionFromName(br.getString("fall"), boardFall))
        br.fail("fall", "expected \"down\", \"up\", \"left\" or \"right\"");
    // The steps from here depend on their order. The grid creates the squares, the details may
    // replace pieces from the "pieces" grid, the links need all teleports to be read, and the
    // entry squares need the links.
    if (!readGrid(br, bi, boardFall, fd, problems)) return fd;
    if (br.has("pieces")) readPieceGrid(br, bi, fd, problems);
    const EntryChoices explicitEnter = readCellDetails(br, bi, fd, problems);
    linkTeleports(bi, fd, problems);
    markEntriesAndCheck(level, bi, fd, explicitEnter, problems);
    // The board's layer count follows its deepest square: with "S3" as the tallest stack, three
    // layers are needed.
    for (auto& cell : fd.levelSquares) fd.layers = std::max(fd.layers, static_cast<int>(cell.blocks.size()));
    return fd;
}

}  // namespace

// Callers have to look at `problems` before using `level`, because an error leaves it partly
// filled. If the settings fail, the boards it came with are still there; if a board fails, only
// the boards before it are kept.
void LevelFormat::Read(const nlohmann::json& node, const std::string& file, LevelData& level,
                       std::vector<LevelProblem>& problems) {
    const Problems found{file, problems};
    try {
        ContentReader top(node, file);
        readLevelSettings(top, level);
        std::vector<ContentReader> boards = top.array("fields");
        if (boards.empty()) top.fail("fields", "a level needs at least one board");
        // Cleared only once the file is known to have boards; from here the new ones replace
        // whatever the level held.
        level.fields.clear();
        for (std::size_t b = 0; b < boards.size(); ++b)
            level.fields.push_back(readBoard(boards[b], static_cast<int>(b), file, level, found));
    } catch (const ContentError& e) {
        // The file name is left empty so that text() prints the message alone. The JSON library's
        // own errors below do not know the file, so it is added to them.
        problems.push_back({"", -1, -1, -1, e.what()});
    } catch (const nlohmann::json::exception& e) {
        problems.push_back({file, -1, -1, -1, e.what()});
    }
    // Worked out after the catch blocks, so the flag matches the boards the level holds even when
    // reading broke off.
    bool anySpawner = false;
    for (const FieldData& fd : level.fields)
        for (const SquareBlocks& cell : fd.levelSquares)
            if (!cell.spawners.empty()) anySpawner = true;
    level.SpawnerExits = anySpawner;
}

// Looks for runs in rows, then in columns, then for 2x2 blocks. The searches are independent, so
// one shape can be reported several times: an area three wide and two high of one colour gives two
// runs and two blocks. An empty board passes through all loops without a step.
void LevelFormat::CheckDesignerMatches(const LevelData& level, const std::string& file,
                                       std::vector<LevelProblem>& problems) {
    for (std::size_t b = 0; b < level.fields.size(); ++b) {
        const FieldData& fd = level.fields[b];
        // The colour of a designer piece that takes part in colour matches, or -1.
        auto colourAt = [&](int c, int r) {
            const SquareBlocks* cell = fd.GetBlock(c, r);
            // Squares without a placed piece give -1, as do the kinds that match no colour. A
            // striped piece, package, marmalade or time bomb counts by its colour, and one without
            // a colour has -1 of its own, so it breaks a run as well.
            if (!cell || cell->isHole() || !cell->item.placed()) return -1;
            ItemsTypes t = cell->item.ItemType;
            if (t == ItemsTypes::MULTICOLOR || t == ItemsTypes::INGREDIENT || t == ItemsTypes::SPIRAL) return -1;
            return cell->item.Color;
        };
        auto cellsText = [](const std::vector<Vector2Int>& cells) {
            std::string s;
            for (const auto& v : cells) s += fmt::format("{}({}, {})", s.empty() ? "" : " ", v.x, v.y);
            return s;
        };
        // The first pass walks the rows, the second the columns; `o` is the line and `i` the place
        // along it, which is why the arguments of colourAt swap.
        for (int pass = 0; pass < 2; ++pass) {
            bool horizontal = pass == 0;
            int outer = horizontal ? fd.maxRows : fd.maxCols;
            int inner = horizontal ? fd.maxCols : fd.maxRows;
            for (int o = 0; o < outer; ++o) {
                int i = 0;
                while (i < inner) {
                    int first = horizontal ? colourAt(i, o) : colourAt(o, i);
                    // `j` ends one past the last piece of the same colour. For colours 2 2 2 2 1
                    // it stops at 4, so the run is 4 long and is reported at its first square.
                    // With no colour at `i` it stays at i + 1.
                    int j = i + 1;
                    while (first >= 0 && j < inner && (horizontal ? colourAt(j, o) : colourAt(o, j)) == first) ++j;
                    if (first >= 0 && j - i >= 3) {
                        std::vector<Vector2Int> cells;
                        for (int k = i; k < j; ++k) cells.push_back(horizontal ? Vector2Int{k, o} : Vector2Int{o, k});
                        problems.push_back({file, static_cast<int>(b), cells[0].y, cells[0].x,
                                            fmt::format("designer pieces of colour {} already line up at {}: the "
                                                        "clean-up cannot recolour them",
                                                        first, cellsText(cells))});
                    }
                    // Jumping to the end of the run reports it once; stepping by one would find
                    // the run of four again as a run of three.
                    i = j;
                }
            }
        }
        for (int r = 0; r + 1 < fd.maxRows; ++r)
            for (int c = 0; c + 1 < fd.maxCols; ++c) {
                // The square is the upper left corner of a possible block, so both loops stop one
                // short of the last row and column.
                int a = colourAt(c, r);
                if (a >= 0 && colourAt(c + 1, r) == a && colourAt(c, r + 1) == a && colourAt(c + 1, r + 1) == a)
                    problems.push_back(
                        {file, static_cast<int>(b), r, c,
                         fmt::format("designer pieces of colour {} form a 2x2 block at {}: the clean-up cannot "
                                     "recolour them",
                                     a, cellsText({{c, r}, {c + 1, r}, {c, r + 1}, {c + 1, r + 1}}))});
            }
    }
}

}  // namespace orv
