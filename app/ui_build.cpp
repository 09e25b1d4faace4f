/*
 * Creates objects together with their UI components and returns references, so callers can adjust
 * the result or add children. The labelled button combines the other helpers: an element with a
 * picture and a click handler, plus a child element for its caption.
 */
#include "app/ui_build.h"

namespace orv::ui {

GameObject& element(GameObject* parent, std::string name, Vec2 center, Vec2 size, int order) {
    GameObject& obj = GameObject::create(std::move(name), parent);
    auto& rect = obj.addComponent<UIRect>();
    rect.center = center;
    rect.size = size;
    rect.order = order;
    return obj;
}

UIImage& image(GameObject& obj, std::string sprite, Color colour) {
    auto& img = obj.addComponent<UIImage>();
    img.sprite = std::move(sprite);
    img.color = colour;
    return img;
}

UIText& text(GameObject& obj, std::string text, int fontSize, Color colour) {
    auto& t = obj.addComponent<UIText>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = colour;
    return t;
}

UIButton& button(GameObject& obj, std::function<void()> onClick) {
    auto& b = obj.addComponent<UIButton>();
    // Appended to a list, so further handlers can be added to the same button.
    b.onClick.push_back(std::move(onClick));
    return b;
}

GameObject& labelledButton(GameObject* parent, std::string name, std::string label, Vec2 center, Vec2 size,
                           Color colour, std::function<void()> onClick, int order) {
    GameObject& obj = element(parent, std::move(name), center, size, order);
    image(obj, "ui/button", colour);
    button(obj, std::move(onClick));
    // Centres are screen positions, so the child repeats its parent's centre, 3 pixels higher, and
    // takes the next order up.
    GameObject& caption = element(&obj, "Text", center + Vec2{0, 3}, size, order + 1);
    // The font follows the button's height, rounded down: 110 gives 49.
    text(caption, std::move(label), static_cast<int>(size.y * 0.45f));
    return obj;
}

}  // namespace orv::ui
