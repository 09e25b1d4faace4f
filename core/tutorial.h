// The least of the tutorial the level flow needs: when the board is shown and the level names no
// tutorial, play starts at once; a level that names one starts play at the player's first touch.
// Lives on the level controller's object and follows its events while enabled.
#pragma once

#include "play/game_state_events.h"
#include "platform/object.h"

namespace orv {

class TutorialManager : public Component {
protected:
    void onEnable() override;
    void onDisable() override;

private:
    void onWaitForTutorial();
    void onStartPlay();

    EventSubscription waitForTutorial_;
    EventSubscription startPlay_;
};

}  // namespace orv
