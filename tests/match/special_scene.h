// A single board with the special pieces' effects installed and a small destruction step of its
// own (a destroyed piece runs its kind's effect at once, a plain piece leaves its square) and the
// match cycle's blocker destruction, so that effects chain as in play. Boards are written and compared as piece rows: a
// digit is a plain piece of that colour, V/H/P/L + colour a striped, package or marmalade piece, M a colour bomb,
// "." no piece.
#pragma once

#include <string>
#include <vector>

#include "board/board_cycle.h"
#include "board/item.h"
#include "board/item_kinds.h"
#include "match/block_destruction.h"
#include "match/special_effects.h"
#include "support/board_fixture.h"
#include "support/test_world.h"

namespace orv::testing {

inline std::string pieceCode(const Item* it) {
    if (!it) return ".";
    const std::string c = std::to_string(it->color());
    switch (it->currentType) {
        case ItemsTypes::NONE: return c;
        case ItemsTypes::VERTICAL_STRIPED: return "V" + c;
        case ItemsTypes::HORIZONTAL_STRIPED: return "H" + c;
        case ItemsTypes::PACKAGE: return "P" + c;
        case ItemsTypes::MARMALADE: return "L" + c;
        case ItemsTypes::MULTICOLOR: return "M";
        case ItemsTypes::INGREDIENT: return "I";
        case ItemsTypes::SPIRAL: return "Z";
        case ItemsTypes::TimeBomb: return "T" + c;
    }
    return "?";
}

class SpecialScene {
    // The special effects and the blocker destruction of the match cycle, with the scene's own
    // destruction step that records each piece.
    struct Cycle : BoardCycle {
        explicit Cycle(std::vector<std::string>& into) : destroyed(&into) {}
        std::vector<std::string>* destroyed;
        void DestroyBlock(Square& sq) override { BlockDestruction::DestroyBlock(sq, false); }
        void KindDestroy(Item& self, Item* item1, Item* item2) override { SpecialEffects::Destroy(self, item1, item2); }
        void Check(Item& self, Item* item1, Item* item2) override { SpecialEffects::Check(self, item1, item2); }
        void DestroyItem(Item& it, bool, bool, Item* by, bool) override {
            if (!it.gameObject().activeInHierarchy() || it.destroying) return;
            Square* sq = it.square.get();
            if (sq && sq->type == SquareTypes::WireBlock) {
                sq->DestroyBlock();
                return;
            }
            destroyed->push_back(pieceCode(&it));
            it.explodedItem = by;
            it.destroying = true;
            if (IItemInterface* k = it.GetTopItemInterface()) k->Destroy(&it, nullptr);
        }
    };
    static BoardFixtureOptions under(BoardFixtureOptions options, BoardCycle& cycle) {
        options.cycle = &cycle;
        return options;
    }

public:
    SpecialScene(std::vector<std::string> cells, std::vector<std::string> pieces, BoardFixtureOptions options = {})
        : fixture(std::move(cells), std::move(pieces), under(options, cycle)) {}
    ~SpecialScene() { SpecialEffects::rulesWithoutController = {}; }

    [[nodiscard]] std::vector<std::string> rows() const {
        std::vector<std::string> out;
        FieldBoard& b = fixture.board();
        for (int r = 0; r < b.maxRows(); ++r) {
            std::string line;
            for (int c = 0; c < b.maxCols(); ++c) {
                if (c) line += ' ';
                line += pieceCode(fixture.item(c, r));
            }
            out.push_back(line);
        }
        return out;
    }

    TestWorld world;
    std::vector<std::string> destroyed;  // codes of the pieces as they were destroyed, in order

private:
    Cycle cycle{destroyed};

public:
    BoardFixture fixture;
};

}  // namespace orv::testing
