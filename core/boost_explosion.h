// The explosions of the Bomb and ExplodeArea boosts. A touch on a piece with one of them armed
// (`UseBoostOnPiece`, called by the swap input) makes the explosion object on the piece; its
// `BoostAnimation` shows the effect and, when it has played, destroys the piece or the 3 x 3 block
// around it, turning squares into jelly on levels whose target spreads jelly.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "play/boost_type.h"

namespace orv {

class Item;
class Square;

class BoostAnimation : public Component {
public:
    static constexpr float kPlaySeconds = 0.6f;
    static constexpr float kEffectSeconds = 1.0f;
    static constexpr float kFindMatchDelay = 0.2f;

    BoostType boostType = BoostType::Bomb;
    Handle<Square> square;  // the touched square

    // The firework (and for the area explosion the circle) at the explosion's position.
    void ShowEffect();
    // What the explosion destroys, once it has played.
    void OnFinished(BoostType type);

protected:
    void start() override;

private:
    Routine play();
};

// The armed Bomb (or with `areaExplosion` ExplodeArea) boost used on a touched piece: the sound,
// the drag block, the explosion object on the piece, and the boost spent.
void UseBoostOnPiece(Item& piece, bool areaExplosion);

}  // namespace orv
