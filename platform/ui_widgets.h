// The text-editing widgets of the UI: an input field the player types into and a dropdown of text
// options. Both show themselves through a UIText child named "Text" (the field: its text or its
// dimmed placeholder, with a caret while it has focus; the dropdown: the selected option) and take
// clicks through a UIButton on their own object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"

namespace orv {

class UIInputField : public Component {
public:
    std::string placeholder;
    bool interactable = true;
    // Called with the new text after each change, and when editing ends (return, or another field
    // taking the focus; a field that is hidden just drops it).
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    [[nodiscard]] const std::string& text() const { return text_; }
    // Replaces the text; listeners hear of it when it changed.
    void setText(std::string value);
    [[nodiscard]] bool focused() const { return focused_; }
    // Gives the field the keyboard; any other focused field ends its editing.
    void focus();
    void endEdit();

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    std::string text_;
    bool focused_ = false;
};

class UIDropdown : public Component {
public:
    std::vector<std::string> options;
    std::vector<std::function<void(int)>> onValueChanged;

    [[nodiscard]] int value() const { return value_; }
    // Selects an option; listeners hear of it when the choice changed. Out-of-range values are kept
    // within the options.
    void setValue(int index);
    // The selected option's text; empty when there are no options.
    [[nodiscard]] std::string selectedText() const;

protected:
    void awake() override;
    void lateUpdate() override;

private:
    int value_ = 0;
};

}  // namespace orv
