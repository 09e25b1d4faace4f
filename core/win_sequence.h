// The win sequence after a decided win: the remaining moves fly onto the board as trails that turn
// pieces into striped ones, every special piece left is set off, the pre-complete banner shows,
// then the result is stored and the level is won. A tap skips the animation and credits the
// remaining moves as score. The sequence itself is `LevelManager::PreWinAnimationsCor`; here are
// its trail and the writes of the result.
#pragma once

#include <functional>
#include <string>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace orv {

class Item;

// The date text the day counters are kept under: "TODAY_DATE", or a fixed text while unset.
[[nodiscard]] std::string PlayDateText();
inline constexpr const char* kNoDateText = "TODAY_DATE_NOT_FOUND";

// Stores a won level's result: best stars and score, the unlocked level (saved at once), then the
// player's points, the last points change and the win counters of the day (saved later).
void StoreWinResults(int level, int score, int stars);

// The remaining moves the win sequence converts, and the score a skip credits for them.
inline constexpr int kMaxWinTrails = 5;
[[nodiscard]] int SkipWinScore(int movesLeft, int colorLimit);

// A trail flying from the move counter to a piece in 0.5 s, bent sideways at its middle. When it
// arrives it calls `onArrive` (if its owner still lives) and removes itself.
class WinTrail : public Component {
public:
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kMaxBend = 2.5f;

    Handle<Item> target;
    Handle<Component> owner;  // the arrival is dropped once the owner is gone
    std::function<void(Item* piece)> onArrive;

    // Starts the flight from where the trail is now.
    void Launch(Handle<Item> piece, float bend);

protected:
    void update() override;

private:
    Vec3 from_{};
    Vec3 to_{};
    float bend_ = 0;
    float elapsed_ = 0;
    bool flying_ = false;
};

}  // namespace orv
