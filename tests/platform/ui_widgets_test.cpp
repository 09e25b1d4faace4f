// The input field and the dropdown: typed text with backspace and return, focus moving between
// fields, and a dropdown that steps through its options and tells of a change once.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui_widgets.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Builds a field the way a scene would: the child named "Text" exists before the input field
// component is added, and it is where the shown text or placeholder can be read. The create calls
// take no world, so every test makes its TestWorld first.
UIInputField& field(const char* name) {
    GameObject& obj = GameObject::create(name);
    GameObject::create("Text", &obj).addComponent<UIText>();
    return obj.addComponent<UIInputField>();
}

// Each case starts with a fresh world and an empty field. Characters apply in order: in "12\b3"
// the backspace removes the 2 and the 3 follows the 1, giving "13". Backspace on an empty field
// does nothing.
TEST(InputField, TypedTextWithBackspaceAndReturn) {
    struct Case {
        const char* typed;
        const char* text;
        bool stillFocused;
    };
    const Case cases[] = {
        {"0.5", "0.5", true},
        {"12\b3", "13", true},
        {"\b\b", "", true},
        {"\xE2\x82\xAC"
         "1\b\b",
         "", true},            // backspace removes a whole UTF-8 character
        {"7\n8", "7", false},  // return ends editing; the rest is not typed
        {"a\tb", "ab", true},  // control characters are dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        testing::TestWorld tw;
        UIInputField& f = field("Amount");
        std::vector<std::string> ended;
        f.onEndEdit.push_back([&](const std::string& t) { ended.push_back(t); });
        tw.frame();
        // Focus comes from clicking the button component found beside the input field, so this
        // also covers the way a player gets into it.
        f.getComponent<UIButton>()->click();
        tw.world.input().typeText(c.typed);
        tw.frame();
        EXPECT_EQ(f.text(), c.text);
        EXPECT_EQ(f.focused(), c.stillFocused);
        // The end-of-edit callback mirrors the focus: one call when return closed the field, none
        // while it is still being edited.
        EXPECT_EQ(ended.size(), c.stillFocused ? 0u : 1u);
    }
}

// Focusing B takes the focus from A, so the "2" typed afterwards reaches B alone and A's change
// list keeps its single entry.
TEST(InputField, OnlyTheFocusedFieldTakesTheKeysAndShowsItsPlaceholderWhenEmpty) {
    testing::TestWorld tw;
    UIInputField& a = field("A");
    UIInputField& b = field("B");
    a.placeholder = "amount";
    std::vector<std::string> changes;
    a.onValueChanged.push_back([&](const std::string& t) { changes.push_back(t); });
    tw.frame();
    EXPECT_EQ(a.gameObject().find("Text")->getComponent<UIText>()->text, "amount");
    a.focus();
    tw.world.input().typeText("1");
    tw.frame();
    b.focus();
    EXPECT_FALSE(a.focused()) << "one field has the keyboard at a time";
    tw.world.input().typeText("2");
    tw.frame();
    EXPECT_EQ(a.text(), "1");
    EXPECT_EQ(b.text(), "2");
    EXPECT_EQ(changes, (std::vector<std::string>{"1"}));
    a.setText("1");
    EXPECT_EQ(changes.size(), 1u) << "no change, no call";
    b.interactable = false;
    // B still has the focus from earlier, so editing is ended first; otherwise the last check
    // could not tell whether the click had focused it.
    b.endEdit();
    b.getComponent<UIButton>()->click();
    EXPECT_FALSE(b.focused());
}

// Starting at index 0, the first click steps to 1 and the second wraps to 0. Setting 9 is clamped
// to the last option, 1, and setting 1 again changes nothing, so the calls are 1, 0, 1.
TEST(Dropdown, StepsThroughItsOptionsAndTellsOfChanges) {
    testing::TestWorld tw;
    GameObject& obj = GameObject::create("Dropdown");
    auto& text = GameObject::create("Text", &obj).addComponent<UIText>();
    auto& d = obj.addComponent<UIDropdown>();
    d.options = {"SATS", "BTC"};
    std::vector<int> changes;
    d.onValueChanged.push_back([&](int v) { changes.push_back(v); });
    tw.frame();
    EXPECT_EQ(d.selectedText(), "SATS");
    EXPECT_NE(text.text.find("SATS"), std::string::npos);
    d.getComponent<UIButton>()->click();
    d.getComponent<UIButton>()->click();
    d.setValue(9);
    d.setValue(1);
    EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
    // With no options left, the selected text is empty instead of an out-of-range read.
    d.options.clear();
    EXPECT_EQ(d.selectedText(), "");
}

}  // namespace
}  // namespace orv
