// The score bar of a level: its fill shows the score against the three-star score, and a star
// mark along it lights up (with the star sound) when the score reaches that star's threshold.
#pragma once

#include <array>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render.h"
#include "play/game_state_events.h"

namespace orv {

class ProgressBarScript : public Component {
public:
    ProgressBarScript();
    ~ProgressBarScript() override;
    static thread_local ProgressBarScript* Instance;
    static thread_local std::array<bool, 3> starsAwarded;

    Handle<UIImage> slider;
    float maxWidth = 1;  // the fill amount of a full bar
    std::array<Handle<GameObject>, 3> stars;

    // Empties the bar and places the star marks along it by their thresholds.
    void InitBar();
    void CheckStars();
    [[nodiscard]] bool IsFull() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    EventSubscription levelLoaded_;
};

}  // namespace orv
