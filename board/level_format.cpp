#include "board/level_format.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <sstream>

#include "platform/resources.h"

namespace orv {

namespace {

struct Code {
    char letter;
    SquareTypes kind;
};
constexpr Code kCellCodes[] = {
    {'J', SquareTypes::JellyBlock},  {'S', SquareTypes::SugarSquare},   {'W', SquareTypes::WireBlock},
    {'B', SquareTypes::SolidBlock},  {'C', SquareTypes::ThrivingBlock}, {'V', SquareTypes::SpiralBlock},
    {'U', SquareTypes::UndestrBlock}, {'G', SquareTypes::BigBlock},     {'M', SquareTypes::Marshmello},
    {'D', SquareTypes::ChocoSpread},
};

struct PieceCode {
    char letter;
    ItemsTypes kind;
};
constexpr PieceCode kPieceCodes[] = {
    {'V', ItemsTypes::VERTICAL_STRIPED}, {'H', ItemsTypes::HORIZONTAL_STRIPED}, {'P', ItemsTypes::PACKAGE},
    {'M', ItemsTypes::MULTICOLOR},       {'L', ItemsTypes::MARMALADE},          {'I', ItemsTypes::INGREDIENT},
    {'T', ItemsTypes::TimeBomb},         {'Z', ItemsTypes::SPIRAL},
};

bool directionFromName(const std::string& name, Vec2& out) {
    static const std::map<std::string, Vec2> names = {
        {"down", {0, -1}}, {"up", {0, 1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

Vector2Int gridStep(Vec2 d) { return {static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(-d.y))}; }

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
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned() ? v.get<unsigned long long>() > 1000 : (v.get<long long>() < -1000 || v.get<long long>() > 1000))
        return false;
    out = v.get<int>();
    return true;
}

SquareBlockLayer layerOf(SquareTypes kind) {
    SquareBlockLayer l;
    l.squareType = kind;
    return l;
}

bool hasColour(ItemsTypes t) { return t != ItemsTypes::MULTICOLOR && t != ItemsTypes::SPIRAL; }

}  // namespace

std::string LevelProblem::text() const {
    if (file.empty()) return what;
    std::string where = file;
    if (board >= 0) where += fmt::format(": board {}", board + 1);
    if (row >= 0) where += fmt::format(", row {}", row);
    if (col >= 0) where += fmt::format(", column {}", col);
    return where + ": " + what;
}

std::vector<std::string> LevelFormat::SplitRow(const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    std::string token;
    while (in >> token) out.push_back(token);
    return out;
}

bool LevelFormat::ParseCellCode(const std::string& code, SquareBlocks& out, std::string& why) {
    out.blocks.clear();
    out.block = SquareTypes::EmptySquare;
    out.blockLayer = 1;
    out.obstacle = SquareTypes::NONE;
    out.obstacleLayer = 0;
    if (code == ".") return true;
    if (code == "_") {
        out.block = SquareTypes::NONE;
        out.blocks.push_back(layerOf(SquareTypes::NONE));
        return true;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t plus = code.find('+', start);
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
            if (!std::isdigit(static_cast<unsigned char>(part[1])) || part[1] == '0') {
                why = fmt::format("cell code \"{}\": the layer count is a digit 1 to 9", code);
                return false;
            }
            layers = part[1] - '0';
        }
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

bool LevelFormat::ParsePieceCode(const std::string& code, SquareBlockItem& out, std::string& why) {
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
            if (!hasColour(p.kind) || !digitAt(1, colour)) {
                why = fmt::format("unknown piece code \"{}\"", code);
                return false;
            }
            out.Color = colour;
        } else if (code.size() > 2) {
            why = fmt::format("unknown piece code \"{}\"", code);
            return false;
        }
        if (p.kind == ItemsTypes::INGREDIENT && out.Color < 0) out.Color = 0;
        return true;
    }
    why = fmt::format("unknown piece code \"{}\"", code);
    return false;
}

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

void LevelFormat::Read(const nlohmann::json& node, const std::string& file, LevelData& level,
                       std::vector<LevelProblem>& problems) {
    auto problem = [&](int board, int row, int col, std::string what) {
        problems.push_back({file, board, row, col, std::move(what)});
    };
    try {
        ContentReader top(node, file);
        if (top.has("name")) level.Name = top.getString("name");
        std::string limitType = top.getString("limitType", "MOVES");
        if (limitType == "MOVES") level.limitType = LIMIT::MOVES;
        else if (limitType == "TIME") level.limitType = LIMIT::TIME;
        else top.fail("limitType", "expected \"MOVES\" or \"TIME\"");
        // The continue offer adds to the limit, so it stays far from the integer's end.
        level.limit = top.getInt("limit", level.limit, {1, kMaxLimit});
        level.colorLimit = top.getInt("colorLimit", level.colorLimit);
        if (level.colorLimit < 3 || level.colorLimit > 8) top.fail("colorLimit", "must be 3 to 8");
        if (top.has("stars")) {
            std::vector<int> stars = top.ints("stars");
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
        std::vector<ContentReader> boards = top.array("fields");
        if (boards.empty()) top.fail("fields", "a level needs at least one board");
        level.fields.clear();
        for (std::size_t b = 0; b < boards.size(); ++b) {
            const ContentReader& br = boards[b];
            const int bi = static_cast<int>(b);
            FieldData fd;
            fd.subLevel = bi + 1;
            fd.hashCode = static_cast<int>(std::hash<std::string>{}(file) % 100000) * 10 + bi;
            fd.bombTimer = br.getInt("bombTimer", 0, {0, kMaxLimit});
            fd.noRegenLevel = br.getBool("noRegenLevel", false);
            fd.scrollLevel = br.getBool("scrollLevel", false);
            Vec2 boardFall{0, -1};
            if (br.has("fall") && !directionFromName(br.getString("fall"), boardFall))
                br.fail("fall", "expected \"down\", \"up\", \"left\" or \"right\"");
            std::vector<std::string> rows = br.strings("rows");
            if (rows.empty()) br.fail("rows", "a board needs at least one row");
            std::vector<std::vector<std::string>> tokens;
            for (const std::string& r : rows) tokens.push_back(SplitRow(r));
            const int cols = static_cast<int>(tokens[0].size());
            fd.maxRows = static_cast<int>(rows.size());
            fd.maxCols = cols;
            if (fd.maxRows > 16 || cols > 16 || cols == 0) {
                problem(bi, -1, -1, fmt::format("a board is 1 to 16 squares on each side, not {} x {}", cols, fd.maxRows));
                fd.maxRows = fd.maxCols = 0;
                level.fields.push_back(std::move(fd));
                continue;
            }
            fd.levelSquares.assign(static_cast<std::size_t>(fd.maxRows * cols), SquareBlocks{});
            for (int r = 0; r < fd.maxRows; ++r) {
                if (static_cast<int>(tokens[static_cast<std::size_t>(r)].size()) != cols)
                    problem(bi, r, -1, fmt::format("has {} cells; the first row has {}",
                                                   tokens[static_cast<std::size_t>(r)].size(), cols));
                for (int c = 0; c < cols; ++c) {
                    SquareBlocks& cell = *fd.GetBlock(c, r);
                    cell.position = {c, r};
                    cell.direction = boardFall;
                    if (c >= static_cast<int>(tokens[static_cast<std::size_t>(r)].size())) continue;
                    std::string why;
                    if (!ParseCellCode(tokens[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], cell, why))
                        problem(bi, r, c, why);
                }
            }
            if (br.has("pieces")) {
                std::vector<std::string> prow = br.strings("pieces");
                if (static_cast<int>(prow.size()) != fd.maxRows)
                    problem(bi, -1, -1, fmt::format("pieces has {} rows; rows has {}", prow.size(), fd.maxRows));
                for (int r = 0; r < std::min<int>(fd.maxRows, static_cast<int>(prow.size())); ++r) {
                    auto pt = SplitRow(prow[static_cast<std::size_t>(r)]);
                    if (static_cast<int>(pt.size()) != cols)
                        problem(bi, r, -1, fmt::format("pieces row has {} codes; the board has {} columns", pt.size(), cols));
                    for (int c = 0; c < std::min<int>(cols, static_cast<int>(pt.size())); ++c) {
                        std::string why;
                        if (!ParsePieceCode(pt[static_cast<std::size_t>(c)], fd.GetBlock(c, r)->item, why))
                            problem(bi, r, c, why);
                    }
                }
            }
            std::map<std::pair<int, int>, bool> explicitEnter;
            if (br.has("cells")) {
                for (const ContentReader& cr : br.array("cells")) {
                    Vector2Int at;
                    readCoord(cr, "at", at);
                    SquareBlocks* cell = fd.GetBlock(at.x, at.y);
                    if (!cell) {
                        problem(bi, at.y, at.x, "cell details for a square outside the board");
                        continue;
                    }
                    if (cr.has("fall") && !directionFromName(cr.getString("fall"), cell->direction))
                        cr.fail("fall", "expected \"down\", \"up\", \"left\" or \"right\"");
                    if (cr.has("enter")) explicitEnter[{at.x, at.y}] = cr.getBool("enter", false);
                    if (cr.has("teleport")) {
                        Vector2Int to;
                        readCoord(cr, "teleport", to);
                        cell->teleportCoordinatesLinked = to;
                        cell->isEnterTeleport = true;
                    }
                    if (cr.has("separators")) {
                        static const char* sides[4] = {"top", "bottom", "left", "right"};
                        for (const std::string& s : cr.strings("separators")) {
                            bool known = false;
                            for (int i = 0; i < 4; ++i)
                                if (s == sides[i]) {
                                    cell->separatorIndexes[static_cast<std::size_t>(i)] = true;
                                    known = true;
                                }
                            if (!known) cr.fail("separators", "expected \"top\", \"bottom\", \"left\" or \"right\"");
                        }
                    }
                    if (cr.has("spawner")) {
                        ContentReader sr = cr.object("spawner");
                        SpawnerDescription sp;
                        sp.position = at;
                        sp.direction = cell->direction;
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
                            sp.IngredentSpawner_01.Ingredient_01 = true;
                        }
                        sp.SpawnId = fmt::format("{}:{},{}", bi + 1, at.x, at.y);
                        cell->spawners.push_back(sp);
                        if (!explicitEnter.count({at.x, at.y})) explicitEnter[{at.x, at.y}] = true;
                    }
                    if (cr.has("piece")) {
                        ContentReader pr = cr.object("piece");
                        SquareBlockItem& it = cell->item;
                        std::string kind = pr.getString("kind", "NONE");
                        auto k = itemsTypeFromName(kind);
                        if (!k) pr.fail("kind", "unknown piece kind \"" + kind + "\"");
                        it.ItemType = *k;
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
                                if (!p.is_array() || p.size() != 2 || !smallInt(p[0], at.x) || !smallInt(p[1], at.y))
                                    pr.fail("marmaladeTargets", "expected a list of [column, row]");
                                it.TargetMarmaladePositions.push_back(at);
                            }
                            it.EnableMarmaladeTargets = true;
                        }
                    }
                }
            }
            // Links, entry squares and what the grid says about them.
            for (int r = 0; r < fd.maxRows; ++r)
                for (int c = 0; c < cols; ++c) {
                    SquareBlocks& cell = *fd.GetBlock(c, r);
                    if (cell.teleportCoordinatesLinked.isNone()) continue;
                    Vector2Int to = cell.teleportCoordinatesLinked;
                    SquareBlocks* dest = fd.GetBlock(to.x, to.y);
                    if (!dest) problem(bi, r, c, fmt::format("teleport to ({}, {}) is outside the board", to.x, to.y));
                    else if (to == Vector2Int{c, r}) problem(bi, r, c, "teleport leads to its own square");
                    else if (dest->isHole()) problem(bi, r, c, fmt::format("teleport to ({}, {}) leads into a hole", to.x, to.y));
                    else if (!dest->teleportCoordinatesLinkedBack.isNone())
                        problem(bi, r, c, fmt::format("square ({}, {}) is the end of two teleports", to.x, to.y));
                    else dest->teleportCoordinatesLinkedBack = {c, r};
                }
            int entries = 0;
            for (int r = 0; r < fd.maxRows; ++r)
                for (int c = 0; c < cols; ++c) {
                    SquareBlocks& cell = *fd.GetBlock(c, r);
                    if (auto it = explicitEnter.find({c, r}); it != explicitEnter.end()) cell.enterSquare = it->second;
                    else {
                        // By default the squares on the board's edge that pieces fall away from take new pieces.
                        Vector2Int step = gridStep(cell.direction);
                        cell.enterSquare = !cell.isHole() && !fd.inside(c - step.x, r - step.y) &&
                                           cell.teleportCoordinatesLinkedBack.isNone();
                    }
                    if (cell.isHole()) {
                        if (cell.item.placed()) problem(bi, r, c, "a designer piece on a hole");
                        if (!cell.spawners.empty()) problem(bi, r, c, "a spawner on a hole");
                        cell.enterSquare = false;
                        continue;
                    }
                    if (!cell.spawners.empty() && !cell.enterSquare)
                        problem(bi, r, c, "a spawner works only on an entry square");
                    // Marmalade pieces appear only on levels that enable marmalade.
                    if (!level.enableMarmalade) {
                        if (cell.item.placed() && cell.item.ItemType == ItemsTypes::MARMALADE)
                            problem(bi, r, c, "a marmalade piece on a level without \"enableMarmalade\": true");
                        for (const SpawnerDescription& sp : cell.spawners)
                            if (sp.SpawnersType == Spawners::MARMALADE || sp.SpawnersType_2 == Spawners::MARMALADE)
                                problem(bi, r, c, "a marmalade spawner on a level without \"enableMarmalade\": true");
                    }
                    if (cell.enterSquare) ++entries;
                    const SquareBlockItem& it = cell.item;
                    if (it.placed() && hasColour(it.ItemType) && it.ItemType != ItemsTypes::INGREDIENT &&
                        it.Color >= level.colorLimit)
                        problem(bi, r, c, fmt::format("piece colour {} is not below the level's {} colours", it.Color,
                                                      level.colorLimit));
                    if (it.ItemType == ItemsTypes::INGREDIENT && (it.Color < 0 || it.Color > 1))
                        problem(bi, r, c, "ingredient kinds are 0 and 1");
                    bool blocked = false;
                    for (const auto& l : cell.blocks)
                        if (l.squareType == SquareTypes::SolidBlock || l.squareType == SquareTypes::UndestrBlock ||
                            l.squareType == SquareTypes::ThrivingBlock ||
                            l.squareType == SquareTypes::ChocoSpread || l.squareType == SquareTypes::SpiralBlock ||
                            l.squareType == SquareTypes::Marshmello || l.squareType == SquareTypes::SugarSquare)
                            blocked = true;
                    if (cell.obstacle == SquareTypes::SolidBlock || cell.obstacle == SquareTypes::UndestrBlock ||
                        cell.obstacle == SquareTypes::ThrivingBlock ||
                        cell.obstacle == SquareTypes::ChocoSpread || cell.obstacle == SquareTypes::Marshmello ||
                        cell.obstacle == SquareTypes::SpiralBlock || cell.obstacle == SquareTypes::SugarSquare)
                        blocked = true;
                    if (blocked && it.placed()) problem(bi, r, c, "a designer piece on a square that takes no piece");
                    for (const Vector2Int& t : it.TargetMarmaladePositions)
                        if (!fd.inside(t.x, t.y))
                            problem(bi, r, c, fmt::format("marmalade target ({}, {}) is outside the board", t.x, t.y));
                }
            if (entries == 0) problem(bi, -1, -1, "no entry square: the board would never be refilled");
            for (auto& cell : fd.levelSquares) fd.layers = std::max(fd.layers, static_cast<int>(cell.blocks.size()));
            level.fields.push_back(std::move(fd));
        }
    } catch (const ContentError& e) {
        problems.push_back({"", -1, -1, -1, e.what()});
    } catch (const nlohmann::json::exception& e) {
        problems.push_back({file, -1, -1, -1, e.what()});
    }
    bool anySpawner = false;
    for (const FieldData& fd : level.fields)
        for (const SquareBlocks& cell : fd.levelSquares)
            if (!cell.spawners.empty()) anySpawner = true;
    level.SpawnerExits = anySpawner;
}

void LevelFormat::CheckDesignerMatches(const LevelData& level, const std::string& file,
                                       std::vector<LevelProblem>& problems) {
    for (std::size_t b = 0; b < level.fields.size(); ++b) {
        const FieldData& fd = level.fields[b];
        // The colour of a designer piece that takes part in colour matches, or -1.
        auto colourAt = [&](int c, int r) {
            const SquareBlocks* cell = fd.GetBlock(c, r);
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
        for (int pass = 0; pass < 2; ++pass) {
            bool horizontal = pass == 0;
            int outer = horizontal ? fd.maxRows : fd.maxCols;
            int inner = horizontal ? fd.maxCols : fd.maxRows;
            for (int o = 0; o < outer; ++o) {
                int i = 0;
                while (i < inner) {
                    int first = horizontal ? colourAt(i, o) : colourAt(o, i);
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
                    i = j;
                }
            }
        }
        for (int r = 0; r + 1 < fd.maxRows; ++r)
            for (int c = 0; c + 1 < fd.maxCols; ++c) {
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
