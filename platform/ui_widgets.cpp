/*
 * Turns typed characters and clicks into widget values and shows them on a child label. Clicks
 * arrive through a button that awake adds when the object has none; changes pass through one
 * setter that ignores an unchanged value before it tells listeners. The label is rewritten in
 * lateUpdate, so it shows what the frame's updates left behind.
 */
#include "platform/ui_widgets.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/world.h"

namespace orv {

namespace {

UIText* label(const Component& c) {
    GameObject* text = c.gameObject().find("Text");
    return text ? text->getComponent<UIText>() : nullptr;
}

// Removes the last UTF-8 character.
void popCharacter(std::string& s) {
    // UTF-8 characters may span bytes: for C3 A9 the loop drops A9, a continuation byte, then C3,
    // and stops.
    while (!s.empty()) {
        const auto byte = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((byte & 0xC0) != 0x80) break;  // not a continuation byte: a whole character is gone
    }
}

}  // namespace

void UIInputField::awake() {
    if (!getComponent<UIButton>()) gameObject().addComponent<UIButton>();
    getComponent<UIButton>()->onClick.push_back([this] {
        if (interactable) focus();
    });
}

void UIInputField::setText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    // Iterating over a copy lets a listener add or remove handlers during the calls.
    auto listeners = onValueChanged;
    for (auto& f : listeners) f(text_);
}

void UIInputField::focus() {
    if (focused_) return;
    for (UIInputField* other : World::current().findObjectsOfType<UIInputField>())
        if (other != this && other->focused_) other->endEdit();
    focused_ = true;
}

void UIInputField::endEdit() {
    if (!focused_) return;
    // Cleared before the calls, so a listener that ends editing again returns at once.
    focused_ = false;
    auto listeners = onEndEdit;
    for (auto& f : listeners) f(text_);
}

void UIInputField::update() {
    if (!focused_) return;
    const std::string& typed = Input::current().inputString();
    if (typed.empty()) return;
    // The frame's input is applied to a copy, so listeners hear of one change, not one per
    // character.
    std::string edited = text_;
    bool ended = false;
    for (char c : typed) {
        if (c == '\b') {
            popCharacter(edited);
        } else if (c == '\n' || c == '\r') {
            ended = true;
            // Characters typed after the return in the same frame are dropped.
            break;
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            // The unsigned comparison keeps UTF-8 bytes above 0x7F, which are negative where char
            // is signed.
            edited += c;
        }
    }
    setText(std::move(edited));
    if (ended) endEdit();
}

void UIInputField::lateUpdate() {
    UIText* t = label(*this);
    if (!t) return;
    if (text_.empty() && !focused_) {
        t->text = placeholder;
        t->color.a = 0.5f;
    } else {
        t->text = focused_ ? text_ + "|" : text_;
        t->color.a = 1;
    }
}

// A hidden field lets go of the keyboard without telling anyone: its listeners may be going too.
void UIInputField::onDisable() { focused_ = false; }

void UIDropdown::awake() {
    if (!getComponent<UIButton>()) gameObject().addComponent<UIButton>();
    // A click moves to the next option, round the list.
    getComponent<UIButton>()->onClick.push_back([this] {
        if (!options.empty()) setValue((value_ + 1) % static_cast<int>(options.size()));
    });
}

void UIDropdown::setValue(int index) {
    // Without options the index is 0, which also avoids a clamp with its upper bound below its
    // lower one.
    index = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (index == value_) return;
    value_ = index;
    auto listeners = onValueChanged;
    for (auto& f : listeners) f(value_);
}

std::string UIDropdown::selectedText() const {
    // The options are public and may shrink after a choice, so the index is checked on each read.
    if (value_ < 0 || value_ >= static_cast<int>(options.size())) return {};
    return options[static_cast<std::size_t>(value_)];
}

void UIDropdown::lateUpdate() {
    if (UIText* t = label(*this)) t->text = selectedText() + "  v";
}

}  // namespace orv
