// Plain popups for the game scene while the menus' own popups are not built: the start popup
// (level number and Play), the pre-play banner that starts play, and the complete and failed
// popups that lead back to the map. Each is a hidden object under "CanvasGlobal", named as the
// level controller and the map look them up.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render.h"

namespace orv {

class MenuReference;

// Fills MenuReference's MenuPlay, PrePlay, MenuComplete and MenuFailed with plain popups.
void buildStandInPopups(GameObject& canvasGlobal, MenuReference& menus);

// Writes the level the popup is about into its title when shown.
class LevelTitle : public Component {
public:
    Handle<UIText> label;
    std::string format = "Level {}";

protected:
    void onEnable() override;
};

// The pre-play banner: shown for `seconds`, then hidden, and play starts.
class PrePlayBanner : public Component {
public:
    float seconds = 1.2f;

protected:
    void onEnable() override { shownFor_ = 0; }
    void update() override;

private:
    float shownFor_ = 0;
};

}  // namespace orv
