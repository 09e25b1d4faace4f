/*
 * Turns pointer events into UI hits, input state and button clicks. A press or release is tested
 * against the rects from the last drawn back to the first, and Input learns whether the pointer is
 * over UI before it takes the event. The press keeps its button in a handle for the release to
 * compare with.
 */
#include "platform/ui_pointer.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/world.h"

namespace orv {

std::vector<UIRect*> uiRectsInDrawingOrder(World& world) {
    std::vector<UIRect*> rects;
    for (UIRect* r : world.findObjectsOfType<UIRect>())
        if (r->isActiveAndEnabled()) rects.push_back(r);
    std::stable_sort(rects.begin(), rects.end(), [](const UIRect* a, const UIRect* b) { return a->order < b->order; });
    return rects;
}

UIElement uiElementAt(World& world, Vec2 screen) {
    std::vector<UIRect*> rects = uiRectsInDrawingOrder(world);
    for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
        UIRect* rect = *it;
        if (!rect->contains(screen)) continue;
        auto* button = rect->getComponent<UIButton>();
        // A disabled button does not catch, but an image on the same object still may; the result
        // then has a rect and no button.
        if (button && !button->enabled()) button = nullptr;
        auto* image = rect->getComponent<UIImage>();
        bool catches = button || (image && image->enabled() && image->raycastTarget);
        if (catches) return {rect, button};
    }
    return {};
}

void UIPointer::down(Vec2 screen) {
    UIElement hit = uiElementAt(world_, screen);
    world_.input().setPointerOverUI(hit.rect != nullptr);
    pressed_ = hit.button;
    held_ = true;
    world_.input().pointerDown(screen);
}

void UIPointer::move(Vec2 screen) {
    // A held pointer stays "over UI" if it was pressed there, as a drag that starts on a button does.
    if (!held_) world_.input().setPointerOverUI(uiElementAt(world_, screen).rect != nullptr);
    world_.input().pointerMove(screen);
}

void UIPointer::up(Vec2 screen) {
    UIElement hit = uiElementAt(world_, screen);
    world_.input().setPointerOverUI(hit.rect != nullptr);
    world_.input().pointerUp(screen);
    held_ = false;
    UIButton* pressed = pressed_.get();
    // Cleared before the click, so a click handler that feeds new pointer events starts with no
    // press left over.
    pressed_.reset();
    if (pressed && hit.button == pressed) pressed->click();
}

}  // namespace orv
