// The window's renderer draws a frame only when it would differ from the last one drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/offscreen.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "support/test_world.h"

namespace orv {
namespace {

constexpr int kW = 90, kH = 160;

struct Resting {
    testing::TestWorld tw{[] {
        WorldConfig c;
        c.screenWidth = kW;
        c.screenHeight = kH;
        return c;
    }()};
    Offscreen screen{kW, kH};
    SpriteRenderer* piece = nullptr;
    UIText* label = nullptr;
    UIImage* bar = nullptr;
    Camera* camera = nullptr;

    Resting() {
        GameObject& cam = GameObject::create("Main Camera");
        cam.transform().setLocalPosition({0, 0, -10});
        camera = &cam.addComponent<Camera>();
        GameObject& obj = GameObject::create("Piece");
        piece = &obj.addComponent<SpriteRenderer>();
        piece->sprite = "item/0";
        GameObject& ui = GameObject::create("Label");
        ui.addComponent<UIRect>().size = {80, 20};
        label = &ui.addComponent<UIText>();
        label->text = "12";
        bar = &ui.addComponent<UIImage>();
        screen.renderer().skipUnchangedFrames(true);
    }
    bool drawn() {
        tw.frame();
        screen.draw(tw.world);
        return screen.renderer().drewLastFrame();
    }
};

TEST(Redraw, AFrameIsDrawnOnlyWhenWhatItShowsChanged) {
    struct Case {
        const char* name;
        std::function<void(Resting&)> change;
    };
    const std::vector<Case> cases = {
        {"a piece moves", [](Resting& r) { r.piece->transform().setLocalPosition(r.piece->transform().localPosition() + Vec3{0.25f, 0, 0}); }},
        {"a piece grows in a tween", [](Resting& r) { r.piece->transform().setLocalScale({1.1f, 1.1f, 1}); }},
        {"a piece fades", [](Resting& r) { r.piece->color.a = 0.5f; }},
        {"a piece changes its picture", [](Resting& r) { r.piece->sprite = "item/1"; }},
        {"a piece is hidden", [](Resting& r) { r.piece->visible = false; }},
        {"a counter counts", [](Resting& r) { r.label->text = "11"; }},
        {"a bar fills", [](Resting& r) { r.bar->fillAmount = 0.5f; }},
        {"the camera moves", [](Resting& r) { r.camera->transform().setLocalPosition(r.camera->transform().localPosition() + Vec3{0, 0.5f, 0}); }},
        {"the background changes", [](Resting& r) { r.camera->backgroundColor = {1, 0, 0, 1}; }},
        {"the window was uncovered", [](Resting& r) { r.screen.renderer().invalidate(); }},
    };
    for (const Case& c : cases) {
        Resting r;
        EXPECT_TRUE(r.drawn()) << c.name << ": the first frame";
        EXPECT_FALSE(r.drawn()) << c.name << ": a frame where nothing changed";
        c.change(r);
        EXPECT_TRUE(r.drawn()) << c.name;
        EXPECT_FALSE(r.drawn()) << c.name << ": the frame after";
    }
}

// Only the changed part of the screen is drawn again: what moved away leaves the background, the
// rest of the screen stays as it was.
TEST(Redraw, APieceThatMovesLeavesNoTraceAndTheRestStays) {
    Resting r;
    r.camera->backgroundColor = {0, 0, 1, 1};
    r.label->text.clear();
    r.bar->color = {0, 1, 0, 1};  // a green strip across the middle, 80 x 20
    GameObject& other = GameObject::create("Other");
    other.transform().setLocalPosition({0, 3, 0});  // a second piece higher up, never touched
    auto& still = other.addComponent<SpriteRenderer>();
    still.sprite = "shape/rect";
    still.color = {1, 1, 0, 1};
    ASSERT_TRUE(r.drawn());
    auto px = [&](int x, int yFromBottom) { return r.screen.pixel(x, kH - 1 - yFromBottom); };
    auto blue = [](Color c) { return c.b > 0.8f && c.r < 0.2f && c.g < 0.2f; };
    auto yellow = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.2f; };
    r.bar->gameObject().getComponent<UIRect>()->center = {45, 20};
    r.piece->transform().setLocalPosition({-3, -1, 0});  // 16 px a unit: from (45, 80) to (-3, 64)
    r.piece->sprite = "shape/rect";
    r.piece->color = {1, 0, 0, 1};
    ASSERT_TRUE(r.drawn());
    EXPECT_TRUE(blue(px(45, 80))) << "the piece's old place";
    EXPECT_GT(px(0, 64).r, 0.8f) << "its new place";
    EXPECT_TRUE(yellow(px(45, 128))) << "the piece that did not move";
    EXPECT_GT(px(45, 20).g, 0.8f) << "the strip";
}

TEST(Redraw, PicturesOffScreenAreAlwaysDrawn) {
    Resting r;
    r.screen.renderer().skipUnchangedFrames(false);
    EXPECT_TRUE(r.drawn());
    EXPECT_TRUE(r.drawn());
}

}  // namespace
}  // namespace orv
