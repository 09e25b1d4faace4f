// A player who has only the keyboard: reads the screen and the board as a player's eyes would and
// answers with the next key to press. From the map it tabs to level 1 and presses it, presses
// Play on the start popup, buys moves when they run out, closes a full-screen ad, and on the board walks the cursor to
// a piece that makes a match, picks it and moves it. The keys go wherever the caller sends them (a headless world's
// input, a window's event queue).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/keyboard_play.h"
#include "board/field_board.h"
#include "board/item.h"
#include "board/square.h"
#include "core/level_manager.h"
#include "core/map_selection.h"
#include "match/possible_moves.h"
#include "match/swap_input.h"
#include "platform/input.h"

namespace orv::testing {

class KeyboardPlayer {
public:
    // What the player wants to press, by the end of its path; the first one shown wins. Out of
    // moves, it buys more with its gems.
    std::vector<std::string> wanted = {"Level1", "/Play", "Buttons/Buy", "FullScreenAd/Close"};
    // The colour the level asks for (level 1: red pieces), lined up whenever a move can.
    int colour = 0;

    [[nodiscard]] std::optional<Key> next(const KeyboardPlay& keys) {
        LevelManager* lm = LevelManager::THIS;
        if (keys.onBoard() && lm) return onBoard(keys, *lm);
        for (const std::string& want : wanted) {
            for (const KeyboardPlay::Target& t : keys.targets()) {
                const std::string path = t.button ? pathOf(t.button->gameObject()) : t.level->gameObject().name;
                if (!path.ends_with(want)) continue;
                return keys.focused() == path ? Key::Return : Key::Tab;
            }
        }
        return std::nullopt;  // nothing to press yet: a popup on its way, an ad that cannot be closed yet
    }

private:
    // Lets the move search look at one colour only.
    class OnlyColour : public ColourSkip {
    public:
        OnlyColour(int colour, int colours) : colour_(colour), colours_(colours) {}
        // Asked once for each colour in turn, on every pass of the search.
        bool skip() override { return next_++ % colours_ != colour_; }

    private:
        int colour_, colours_;
        int next_ = 0;
    };

public:
    static std::string pathOf(const GameObject& obj) {
        std::string path = obj.name;
        for (const GameObject* p = obj.parent(); p; p = p->parent()) path = p->name + "/" + path;
        return path;
    }

    std::optional<Key> onBoard(const KeyboardPlay& keys, LevelManager& lm) {
        FieldBoard* board = lm.field();
        const std::optional<KeyboardPlay::Cell> cursor = keys.cursor();
        if (!board || !cursor || lm.DragBlocked() || lm.findMatchesStarted) return std::nullopt;
        for (Square* sq : board->GetSquares())
            if (Item* piece = sq->Item(); piece && (piece->falling || piece->destroying)) return std::nullopt;
        const bool tutorial = lm.gameStatus() == GameState::Tutorial;
        OnlyColour only(colour, board->colorLimit());
        PossibleMove move = PossibleMoves::find(board->cells(), tutorial, board->colorLimit(), &only);
        if (!move) move = PossibleMoves::find(board->cells(), tutorial, board->colorLimit());

        if (!move) return std::nullopt;
        const KeyboardPlay::Cell tip{move.tip.col, move.tip.row};
        Item* selected = SwapInput::THIS ? SwapInput::THIS->Selected() : nullptr;
        if (selected) {
            const Square* at = selected->square.get();
            if (at && at->col == tip.col && at->row == tip.row) {
                // The hint's direction counts y upwards; the board's rows grow downwards.
                if (move.dirX < 0) return Key::Left;
                if (move.dirX > 0) return Key::Right;
                return move.dirY > 0 ? Key::Up : Key::Down;
            }
            return Key::Return;  // another piece is picked: let it go
        }
        if (cursor->col < tip.col) return Key::Right;
        if (cursor->col > tip.col) return Key::Left;
        if (cursor->row < tip.row) return Key::Down;
        if (cursor->row > tip.row) return Key::Up;
        return Key::Space;
    }
};

}  // namespace orv::testing
