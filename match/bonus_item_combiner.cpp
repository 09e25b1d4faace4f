#include "match/bonus_item_combiner.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/resources.h"

namespace orv {

namespace {

constexpr int kGrid = BonusItemCombiner::maxCols;

struct Cell {
    int x, y;
    bool operator==(const Cell&) const = default;
};

bool isStriped(ItemsTypes t) { return t == ItemsTypes::VERTICAL_STRIPED || t == ItemsTypes::HORIZONTAL_STRIPED; }

// Crops a set of cells to its bounding box and puts them in grid order.
BonusItemCombiner::Matrix makeMatrix(std::vector<Cell> cells) {
    BonusItemCombiner::Matrix m;
    if (cells.empty()) return m;
    int minX = cells[0].x, minY = cells[0].y;
    for (const Cell& c : cells) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
    }
    for (Cell& c : cells) {
        c.x -= minX;
        c.y -= minY;
    }
    std::sort(cells.begin(), cells.end(), [](Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    std::uint64_t xs = 0, ys = 0;
    for (const Cell& c : cells) {
        m.width = std::max(m.width, c.x + 1);
        m.height = std::max(m.height, c.y + 1);
        // Loading keeps patterns inside the grid; a wider one made in code only loses its line counts.
        if (c.x < 64) xs |= 1ull << c.x;
        if (c.y < 64) ys |= 1ull << c.y;
        m.cells.emplace_back(static_cast<float>(c.x), static_cast<float>(c.y));
        if (c.x < kGrid && c.y < kGrid) m.mask |= 1ull << (c.y * kGrid + c.x);
    }
    // A pattern is a line when its cells lie in one row or one column; every other shape is
    // matched cell by cell (an L turned with its corner at the top left included).
    m.twoDimensional = m.width > 1 && m.height > 1;
    m.distinctX = __builtin_popcountll(xs);
    m.distinctY = __builtin_popcountll(ys);
    m.nodeItem = m.cells.front();
    return m;
}

// The longest run of consecutive marked cells along any row (or column) of a 6 × 6 mask; the first
// one found wins a tie.
struct Run {
    int length = 0;
    int line = 0;   // row (or column)
    int start = 0;  // column (or row) of its first cell
};

Run longestRun(std::uint64_t mask, bool vertical) {
    Run best;
    for (int line = 0; line < kGrid; ++line) {
        int len = 0;
        for (int i = 0; i <= kGrid; ++i) {
            bool marked = false;
            if (i < kGrid) {
                int bit = vertical ? i * kGrid + line : line * kGrid + i;
                marked = (mask >> bit) & 1u;
            }
            if (marked) {
                ++len;
            } else {
                if (len > best.length) best = {len, line, i - len};
                len = 0;
            }
        }
    }
    return best;
}

}  // namespace

std::vector<BonusItemCombiner::Matrix> BonusItemCombiner::RotatePatternMatrices(const ItemTemplates& pattern,
                                                                                ItemsTypes type) {
    std::vector<Cell> base;
    for (const ItemTemplate& t : pattern.items)
        if (t.item) base.push_back({static_cast<int>(t.position.x), static_cast<int>(t.position.y)});
    // Striped patterns keep their direction: the line's direction says which stripe it makes.
    const int turns = isStriped(type) ? 2 : 4;
    const int step = isStriped(type) ? 2 : 1;
    std::vector<Matrix> out;
    for (int k = 0; k < turns; k += step) {
        std::vector<Cell> rotated;
        for (Cell c : base) {
            // Quarter turns about the grid's centre cell (3, 3); the crop below removes the offset.
            int x = c.x - 3, y = c.y - 3;
            for (int q = 0; q < k; ++q) {
                int t = x;
                x = -y;
                y = t;
            }
            rotated.push_back({x + 3, y + 3});
        }
        Matrix m = makeMatrix(std::move(rotated));
        bool seen = std::any_of(out.begin(), out.end(), [&](const Matrix& o) { return o.cells == m.cells; });
        if (!seen && !m.cells.empty()) out.push_back(std::move(m));
    }
    return out;
}

void BonusItemCombiner::FillPatterns(const std::vector<ItemCombineBehaviour>& behaviours) {
    bonusCombinesPatterns_.clear();
    // A behaviour takes part only when every one of its patterns has a cell.
    std::vector<const ItemCombineBehaviour*> usable;
    for (const ItemCombineBehaviour& b : behaviours) {
        bool allHaveCells = std::all_of(b.matrix.begin(), b.matrix.end(), [](const ItemTemplates& t) {
            return std::any_of(t.items.begin(), t.items.end(), [](const ItemTemplate& c) { return c.item; });
        });
        if (allHaveCells) usable.push_back(&b);
    }
    bonusCombineListCount_ = static_cast<int>(usable.size());

    // Groups by (priority, kind), in the order of first appearance; the first member's patterns
    // stand for the group.
    std::vector<const ItemCombineBehaviour*> groups;
    for (const ItemCombineBehaviour* b : usable) {
        bool known = std::any_of(groups.begin(), groups.end(), [&](const ItemCombineBehaviour* g) {
            return g->priority == b->priority && g->itemType == b->itemType;
        });
        if (!known) groups.push_back(b);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const ItemCombineBehaviour* a, const ItemCombineBehaviour* b) {
        return a->priority < b->priority;
    });
    for (const ItemCombineBehaviour* g : groups) {
        for (const ItemTemplates& pattern : g->matrix) {
            TypeMatrix tm;
            tm.itemType = g->itemType;
            tm.matrices = RotatePatternMatrices(pattern, g->itemType);
            bonusCombinesPatterns_.push_back(std::move(tm));
        }
    }
    bonusCombineListCount_ = static_cast<int>(bonusCombinesPatterns_.size());
}

std::vector<BonusItemCombiner::ItemCombineBehaviour> BonusItemCombiner::LoadBehaviours(Resources& resources) {
    const std::string file = std::string(resourcePath) + ".json";
    const nlohmann::json& doc = resources.loadJson(resourcePath);
    ContentReader root(doc, file);
    std::vector<ItemCombineBehaviour> out;
    auto groups = root.array("groups");
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        const ContentReader& g = groups[gi];
        ItemCombineBehaviour b;
        std::string kind = g.getString("itemType");
        auto type = itemsTypeFromName(kind);
        if (!type) g.fail("itemType", "unknown piece kind \"" + kind + "\"");
        b.itemType = *type;
        b.priority = g.getInt("priority", {0, 1000});
        const nlohmann::json& patterns = g.raw().contains("patterns") ? g.raw()["patterns"] : nlohmann::json();
        if (!patterns.is_array()) g.fail("patterns", "expected an array of patterns (each an array of rows)");
        for (std::size_t pi = 0; pi < patterns.size(); ++pi) {
            const nlohmann::json& rows = patterns[pi];
            std::string where = "patterns[" + std::to_string(pi) + "]";
            if (!rows.is_array()) g.fail(where, "expected an array of rows of '#' and '.'");
            ItemTemplates t;
            // A match is judged inside a grid of maxCols x maxCols squares: a larger pattern could
            // never fit one, and its cells would not fit the grid's bit masks.
            if (rows.size() > static_cast<std::size_t>(kGrid))
                g.fail(where, fmt::format("{} rows; a pattern has at most {}", rows.size(), kGrid));
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (!rows[r].is_string()) g.fail(where, "row " + std::to_string(r) + " is not a string");
                const std::string row = rows[r].get<std::string>();
                if (row.size() > static_cast<std::size_t>(kGrid))
                    g.fail(where, fmt::format("row {} has {} cells; a pattern has at most {}", r, row.size(), kGrid));
                for (std::size_t c = 0; c < row.size(); ++c) {
                    if (row[c] != '#' && row[c] != '.')
                        g.fail(where,
                               "row " + std::to_string(r) + ", column " + std::to_string(c) + ": expected '#' or '.'");
                    t.items.push_back({Vec2(static_cast<float>(c), static_cast<float>(r)), row[c] == '#'});
                }
            }
            b.matrix.push_back(std::move(t));
        }
        out.push_back(std::move(b));
    }
    return out;
}

