/*
 * Works out how much of a target there is to do and puts that number into a sentence. Amounts come
 * from the counter itself or, before play, from walking the cells of each board in the level data:
 * cells are unfolded into layers, and each layer's picture is compared with the pictures the
 * counter lists. Sentences are chosen by the target's name, and for pieces by colour, then
 * formatted with the amount the caller passes in. Star targets skip both the board walk and the
 * phrase tables.
 */
#include "gui/target_texts.h"

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <vector>

#include <fmt/format.h>

#include "board/blocker_templates.h"
#include "board/level_data.h"
#include "board/target_counter.h"
#include "platform/texts.h"

namespace orv {

namespace {

// The picture must equal one of the listed ids in full; a shared prefix is not enough.
bool counts(const TargetCounter& counter, const std::string& picture) {
    return std::find(counter.extraObjects.begin(), counter.extraObjects.end(), picture) != counter.extraObjects.end();
}

// The blocker layers a cell is built with, bottom first, as the board lays them.
std::vector<SquareTypes> layersOf(const SquareBlocks& cell) {
    std::vector<SquareTypes> out;
    auto real = [](SquareTypes t) { return t != SquareTypes::NONE && t != SquareTypes::EmptySquare; };
    // A filled blocks list takes precedence, and the single block with its layer number is read
    // only when the list is empty.
    if (!cell.blocks.empty()) {
        for (const SquareBlockLayer& layer : cell.blocks)
            if (real(layer.squareType)) out.push_back(layer.squareType);
    } else if (real(cell.block)) {
        // A layer number of 0 still means one layer, and 3 means three; a big block is one layer
        // whatever its number says.
        const int n = cell.block == SquareTypes::BigBlock ? 1 : std::max(cell.blockLayer, 1);
        out.insert(out.end(), static_cast<std::size_t>(n), cell.block);
    }
    // Obstacles are appended last, so they lie on top: squaresToCover takes the back of this list
    // as the top layer.
    if (real(cell.obstacle))
        out.insert(out.end(), static_cast<std::size_t>(std::max(cell.obstacleLayer, 1)), cell.obstacle);
    return out;
}

// The layers of one board that show one of the counter's pictures; side-by-side big-block cells
// make one block, and count once.
int layersCounted(const FieldData& board, const TargetCounter& counter, const BlockerTemplates& templates) {
    const int n = board.maxRows * board.maxCols;
    // One flag per cell, indexed row * maxCols + column like levelSquares, marks the big-block
    // cells already counted as part of a block.
    std::vector<bool> bigSeen(static_cast<std::size_t>(n), false);
    auto isBig = [&](int c, int r) {
        const SquareBlocks* b = board.GetBlock(c, r);
        if (!b || b->isHole()) return false;
        const std::vector<SquareTypes> layers = layersOf(*b);
        return std::find(layers.begin(), layers.end(), SquareTypes::BigBlock) != layers.end();
    };
    int total = 0;
    for (int i = 0; i < n && i < static_cast<int>(board.levelSquares.size()); ++i) {
        const SquareBlocks& cell = board.levelSquares[static_cast<std::size_t>(i)];
        if (cell.isHole()) continue;
        std::map<SquareTypes, int> sameKind;
        for (SquareTypes kind : layersOf(cell)) {
            // The index is the layer's position among layers of its own kind in this cell, counted
            // from the bottom. Two layers of one kind ask for pictures 0 and 1 even with another
            // kind between them, and each is counted only if its own picture is listed.
            const int index = sameKind[kind]++;
            if (kind == SquareTypes::BigBlock) {
                // Reached for the other cells of a block already counted, and for a second
                // big-block layer in the same cell.
                if (bigSeen[static_cast<std::size_t>(i)]) continue;
                // Mark the whole block as seen.
                std::vector<int> stack{i};
                bigSeen[static_cast<std::size_t>(i)] = true;
                // Flood fill over the four side neighbours. For a 2 x 2 block the first cell met
                // marks the other three, so the block adds at most 1 to the total; cells touching
                // only at a corner are not joined.
                while (!stack.empty()) {
                    const int j = stack.back();
                    stack.pop_back();
                    // With 9 columns, index 20 is column 2, row 2.
                    const int c = j % board.maxCols, r = j / board.maxCols;
                    for (auto [dc, dr] : std::array<std::pair<int, int>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
                        const int k = (r + dr) * board.maxCols + (c + dc);
                        // The inside test must come first, as k is meaningless off the board: with
                        // 9 columns, a step right from column 8 of row 0 gives 9, the first cell
                        // of row 1, and a step up from row 0 gives a negative index.
                        if (!board.inside(c + dc, r + dr) || bigSeen[static_cast<std::size_t>(k)] ||
                            !isBig(c + dc, r + dr))
                            continue;
                        // Marked when pushed, not when popped, so a cell reachable from two sides
                        // enters the stack once.
                        bigSeen[static_cast<std::size_t>(k)] = true;
                        stack.push_back(k);
                    }
                }
            }
            if (counts(counter, templates.get(kind).spriteFor(index))) ++total;
        }
    }
    return total;
}

// The squares of one board that jelly is still to cover: those a piece can stand on and that an
// undestroyable block does not top, less the jelly already laid.
int squaresToCover(const FieldData& board, const TargetCounter& counter, const BlockerTemplates& templates) {
    int available = 0, covered = 0;
    for (const SquareBlocks& cell : board.levelSquares) {
        if (cell.isHole()) continue;
        const std::vector<SquareTypes> layers = layersOf(cell);
        // The empty check guards back(); a bare square has no top layer and is available.
        if (!layers.empty() && templates.get(layers.back()).undestroyable) continue;
        ++available;
        std::map<SquareTypes, int> sameKind;
        for (SquareTypes kind : layers) covered += counts(counter, templates.get(kind).spriteFor(sameKind[kind]++));
    }
    // With 80 squares that are not holes, 4 of them topped by an undestroyable block, and 6 listed
    // jelly layers on the rest, 76 - 6 = 70 are left.
    return available - covered;
}

// What the player is asked of one kind of target, with its number, and what is left of it.
struct TargetWords {
    PluralText goal, left;
};

// The words of a target: each kind of thing in whole sentences, so that each language can put
// the number, the noun and its endings where its grammar wants them.
TargetWords words(const TargetCounter& counter) {
    const std::string& kind = counter.targetLevel.name;
    if (kind == "Items") {
        static const std::regex coloured("item/([0-9]+)");
        // The position in this table is the number in the piece's id, so the order must not
        // change: item/0 is red, item/3 is blue.
        static const std::array<TargetWords, 6> colours{{
            {NP_("Collect {} red piece", "Collect {} red pieces"), NP_("{} red piece left", "{} red pieces left")},
            {NP_("Collect {} yellow piece", "Collect {} yellow pieces"),
             NP_("{} yellow piece left", "{} yellow pieces left")},
            {NP_("Collect {} green piece", "Collect {} green pieces"),
             NP_("{} green piece left", "{} green pieces left")},
            {NP_("Collect {} blue piece", "Collect {} blue pieces"), NP_("{} blue piece left", "{} blue pieces left")},
            {NP_("Collect {} purple piece", "Collect {} purple pieces"),
             NP_("{} purple piece left", "{} purple pieces left")},
            {NP_("Collect {} orange piece", "Collect {} orange pieces"),
             NP_("{} orange piece left", "{} orange pieces left")},
        }};
        std::smatch m;
        // The whole id has to match. item/3 gets the blue sentences, while item/striped_v/3 and a
        // number past the table, such as item/7, fall through to the sentences without a colour.
        if (std::regex_match(counter.extraObject, m, coloured))
            if (const std::size_t c = std::stoul(m[1]); c < colours.size()) return colours[c];
        return {NP_("Collect {} piece", "Collect {} pieces"), NP_("{} piece left", "{} pieces left")};
    }
    static const std::map<std::string, TargetWords> byKind{
        {"Ingredients",
         {NP_("Bring down {} ingredient", "Bring down {} ingredients"),
          NP_("{} ingredient left to bring down", "{} ingredients left to bring down")}},
        {"Sugar",
         {NP_("Break {} sugar block", "Break {} sugar blocks"), NP_("{} sugar block left", "{} sugar blocks left")}},
        {"Solid",
         {NP_("Break {} solid block", "Break {} solid blocks"), NP_("{} solid block left", "{} solid blocks left")}},
        {"Chocolate", {NP_("Break {} chocolate", "Break {} chocolate"), NP_("{} chocolate left", "{} chocolate left")}},
        {"Wire", {NP_("Break {} wire", "Break {} wires"), NP_("{} wire left", "{} wires left")}},
        {"Marshmallow",
         {NP_("Break {} marshmallow", "Break {} marshmallows"), NP_("{} marshmallow left", "{} marshmallows left")}},
        {"Spiral", {NP_("Break {} spiral", "Break {} spirals"), NP_("{} spiral left", "{} spirals left")}},
        {"BigBlock",
         {NP_("Break {} big block", "Break {} big blocks"), NP_("{} big block left", "{} big blocks left")}},
        {"Dispenser",
         {NP_("Break {} chocolate dispenser", "Break {} chocolate dispensers"),
          NP_("{} chocolate dispenser left", "{} chocolate dispensers left")}},
        {"Jelly",
         {NP_("Cover {} square with jelly", "Cover {} squares with jelly"),
          NP_("{} square left to cover with jelly", "{} squares left to cover with jelly")}},
    };
    if (auto it = byKind.find(kind); it != byKind.end()) return it->second;
    // Here {0} is the amount and {1} the name from otherName.
    return {NP_("Break {0} {1}", "Break {0} {1}"), NP_("{0} {1} left", "{0} {1} left")};
}

// A kind of target the game has no words for is named by its `localization` (its English name).
std::string otherName(const TargetCounter& counter) {
    const std::string& kind = counter.targetLevel.name;
    return tr(counter.targetLevel.localization.empty() ? kind : counter.targetLevel.localization);
}

std::string say(PluralText words, int amount, const TargetCounter& counter) {
    // The first amount picks the singular or plural form, the second is the number printed. The
    // name is passed every time, but phrases with a single {} leave it unused.
    return trnf(words.singular, words.plural, amount, amount, otherName(counter));
}

}  // namespace

int TargetTexts::left(TargetCounter& counter) {
    // For a spreading target the counter is asked for its current count instead of its stored one
    // being read.
    if (counter.collectingAction == CollectingTypes::Spread && !counter.IsTargetStars()) return counter.GetCount(false);
    return std::max(counter.count, 0);
}

int TargetTexts::atStart(const LevelData& level, const TargetCounter& counter) {
    // Only counts taken from the level are worked out from the boards; any other count is already
    // in the counter.
    if (counter.IsTargetStars() || counter.targetLevel.setCount != SetCount::FromLevel)
        return std::max(counter.count, 0);
    const BlockerTemplates& templates = BlockerTemplates::current();
    int total = 0;
    for (const FieldData& board : level.fields)
        total += counter.collectingAction == CollectingTypes::Spread ? squaresToCover(board, counter, templates)
                                                                     : layersCounted(board, counter, templates);
    // The boards are summed first and the limit of 0 applies to the sum, not to each board.
    return std::max(total, 0);
}

std::string TargetTexts::goal(const TargetCounter& counter, int amount) {
    // Star targets have no entry in the phrase tables; showScores decides whether the amount is
    // worded as points or as stars.
    if (counter.IsTargetStars())
        return counter.showScores ? trnf("Score {} point", "Score {} points", amount, amount)
                                  : trnf("Win {} star", "Win {} stars", amount, amount);
    return say(words(counter).goal, amount, counter);
}

std::string TargetTexts::shortfall(const TargetCounter& counter, int amount) {
    if (counter.IsTargetStars())
        return counter.showScores ? trnf("{} more point needed", "{} more points needed", amount, amount)
                                  : trnf("{} more star needed", "{} more stars needed", amount, amount);
    // Takes the second half of the same phrase pair that goal uses, so a new kind of target needs
    // both sentences in the table.
    return say(words(counter).left, amount, counter);
}

}  // namespace orv
