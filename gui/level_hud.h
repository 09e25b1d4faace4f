// What the player sees of a level around the board: the targets (on the start popup and in the
// in-level counters: picture, count still to collect, a tick once reached) and the boost buttons
// (the start popup's pre-game boosts and the in-game boost bar under the board), each button
// tapping through the boost rules. The scene builders and the start popup build them; collected
// pieces fly to the in-level slot of their target.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "play/boost_icon.h"

namespace orv {

class TargetCounter;

// A child of `parent` placed on the screen: `center` and `size` in logical pixels, drawn at `order`.
GameObject& uiElement(GameObject& parent, const std::string& name, Vec2 center, Vec2 size, int order);

// One display slot: shows the target counter at `index` of the level being played, or nothing
// when the level has fewer targets.
class TargetGUI : public Component {
public:
    int index = 0;
    // The in-level slots are where collected pieces fly; the start popup's only show.
    bool flightEnd = false;
    Handle<UIImage> picture;
    Handle<UIText> countText;
    Handle<GameObject> tick;
    // The slots of a row stand centred on `rowCenterX`, `step` apart, however many the level shows.
    float rowCenterX = 360;
    float step = 0;

    // The world point under the in-level slot that shows `counter`, when one shows it.
    [[nodiscard]] static std::optional<Vec2> GetTargetGUIPosition(const TargetCounter& counter);

    // The picture a target is shown with: its first counted picture, the star for a score target.
    [[nodiscard]] static std::string pictureOf(const TargetCounter& counter);

protected:
    // After the frame's flights have landed, so that the count shown is the frame's own.
    void lateUpdate() override;

private:
    void show(TargetCounter* counter);
    void placeFor(int shown);
};

// Keeps the count labels, plus signs and check marks of its buttons up to date with the owned
// counts and the armed boost.
class BoostBar : public Component {
public:
    std::vector<Handle<BoostIcon>> buttons;

protected:
    void update() override;
};

// Keeps its world object under the screen point of a UI element as the camera moves and zooms:
// the win trails start from the moves label this way.
class ScreenAnchor : public Component {
public:
    Handle<UIRect> rect;

protected:
    void lateUpdate() override;
};

// Hides its object `seconds` after each time it is shown (the complete word).
class ShownFor : public Component {
public:
    float seconds = 1.2f;

protected:
    void onEnable() override;

private:
    Routine hideLater();
};

namespace popups {

inline constexpr int kTargetSlots = 3;
// In-game boosts on the bar, in bar order; ExtraMoves and ExtraTime share a place, as only the one
// that fits the level's limit is shown.
inline constexpr BoostType kInGameBoosts[] = {BoostType::ExtraMoves, BoostType::ExtraTime, BoostType::Bomb,
                                              BoostType::FreeMove, BoostType::ExplodeArea};

// "Targets" under `parent`: kTargetSlots slots "Target1"… centred on `center`, each with "Picture",
// "Count" and "Tick".
GameObject& buildTargets(GameObject& parent, Vec2 center, float slotSize, int order, bool flightEnd);

// A boost button: its picture, "Check", "Plus", "Lock" and "Count"; a tap goes to the boost rules.
BoostIcon& boostButton(GameObject& parent, const std::string& name, BoostType type, Vec2 center, float size, int order);

// The boost bar under the board, "BoostBar", with one button per kInGameBoosts entry.
BoostBar& buildBoostBar(GameObject& parent);

}  // namespace popups
}  // namespace orv
