// The labels that show numbers during play and in the popups: score, best score, moves or time
// left, the one-star score, the level number, gems, lives, the continue offer's price and
// extra amount and the level's line for its start popup. One component decides what to show from
// the label object's name and refreshes every 0.5 s; on the label named "Limit" it also runs the
// one-second clock of timed levels.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"

namespace orv {

class Counter_ : public Component {
public:
    Handle<UIText> txt;
    float lastTime = 0;
    bool alert = false;

    // Writes what the label's name says it shows.
    void UpdateText();

    inline static constexpr Color alertColor{1.0f, 0.518f, 0.871f, 1};
    // How much of its normal size the clock of a timed level takes, and its font size.
    inline static constexpr float timeScale = 0.68f;
    inline static constexpr int timeFontSize = 80;

protected:
    void awake() override;
    void onEnable() override;

private:
    Routine refreshEvery();
    Routine clock();
    void limitText(UIText& label);
    Vec3 normalScale_{1, 1, 1};
};

// "02:05" for 125 seconds: whole minutes, then the seconds left over, two digits each.
[[nodiscard]] std::string minutesSecondsText(int seconds);

}  // namespace orv
