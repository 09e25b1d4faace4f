// The pointer reaching the UI: which button a tap clicks, what blocks it, and "pointer over UI".
#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui_pointer.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Holds one world, the pointer that acts on it and a log of clicks. The world is declared first
// because members are built in that order and the pointer is built from the world. Button
// callbacks capture this object's address, so it must stay where it was made.
struct Ui {
    testing::TestWorld tw;
    UIPointer pointer{tw.world};
    std::string clicks;

    // Each click appends the name and a semicolon, so one string shows which buttons fired, how
    // often and in what order: "Play;" is exactly one click. Tests place buttons by centre, 100
    // wide and 50 high.
    GameObject& button(const std::string& name, Vec2 center, int order = 0, GameObject* parent = nullptr) {
        GameObject& obj = GameObject::create(name, parent);
        auto& rect = obj.addComponent<UIRect>();
        rect.center = center;
        rect.size = {100, 50};
        rect.order = order;
        obj.addComponent<UIButton>().onClick.push_back([this, name] { clicks += name + ";"; });
        return obj;
    }
    UIImage& image(Vec2 center, Vec2 size, bool raycastTarget, int order) {
        GameObject& obj = GameObject::create("Image");
        auto& rect = obj.addComponent<UIRect>();
        rect.center = center;
        rect.size = size;
        rect.order = order;
        auto& img = obj.addComponent<UIImage>();
        img.raycastTarget = raycastTarget;
        return img;
    }
};

TEST(UIPointer, TapOnAButtonClicksItOnce) {
    Ui ui;
    ui.button("Play", {360, 400});
    ui.pointer.tap({370, 410});
    EXPECT_EQ(ui.clicks, "Play;");
}

// A click needs the press and the release on the same button. The first gesture goes from Play to
// Shop, the second from empty space to Play, and neither may count for the button it ends on.
TEST(UIPointer, ReleasingAwayFromThePressedButtonClicksNothing) {
    Ui ui;
    ui.button("Play", {360, 400});
    ui.button("Shop", {360, 600});
    ui.pointer.down({360, 400});
    ui.pointer.move({360, 600});
    ui.pointer.up({360, 600});
    ui.pointer.down({360, 900});  // pressed on nothing, released on a button
    ui.pointer.up({360, 400});
    EXPECT_EQ(ui.clicks, "");
}

// The higher order wins even though Low was created later: 5 beats 1. At equal order the
// later-created button lies on top, so the second tap goes to SameOrderLater instead of High.
TEST(UIPointer, TopmostButtonTakesTheTap) {
    Ui ui;
    ui.button("High", {360, 400}, 5);
    ui.button("Low", {360, 400}, 1);
    ui.pointer.tap({360, 400});
    ui.button("SameOrderLater", {360, 400}, 5);
    ui.pointer.tap({360, 400});
    EXPECT_EQ(ui.clicks, "High;SameOrderLater;");
}

// Every button has its own spot, so a wrong click shows by name in the log. Inactivity counts
// through the parent too: InClosedPopup is itself active, but its parent is not.
TEST(UIPointer, HiddenDisabledAndCoveredButtonsAreNotClicked) {
    Ui ui;
    ui.button("Inactive", {100, 100}).setActive(false);
    GameObject& parent = GameObject::create("ClosedPopup");
    ui.button("InClosedPopup", {300, 100}, 0, &parent);
    parent.setActive(false);
    ui.button("NotInteractable", {500, 100}).getComponent<UIButton>()->interactable = false;
    ui.button("Covered", {360, 700});
    ui.image({360, 700}, {720, 300}, true, 10);  // a popup's backdrop over it
    ui.button("UnderDecoration", {360, 1000});
    ui.image({360, 1000}, {720, 300}, false, 10);  // a picture that lets taps through
    for (Vec2 at : {Vec2{100, 100}, Vec2{300, 100}, Vec2{500, 100}, Vec2{360, 700}, Vec2{360, 1000}})
        ui.pointer.tap(at);
    EXPECT_EQ(ui.clicks, "UnderDecoration;");
}

// A button and a raycast-target image count as UI; a plain picture and empty space do not.
TEST(UIPointer, PointerOverUiFollowsWhatIsUnderThePointer) {
    Ui ui;
    ui.button("Play", {360, 400});
    ui.image({360, 800}, {200, 200}, true, 0);
    ui.image({360, 1100}, {200, 200}, false, 0);
    struct Probe {
        Vec2 at;
        bool over;
    };
    for (Probe p :
         {Probe{{360, 400}, true}, Probe{{360, 800}, true}, Probe{{360, 1100}, false}, Probe{{50, 50}, false}}) {
        ui.pointer.down(p.at);
        EXPECT_EQ(ui.tw.world.input().isPointerOverUI(), p.over) << p.at.x << "," << p.at.y;
        ui.pointer.up(p.at);
        // The frame closes this press before the next probe puts the pointer down elsewhere.
        ui.tw.frame();
    }
}

// Press and release are each read after a frame. The release position is where the pointer was
// lifted, {250, 300}, and not where it went down.
TEST(UIPointer, TheWorldSeesThePressAndReleaseAsTouch) {
    Ui ui;
    ui.pointer.down({200, 300});
    ui.tw.frame();
    Input& input = ui.tw.world.input();
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), (Vec2{200, 300}));
    ui.pointer.move({250, 300});
    ui.pointer.up({250, 300});
    ui.tw.frame();
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), (Vec2{250, 300}));
}

}  // namespace
}  // namespace orv
