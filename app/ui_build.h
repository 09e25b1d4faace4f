// Small helpers for building UI objects in the scene builders: an element is an object with a
// UIRect, and optionally an image, a text and a button.
#pragma once

#include <functional>
#include <string>

#include "platform/object.h"
#include "platform/render.h"

namespace orv::ui {

// An element centred at `center` (logical screen pixels, origin at the bottom left).
GameObject& element(GameObject* parent, std::string name, Vec2 center, Vec2 size, int order = 0);
UIImage& image(GameObject& obj, std::string sprite, Color colour = Color::white());
UIText& text(GameObject& obj, std::string text, int fontSize, Color colour = Color::white());
UIButton& button(GameObject& obj, std::function<void()> onClick);

// A labelled button: picture "ui/button" in `colour` with a text child.
GameObject& labelledButton(GameObject* parent, std::string name, std::string label, Vec2 center, Vec2 size,
                           Color colour, std::function<void()> onClick, int order = 10);

}  // namespace orv::ui
