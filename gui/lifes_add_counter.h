// The lives counter on the map: it brings lives back over time, one per regeneration period,
// measured against the server date, so that time spent away from the game counts too, and shows
// the time to the next life ("   Full" at the cap).
#pragma once

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render.h"

namespace orv {

class LIFESAddCounter : public Component {
public:
    Handle<UIText> text;
    float TotalTimeForRestLife = 900;
    bool startTimer = false;

    // The time away since the exit date, counted against the missing lives: true when the timer
    // should run on from here, false when every life came back.
    bool CheckPassedTime();
    // Runs the life timer down by `seconds`; a life comes back when it gets to 1 s.
    void TimeCount(float seconds);
    // What the label shows.
    [[nodiscard]] std::string labelText() const;

protected:
    void start() override;
    void onEnable() override;
    void update() override;
};

}  // namespace orv
