// One boost button: of the boost bar under the board, or of the start popup. The level controller
// keeps the armed in-game button (`LevelManager::ActivatedBoost`) and shows the bar's buttons that
// fit the level's limit; the taps, the locks and the shop belong to the boost rules built on top.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"
#include "play/boost_type.h"

namespace orv {

class BoostIcon : public Component {
public:
    BoostType type = BoostType::None;
    bool checkOn = false;           // chosen for the next level start / marked while the drag block is set
    Handle<GameObject> lockObject;  // shown while another boost is armed
    Handle<GameObject> check;       // the check mark
    Handle<GameObject> plus;        // shown when none is owned
    Handle<GameObject> countLabel;  // shows the owned count
};

}  // namespace orv
