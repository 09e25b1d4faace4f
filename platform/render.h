// What a backend draws. Game code puts these components on its objects; the SDL backend draws
// them, the headless backend can render them into a PNG. Sprites are named by id ("item/0",
// "ui/panel"); the backend draws each from the picture sheets under assets/pictures/.
// World-space sprites are drawn through the main camera by sorting order; UI elements (with a
// RectTransform-like `UIRect`) are drawn on top in the logical 720 x 1280 screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace orv {

class SpriteRenderer final : public Component {
public:
    std::string sprite;      // sprite id
    Color color = Color::white();
    int sortingOrder = 0;
    Vec2 size{1, 1};         // world units at scale 1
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
    float fontSize = 0.5f;   // world units
    int sortingOrder = 100;
};

// Placement of a UI element in screen pixels of the logical screen: the element's object
// position is ignored; `rect` is centre and size, origin at the bottom left.
class UIRect final : public Component {
public:
    Vec2 center{360, 640};
    Vec2 size{100, 40};
    int order = 0;  // drawing order among UI elements
    [[nodiscard]] bool contains(Vec2 screen) const {
        return screen.x >= center.x - size.x / 2 && screen.x <= center.x + size.x / 2 &&
               screen.y >= center.y - size.y / 2 && screen.y <= center.y + size.y / 2;
    }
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
