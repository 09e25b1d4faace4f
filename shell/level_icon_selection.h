// The coin icon the player picks: five images, exactly the chosen one shown, the choice kept under
// "icon" (0 to 4) and its coin symbol under "symbol". A stored value outside 0 to 4 changes nothing.
#pragma once

#include <array>

#include "platform/handle.h"
#include "platform/object.h"

namespace orv {

class LevelIconSelectionScript : public Component {
public:
    Handle<GameObject> level1IconImage, level2IconImage, level3IconImage, level4IconImage, level5IconImage;

    void icon1selected() { select(0); }
    void icon2selected() { select(1); }
    void icon3selected() { select(2); }
    void icon4selected() { select(3); }
    void icon5selected() { select(4); }

protected:
    void start() override;

private:
    void select(int icon);
    void showOnly(int icon);
};

// Part of the same family of the map's components; no behaviour.
class LevelRestriction : public Component {};
class LImitationForGame : public Component {};

}  // namespace orv
