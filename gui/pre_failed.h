// The continue offer shown when the limit ran out or a time bomb went off. Its banner animation
// "bannerFailed" stops half-way (the WaitForGiveUp event) while the player decides; continuing
// adds moves or seconds and time to every bomb, giving up lets the expired bombs go off and
// ends the level. Either way the banner plays to its end before the new state is set.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/handle.h"
#include "platform/object.h"

namespace orv {

class PreFailed : public Component {
public:
    std::string spriteTime = "ui/failed/time";
    // 0: the out-of-moves (or time) panel; 1: the time-bomb panel.
    std::array<Handle<GameObject>, 2> objects;
    // Set once the player continued or gave up, cleared when the offer is put up again: a banner
    // whose choice was made before it reached its waiting point does not stop there.
    bool answered = false;

    void SetFailed();
    void SetBombFailed();
    void Continue();
    void Close();

    inline static constexpr const char* bannerClip = "bannerFailed";

private:
    // The panel's "Title" and "Offer" texts: what happened and what a continue gives.
    static void setWords(GameObject& panel, const std::string& title, const std::string& offer);
    // Plays the banner on to its end and runs `after` when it gets there.
    void resumeAnimation(std::function<void()> after);
};

}  // namespace orv
