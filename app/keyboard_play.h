// Play without the mouse: the arrow keys move a cursor over the board, Space or Return picks the
// piece under it and an arrow then swaps that piece with its neighbour that way; Tab (Shift+Tab
// back) moves a focus through the buttons the player can reach and the open levels of the map,
// and Return presses the focused one (during the win sequence it skips the sequence). On the map the arrows walk its
// open levels; elsewhere, where no board is in play, they move the focus as Tab does. A game controller arrives as the
// same keys (the window maps its pad and buttons). Everything goes through the pointer as a tap would, so the game sees
// a player's touches. The cursor and the focus are drawn once the keyboard has been used. The window and headless runs
// call it after every frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/ui_pointer.h"

namespace orv {

class GameObject;
class MapLevel;
class UIButton;
class World;

class KeyboardPlay {
public:
    explicit KeyboardPlay(World& world) : world_(world), pointer_(world) {}

    // Reads the keys of the frame that just ran and acts on them.
    void afterFrame();

    struct Cell {
        int col = 0, row = 0;
        constexpr bool operator==(const Cell&) const = default;
    };
    // The board square under the cursor while a board is in play.
    [[nodiscard]] std::optional<Cell> cursor() const;
    // The path of the focused button ("MenuPlay/Image/Play") or map level ("Level1"); empty: none.
    [[nodiscard]] std::string focused() const;
    // Whether the keys move the board's cursor now (a board in play, no popup over it).
    [[nodiscard]] bool onBoard() const;

    // One thing the focus can rest on.
    struct Target {
        Handle<UIButton> button;
        Handle<MapLevel> level;
        Vec2 at;    // where a tap lands, on the screen
        Vec2 size;  // its size on the screen
    };
    // What the focus moves through now, in reading order: the buttons the player can reach (on top
    // where they are), then the map's open levels on the screen.
    [[nodiscard]] std::vector<Target> targets() const;

private:
    void moveCursor(int dc, int dr);
    void pick();
    void swapTowards(int dc, int dr);
    void moveFocus(int step);
    // On the map the arrows walk its open levels; false when no level can take the focus.
    bool moveAlongMap(int step);
    void press();
    // Return during the win sequence skips it; false when none runs.
    bool skipWinSequence();
    void draw();
    [[nodiscard]] std::optional<Target> focusedTarget() const;
    [[nodiscard]] std::optional<Vec2> squarePoint(Cell cell) const;

    World& world_;
    UIPointer pointer_;
    Cell cursor_;
    bool cursorPlaced_ = false;
    const void* board_ = nullptr;  // the board the cursor was placed on
    Handle<UIButton> focusButton_;
    Handle<MapLevel> focusLevel_;
    bool used_ = false;  // the keyboard was used: the cursor and the focus are drawn
    Handle<GameObject> cursorMark_;
    Handle<GameObject> focusMark_;
};

}  // namespace orv
