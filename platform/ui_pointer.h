// The pointer as the player uses it: presses, moves and releases go into the world's Input, and
// the UI gets them first. "Pointer over UI" is set from the topmost UI element under the pointer,
// and a button is clicked when the press and the release both land on it. The SDL window feeds
// it from the mouse; headless runs and tests can feed it the same way.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/render.h"

namespace orv {

class World;

// A UI element that catches the pointer: an active UIRect whose object has a button or an image
// marked as a raycast target. `button` is set when the element is a button.
struct UIElement {
    UIRect* rect = nullptr;
    UIButton* button = nullptr;
};

// Every UI element of the world (UIRect on an active object), in drawing order: by `order`, and
// in hierarchy order among equals. Shared by the renderer and the hit test.
[[nodiscard]] std::vector<UIRect*> uiRectsInDrawingOrder(World& world);

// The topmost element at `screen` that catches the pointer, if any.
[[nodiscard]] UIElement uiElementAt(World& world, Vec2 screen);

class UIPointer {
public:
    explicit UIPointer(World& world) : world_(world) {}

    void down(Vec2 screen);
    void move(Vec2 screen);
    void up(Vec2 screen);
    // A full tap at one point, as a test or the bot would make it.
    void tap(Vec2 screen) {
        down(screen);
        up(screen);
    }

private:
    World& world_;
    Handle<UIButton> pressed_;
    bool held_ = false;
};

}  // namespace orv
