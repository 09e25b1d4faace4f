// The coin icon choice: the stored choice shown at start, a selection stored with its symbol, and a
// stored value out of range leaving the images as the scene has them.
#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "play/preference_keys.h"
#include "shell/level_icon_selection.h"
#include "support/test_world.h"

namespace orv {
namespace {

// A world with the selection component and its five images. The world is the first member, so it
// exists before the constructor body stores a preference or creates objects.
struct Icons {
    testing::TestWorld tw;
    LevelIconSelectionScript* script = nullptr;
    std::array<GameObject*, 5> images{};

    // `shown`: which images the scene shows before the component starts.
    explicit Icons(std::optional<int> stored, std::array<bool, 5> shown = {true, true, true, true, true}) {
        // Without a value the key is left unset, which is a different case from a stored 0.
        if (stored) pref::Icon.set(*stored);
        GameObject& obj = GameObject::create("Icons");
        // The object stays inactive until all five handles are filled and the images have their
        // starting state, so the component doesn't start with empty fields.
        obj.setActive(false);
        script = &obj.addComponent<LevelIconSelectionScript>();
        // Pointers to the five separate fields let the loop fill them by index, in the same order
        // as the images.
        Handle<GameObject>* fields[] = {&script->level1IconImage, &script->level2IconImage, &script->level3IconImage,
                                        &script->level4IconImage, &script->level5IconImage};
        for (std::size_t i = 0; i < 5; ++i) {
            images[i] = &GameObject::create("Icon" + std::to_string(i + 1), &obj);
            images[i]->setActive(shown[i]);
            *fields[i] = images[i];
        }
        obj.setActive(true);
        tw.frame();
    }
    [[nodiscard]] std::array<bool, 5> shown() const {
        std::array<bool, 5> s{};
        for (std::size_t i = 0; i < 5; ++i) s[i] = images[i]->activeSelf();
        return s;
    }
};

// No stored value counts as icon 0, and 0 to 4 show just that image. With 5, 7 or -1 the images
// stay as they were.
TEST(CoinIcons, TheStoredChoiceIsShownAtStart) {
    struct Case {
        std::optional<int> stored;
        std::array<bool, 5> shown;
    };
    // Two images are on here, which no valid choice produces, so an untouched scene can't be
    // mistaken for a selection.
    const std::array<bool, 5> scene{false, true, false, true, false};
    const Case cases[] = {
        {std::nullopt, {true, false, false, false, false}},
        {2, {false, false, true, false, false}},
        {4, {false, false, false, false, true}},
        {5, scene},
        {7, scene},
        {-1, scene},
    };
    for (const Case& c : cases) {
        // The -99 only labels the case without a stored value in failure messages.
        SCOPED_TRACE(c.stored.value_or(-99));
        Icons icons(c.stored, scene);
        EXPECT_EQ(icons.shown(), c.shown);
    }
}

TEST(CoinIcons, ASelectionStoresTheIconAndItsSymbol) {
    struct Case {
        void (LevelIconSelectionScript::*select)();
        int icon;
        const char* symbol;
    };
    const Case cases[] = {
        {&LevelIconSelectionScript::icon1selected, 0, "BTC"}, {&LevelIconSelectionScript::icon2selected, 1, "BNB"},
        {&LevelIconSelectionScript::icon3selected, 2, "ETH"}, {&LevelIconSelectionScript::icon4selected, 3, "SHIB"},
        {&LevelIconSelectionScript::icon5selected, 4, "SOL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        // Starts from icon 1, so the second case selects what is already chosen and must still
        // store its symbol.
        Icons icons(1);
        (icons.script->*c.select)();
        EXPECT_EQ(pref::Icon.get(), c.icon);
        EXPECT_EQ(pref::Symbol.get(), c.symbol);
        // Exactly one image may be on, so the previous choice has to be switched off too.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(icons.images[static_cast<std::size_t>(i)]->activeSelf(), i == c.icon);
    }
}

}  // namespace
}  // namespace orv