BonusItemCombiner BonusItemCombiner::FromContent(Resources& resources) {
    if (!resources.exists(resourcePath)) {
        Log::errorf("{}.json: no special-piece patterns; every match is plain", resourcePath);
        return {};
    }
    try {
        return BonusItemCombiner(LoadBehaviours(resources));
    } catch (const ContentError& e) {
        Log::error(e.what());
        return {};
    }
}

ItemsTypes BonusItemCombiner::GetBonusCombine(const int* cells, int count, int boardCols,
                                              std::vector<int>& foundCells) const {
    foundCells.clear();
    if (count <= 0 || boardCols <= 0 || bonusCombinesPatterns_.empty()) return ItemsTypes::NONE;
    int minCol = cells[0] % boardCols, minRow = cells[0] / boardCols;
    for (int i = 1; i < count; ++i) {
        minCol = std::min(minCol, cells[i] % boardCols);
        minRow = std::min(minRow, cells[i] / boardCols);
    }
    // The shape in the 6 × 6 grid, and which board square each grid cell stands for.
    std::uint64_t mask = 0;
    int boardIndex[kGrid * kGrid];
    int width = 0, height = 0;
    for (int i = 0; i < count; ++i) {
        int x = cells[i] % boardCols - minCol, y = cells[i] / boardCols - minRow;
        if (x >= kGrid || y >= kGrid) continue;
        mask |= 1ull << (y * kGrid + x);
        boardIndex[y * kGrid + x] = cells[i];
        width = std::max(width, x + 1);
        height = std::max(height, y + 1);
    }
    bool runsKnown = false;
    Run hRun, vRun;

    for (const TypeMatrix& tm : bonusCombinesPatterns_) {
        for (const Matrix& m : tm.matrices) {
            if (m.twoDimensional) {
                if (m.width > width || m.height > height) continue;
                // The pattern's first cell is laid on each marked cell in grid order; the first
                // placement that covers only marked cells wins.
                const int fx = static_cast<int>(m.nodeItem.x);
                for (std::uint64_t rest = mask; rest; rest &= rest - 1) {
                    int bit = __builtin_ctzll(rest);
                    int ox = bit % kGrid - fx, oy = bit / kGrid;
                    if (ox < 0 || ox + m.width > kGrid || oy + m.height > kGrid) continue;
                    std::uint64_t placed = m.mask << (oy * kGrid + ox);
                    if ((placed & ~mask) != 0) continue;
                    for (const Vec2& c : m.cells)
                        foundCells.push_back(
                            boardIndex[(oy + static_cast<int>(c.y)) * kGrid + ox + static_cast<int>(c.x)]);
                    if (showLog) Log::infof("{} detected", itemsTypeName(tm.itemType));
                    return tm.itemType;
                }
                continue;
            }
            if (!runsKnown) {
                hRun = longestRun(mask, false);
                vRun = longestRun(mask, true);
                runsKnown = true;
            }
            const int n = static_cast<int>(m.cells.size());
            if (m.distinctX == n && n <= hRun.length) {
                for (int i = 0; i < hRun.length; ++i)
                    foundCells.push_back(boardIndex[hRun.line * kGrid + hRun.start + i]);
            } else if (m.distinctY == n && n <= vRun.length) {
                for (int i = 0; i < vRun.length; ++i)
                    foundCells.push_back(boardIndex[(vRun.start + i) * kGrid + vRun.line]);
            } else {
                continue;
            }
            if (showLog) Log::infof("{} detected", itemsTypeName(tm.itemType));
            return tm.itemType;
        }
    }
    return ItemsTypes::NONE;
}

}  // namespace orv
