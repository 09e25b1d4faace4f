// The guided tutorial of a level that teaches something. When the board is shown (the Tutorial
// state) on the level's first play, each of the level's steps in turn shows a hand drawing its swap
// on the designer's pieces, dims the rest of the board and says in a panel what the move does.
// While a step holds only the hand's two pieces can be touched and only its swap is taken; the
// first touch starts play, the swap ends the step, and once the board is still the next step
// follows. A level without steps, or one played before (its key is stored once the first step's
// move is made), starts play at once. Lives on the level controller's object.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/tutorial_steps.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "play/game_state_events.h"

namespace orv {

class FieldBoard;
class GameObject;
class LevelManager;

class TutorialManager : public Component {
public:
    // One full draw of the hand: it comes in on the first square, moves to the second, rests, fades.
    static constexpr float kHandLoopSeconds = 2.0f;

    // The step whose hand is up (or whose move is awaited); null when no step holds.
    [[nodiscard]] const TutorialStep* Holding() const;
    // The squares the step leaves bright, its swap and what the swap makes.
    [[nodiscard]] const std::vector<Vector2Int>& Lit() const { return lit_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void onWaitForTutorial();
    void onStartPlay();
    // Shows step `index` when its pieces are still as the designer placed them; false otherwise.
    bool show(LevelManager& controller, std::size_t index);
    // The step's move was made (or the level left): the hand, the dimming and the panel go.
    void finish(LevelManager& controller);
    void clear();
    void buildOverlay(LevelManager& controller, FieldBoard& board);
    void placeHand(float loopTime);
    // Where the board's middle shows on the screen and how many pixels a world unit is, rounded.
    [[nodiscard]] static std::array<int, 3> boardOnScreen(const FieldBoard& board);
    [[nodiscard]] bool resting(LevelManager& controller) const;

    EventSubscription waitForTutorial_;
    EventSubscription startPlay_;
    EventSubscription mapState_;
    EventSubscription levelLoaded_;

    std::vector<TutorialStep> steps_;
    std::size_t next_ = 0;   // the step to show next
    bool holding_ = false;   // a step's move is awaited
    bool resuming_ = false;  // the next Tutorial state was set here, for step next_
    int level_ = 0;
    int moveAtShow_ = 0;   // the move number when the step was shown
    float handClock_ = 0;  // unscaled seconds into the hand's loop
    std::vector<Vector2Int> lit_;
    Vec3 fromAt_{}, toAt_{};         // world positions of the hand's two squares
    std::array<int, 3> builtFor_{};  // where the board showed when the overlay was laid out
    Handle<GameObject> overlay_;
    Handle<GameObject> hand_;
    Handle<GameObject> panel_;
};

}  // namespace orv
