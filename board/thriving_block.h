// Chocolate that grows by one square per turn, at the controller's turn end. A chocolate layer
// (ThrivingBlock) grows on its own while the board has no chocolate dispenser; once a dispenser
// (ChocoSpreadBlock) is on the board, only dispensers make chocolate grow, one drawn dispenser per
// turn. Nothing grows at the end of a turn in which chocolate or a dispenser left the board.
#pragma once

#include <functional>
#include <string>

#include "platform/handle.h"
#include "platform/object.h"

namespace orv {

class Item;
class Square;

class ThrivingBlock : public Component {
public:
    int actedMove = -1;

    // One turn has ended: grow onto the first neighbour holding a plain piece.
    void OnTurnEnd();
    // What chocolate may eat when it grows on its own: plain pieces.
    [[nodiscard]] static bool MayEat(const Item& item);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::function<void()> unsubscribe_;
};

class ChocoSpreadBlock : public Component {
public:
    std::string key;  // "1", "2", …: the dispenser's place in the controller's registry
    int actedMove = -1;
    Handle<Square> origin;

    void OnTurnEnd();
    // What a dispenser's chocolate may eat: any piece but ingredients, spirals and time bombs.
    [[nodiscard]] static bool MayEat(const Item& item);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    [[nodiscard]] Square* chooseOrigin();
    std::function<void()> unsubscribe_;
};

}  // namespace orv
