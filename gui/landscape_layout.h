// Where the game's screens go on a landscape screen (1280 x 720), laid out as a landscape phone
// game lays them out: in a level the board in the middle, the counters and targets to its left,
// the boost bar down the right; on the map the counters in the corners beside the path; every
// popup whole in the middle. The screens are built for the portrait screen; these placements
// move their parts when the screen lies (see LandscapePlacement).
#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace orv {
class GameObject;
}

namespace orv::landscape {

inline constexpr float kScreenWidth = 1280;
inline constexpr float kScreenHeight = 720;
// The strip along the top kept free for a banner (640 × 100 in the middle of it).
inline constexpr float kTopStrip = 100;
// The medium rectangle's width in the top left corner (300 density-independent pixels).
inline constexpr float kMediumRectangleWidth = 600;
// In a level: the counters' column on the left, the boost bar's on the right, the board between.
inline constexpr float kCountersWidth = 440;
inline constexpr float kBoostColumnWidth = 180;
inline constexpr float kBoardBottomMargin = 20;

// Places `obj` and what is under it on a landscape screen: `from` of the portrait layout (the
// object's own rectangle's centre when not given) lands on `to`, scaled by `scale`.
LandscapePlacement& place(GameObject& obj, Vec2 to, float scale, std::optional<Vec2> from = {});

// The level half's canvas: the top bar and counters, the targets, the pause button, the boost bar.
void layOutLevel(GameObject& canvas);
// The map's canvas: the lives, the balance and the settings button.
void layOutMap(GameObject& canvas);
// A screen of its own (the start screen and what opens over it): the portrait layout under its
// banner strip, scaled whole into the landscape screen under the banner's strip.
void layOutScreen(GameObject& canvas);
// The start screen on a landscape screen: the title, the tagline and the pieces on the left, the
// buttons on the right; the camera showing the pieces moves with them (`camera`, when given).
// The panels that open over it are placed by layOutScreen.
void layOutStartScreen(GameObject& canvas, GameObject* camera);
// The wallet screen: the balance and the coin choice on the left, the withdraw panel on the right.
void layOutWallet(GameObject& screen);
// The splash: the title over the loading bar, in the middle.
void layOutSplash(GameObject& canvas);

// Puts the camera it is on at `at` with half height `size` while the screen lies, and back where
// it was built while it stands, so that world-space decoration follows the UI placed round it.
class LandscapeCamera final : public Component {
public:
    Vec3 at{};
    float size = 5;

protected:
    void start() override;
    void lateUpdate() override;

private:
    Vec3 uprightAt_{};
    float uprightSize_ = 5;
    bool lying_ = false;
};

// The popups' canvas: each popup scaled to fit the screen's height, the words and notices with it.
void layOutPopups(GameObject& canvas);

}  // namespace orv::landscape
