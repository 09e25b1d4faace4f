// Where a UI element laid out for the portrait screen is drawn and touched: unmoved on a portrait
// screen; on a landscape one by the nearest placement above it, its own rectangle where the
// placement gives one, a screen-wide backdrop over the whole screen, and with no placement the
// portrait layout in the middle, scaled to the screen's height.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/test_world.h"

namespace orv {
namespace {

UIRect& element(const char* name, GameObject* parent, Vec2 center, Vec2 size) {
    auto& rect = GameObject::create(name, parent).addComponent<UIRect>();
    rect.center = center;
    rect.size = size;
    return rect;
}

TEST(ScreenRect, ElementsArePlacedByTheNearestPlacementOnALandscapeScreen) {
    testing::TestWorld tw;
    UIRect& canvas = element("Canvas", nullptr, {360, 640}, {720, 1280});
    UIRect& loose = element("Loose", &canvas.gameObject(), {360, 1000}, {200, 100});
    UIRect& group = element("Group", &canvas.gameObject(), {100, 200}, {100, 40});
    auto& moved = group.gameObject().addComponent<LandscapePlacement>();
    moved.from = {100, 200};
    moved.to = {1000, 300};
    moved.scale = 0.5f;
    UIRect& inGroup = element("Label", &group.gameObject(), {140, 220}, {41, 20});
    UIRect& bar = element("Bar", &group.gameObject(), {360, 96}, {680, 150});
    auto& turned = bar.gameObject().addComponent<LandscapePlacement>();
    turned.from = {360, 96};
    turned.to = {1190, 300};
    turned.ownRect = LandscapePlacement::Rect{{1190, 300}, {160, 560}};
    UIRect& onBar = element("Button", &bar.gameObject(), {135, 96}, {112, 112});
    UIRect& backdrop = element("Backdrop", &group.gameObject(), {360, 640}, {720, 1280});

    struct Case {
        const char* name;
        const UIRect* rect;
        ScreenRect portrait, landscape;
    };
    const Case cases[] = {
        {"a screen-wide canvas", &canvas, {{360, 640}, {720, 1280}, 1}, {{640, 360}, {1280, 720}, 1}},
        // 200 × 100 at 0.5625 is 112.5 × 56.25: the edges are put on whole pixels.
        {"under no placement: the middle, fitted to the height",
         &loose,
         {{360, 1000}, {200, 100}, 1},
         {{640, 562.5f}, {112, 57}, 0.5625f}},
        {"the placed element", &group, {{100, 200}, {100, 40}, 1}, {{1000, 300}, {50, 20}, 0.5f}},
        {"an element under it moves and scales with it",
         &inGroup,
         {{140, 220}, {41, 20}, 1},
         {{1020, 310}, {20, 10}, 0.5f}},
        {"its own rectangle", &bar, {{360, 96}, {680, 150}, 1}, {{1190, 300}, {160, 560}, 1}},
        {"the nearest placement counts", &onBar, {{135, 96}, {112, 112}, 1}, {{1190 - 225, 300}, {112, 112}, 1}},
        {"a backdrop spans the screen", &backdrop, {{360, 640}, {720, 1280}, 1}, {{640, 360}, {1280, 720}, 1}},
    };
    for (bool lying : {false, true}) {
        tw.world.setScreenSize(lying ? 1280 : 720, lying ? 720 : 1280);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (lying ? ", landscape" : ", portrait"));
            const ScreenRect want = lying ? c.landscape : c.portrait;
            const ScreenRect got = c.rect->onScreen();
            EXPECT_FLOAT_EQ(got.center.x, want.center.x);
            EXPECT_FLOAT_EQ(got.center.y, want.center.y);
            EXPECT_FLOAT_EQ(got.size.x, want.size.x);
            EXPECT_FLOAT_EQ(got.size.y, want.size.y);
            EXPECT_FLOAT_EQ(got.scale, want.scale);
            // A touch finds the element where it is drawn.
            EXPECT_TRUE(c.rect->contains(got.center));
        }
    }
}

}  // namespace
}  // namespace orv
