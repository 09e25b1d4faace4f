// What a backend draws. Game code puts these components on its objects; the SDL backend draws
// them, the headless backend can render them into a PNG. Sprites are named by id ("item/0",
// "ui/panel"); the backend draws each from the picture sheets under assets/pictures/.
// World-space sprites are drawn through the main camera by sorting order; UI elements (with a
// RectTransform-like `UIRect`) are drawn on top in the logical screen: 720 x 1280 when it stands
// upright (portrait), 1280 x 720 when it lies (landscape). UI elements are laid out for the
// portrait screen; on a landscape one `LandscapePlacement` says where each group of them goes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace orv {

class SpriteRenderer final : public Component {
public:
    std::string sprite;  // sprite id
    Color color = Color::white();
    int sortingOrder = 0;
    Vec2 size{1, 1};  // world units at scale 1
    bool visible = true;
};

// Keeps the world sprites and texts of its object and of everything under it inside a
// rectangle of the object's own space (before its position and scale): a board's pieces and
// effects stay inside the board's frame, and what enters or leaves it is cut at its edge.
class WorldClip final : public Component {
public:
    Vec2 center{};
    Vec2 size{};
};

// A world-space text (score popups, combo words).
class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::white();
    float fontSize = 0.5f;  // world units
    int sortingOrder = 100;
};

// The portrait screen that UI elements are laid out in, in logical pixels.
inline constexpr float kPortraitWidth = 720;
inline constexpr float kPortraitHeight = 1280;

// Where a UI element is on the screen, in logical pixels, and how much it is scaled from its
// layout (its texts scale with it).
struct ScreenRect {
    Vec2 center{};
    Vec2 size{};
    float scale = 1;
    [[nodiscard]] bool contains(Vec2 screen) const {
        return screen.x >= center.x - size.x / 2 && screen.x <= center.x + size.x / 2 &&
               screen.y >= center.y - size.y / 2 && screen.y <= center.y + size.y / 2;
    }
};

// Placement of a UI element in pixels of the portrait screen: the element's object position is
// ignored; `center` and `size`, origin at the bottom left. On a portrait screen that is where it
// is drawn; `onScreen()` says where it is drawn on any screen.
class UIRect final : public Component {
public:
    Vec2 center{360, 640};
    Vec2 size{100, 40};
    int order = 0;  // drawing order among UI elements
    [[nodiscard]] ScreenRect onScreen() const;
    // Whether a screen point is over the element where it is drawn.
    [[nodiscard]] bool contains(Vec2 screen) const { return onScreen().contains(screen); }
};

// Where the UI elements under its object (its own included) go on a landscape screen: each is
// moved so that `from` of the portrait layout lands on `to` of the screen and scaled by `scale`
// about it. `ownRect` gives the object's own element a rectangle of its own (a bar that turns
// from a row into a column, a backdrop that spans the screen). The nearest placement above an
// element is the one that counts. An element under none stands in the middle of the screen,
// the portrait layout scaled to the screen's height; one as large as the portrait screen (a
// backdrop, a screen-wide cover) spans the whole screen under any placement but `ownRect`.
class LandscapePlacement final : public Component {
public:
    Vec2 from{360, 640};
    Vec2 to{640, 360};
    float scale = 1;
    struct Rect {
        Vec2 center, size;
    };
    std::optional<Rect> ownRect;
};

class UIImage final : public Component {
public:
    std::string sprite;
    Color color = Color::white();
    float fillAmount = 1;  // 0..1, filled from the left
    bool raycastTarget = false;
};

class UIText final : public Component {
public:
    std::string text;
    Color color = Color::white();
    int fontSize = 32;
    enum class Align { Left, Center, Right } align = Align::Center;
};

// A clickable UI element; the backend's pointer press over its UIRect calls `click()`.
class UIButton : public Component {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    void click() {
        if (!interactable || !isActiveAndEnabled()) return;
        auto listeners = onClick;  // a listener may change the list
        for (auto& f : listeners) f();
    }
};

}  // namespace orv
