// The window's renderer draws a frame only when it would differ from the last one drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/offscreen.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Logical and real size are the same here, so a world unit is 16 pixels and the world's origin
// lands on (45, 80).
constexpr int kW = 90, kH = 160;

// A scene in which nothing moves by itself: a piece, a label and a bar under one camera. Tests
// change one thing through the pointers and ask drawn() whether the renderer noticed. The members
// are built in the order written, so the world stands before the screen and outlives it.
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
        // The text and the bar below sit on this one object and share its rectangle, so moving the
        // rectangle moves both.
        ui.addComponent<UIRect>().size = {80, 20};
        label = &ui.addComponent<UIText>();
        label->text = "12";
        bar = &ui.addComponent<UIImage>();
        // The drawn() checks rest on this switch; the last test turns it off to show the
        // difference.
        screen.renderer().skipUnchangedFrames(true);
    }
    // Every call is a whole new frame: it steps the world, offers it to the renderer and tells
    // whether that drew. Two calls in a row therefore compare two frames.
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
    // Each change touches a different thing the renderer has to compare. The counter goes from 12
    // to 11, the same length, so the text itself must count. The last case alters nothing in the
    // scene and must still cause a drawing.
    const std::vector<Case> cases = {
        {"a piece moves",
         [](Resting& r) {
             r.piece->transform().setLocalPosition(r.piece->transform().localPosition() + Vec3{0.25f, 0, 0});
         }},
        {"a piece grows in a tween",
         [](Resting& r) {
             r.piece->transform().setLocalScale({1.1f, 1.1f, 1});
         }},
        {"a piece fades", [](Resting& r) { r.piece->color.a = 0.5f; }},
        {"a piece changes its picture", [](Resting& r) { r.piece->sprite = "item/1"; }},
        {"a piece is hidden", [](Resting& r) { r.piece->visible = false; }},
        {"a counter counts", [](Resting& r) { r.label->text = "11"; }},
        {"a bar fills", [](Resting& r) { r.bar->fillAmount = 0.5f; }},
        {"the camera moves",
         [](Resting& r) {
             r.camera->transform().setLocalPosition(r.camera->transform().localPosition() + Vec3{0, 0.5f, 0});
         }},
        {"the background changes",
         [](Resting& r) {
             r.camera->backgroundColor = {1, 0, 0, 1};
         }},
        {"the window was uncovered", [](Resting& r) { r.screen.renderer().invalidate(); }},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so that changes do not add up.
        Resting r;
        EXPECT_TRUE(r.drawn()) << c.name << ": the first frame";
        // Without this check a renderer that draws every frame would pass the next one.
        EXPECT_FALSE(r.drawn()) << c.name << ": a frame where nothing changed";
        c.change(r);
        EXPECT_TRUE(r.drawn()) << c.name;
        // The changed scene must now be the one remembered; comparing with the older one would
        // draw again here.
        EXPECT_FALSE(r.drawn()) << c.name << ": the frame after";
    }
}

// Only the changed part of the screen is drawn again: what moved away leaves the background, the
// rest of the screen stays as it was.
TEST(Redraw, APieceThatMovesLeavesNoTraceAndTheRestStays) {
    Resting r;
    r.camera->backgroundColor = {0, 0, 1, 1};
    // No letters, so that the pixels read below belong to the pieces, the strip or the background.
    r.label->text.clear();
    r.bar->color = {0, 1, 0, 1};  // a green strip across the middle, 80 x 20
    GameObject& other = GameObject::create("Other");
    other.transform().setLocalPosition({0, 3, 0});  // a second piece higher up, never touched
    auto& still = other.addComponent<SpriteRenderer>();
    still.sprite = "shape/rect";
    still.color = {1, 1, 0, 1};
    // This frame puts the piece and the strip on the screen; without it there would be no old
    // place to clean.
    ASSERT_TRUE(r.drawn());
    // Reads the picture as last drawn, without a new frame. Rows are turned over because pixel()
    // counts from the top: 128 from the bottom is row 31.
    auto px = [&](int x, int yFromBottom) { return r.screen.pixel(x, kH - 1 - yFromBottom); };
    auto blue = [](Color c) { return c.b > 0.8f && c.r < 0.2f && c.g < 0.2f; };
    auto yellow = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.2f; };
    // The strip leaves the middle too, so (45, 80) must lose both it and the piece; it now covers
    // rows 10 to 30 from the bottom.
    r.bar->gameObject().getComponent<UIRect>()->center = {45, 20};
    r.piece->transform().setLocalPosition({-3, -1, 0});  // 16 px a unit: from (45, 80) to (-3, 64)
    r.piece->sprite = "shape/rect";
    r.piece->color = {1, 0, 0, 1};
    ASSERT_TRUE(r.drawn());
    EXPECT_TRUE(blue(px(45, 80))) << "the piece's old place";
    // The piece's centre is three pixels outside the left edge, so column 0 is the nearest one
    // that can show it. The area drawn again has to be cut at the screen's edge.
    EXPECT_GT(px(0, 64).r, 0.8f) << "its new place";
    // Three units up from the centre is 80 + 48 = 128.
    EXPECT_TRUE(yellow(px(45, 128))) << "the piece that did not move";
    EXPECT_GT(px(45, 20).g, 0.8f) << "the strip";
}

// A frame drawn over the last one, on a canvas or straight onto a target that keeps its pixels,
// shows exactly what a frame drawn from nothing shows, whatever came, went or changed places.
TEST(Redraw, AFrameDrawnOverTheLastShowsWhatAWholeFrameShows) {
    struct Step {
        const char* name;
        std::function<void(std::vector<SpriteRenderer*>&)> change;
    };
    // The list holds pointers in the order of adding, with the scene's own piece at index 0, and
    // the steps pick sprites by that index.
    auto add = [](std::vector<SpriteRenderer*>& s, const char* sprite, Vec3 at, int order) {
        auto& r = GameObject::create("Added").addComponent<SpriteRenderer>();
        r.sprite = sprite;
        r.sortingOrder = order;
        r.transform().setLocalPosition(at);
        s.push_back(&r);
    };
    // The steps build on each other and must stay in this order: each starts from the list and the
    // picture the one before left.
    const std::vector<Step> steps = {
        {"a glow appears under a piece",
         [&](auto& s) {
             add(s, "shape/rect", {0.5f, 0.5f, 0}, -1);
         }},
        {"three appear at once, between others",
         [&](auto& s) {
             for (float x : {-2.f, -1.f, 2.f}) add(s, "item/3", {x, -2, 0}, 1);
         }},
        {"one of them goes",
         [](auto& s) {
             destroy(&s[2]->gameObject());
             // The pointer goes with its object, and the rest move down: the sprite at x = 2 is
             // now at index 3, where a later step moves it.
             s.erase(s.begin() + 2);
         }},
        {"a piece goes behind the one it covered", [](auto& s) { s[0]->sortingOrder = -2; }},
        {"a piece fades and another moves",
         [](auto& s) {
             s[1]->color.a = 0.4f;
             s[3]->transform().setLocalPosition(s[3]->transform().localPosition() + Vec3{0, 1.5f, 0});
         }},
        {"everything added goes",
         [](auto& s) {
             for (std::size_t i = 1; i < s.size(); ++i) destroy(&s[i]->gameObject());
             s.resize(1);
         }},
    };
    // Both ways of keeping the last picture go through the same steps, each from a new scene.
    for (bool keptTarget : {false, true}) {
        Resting r;
        r.screen.renderer().drawOntoKeptTarget(keptTarget);
        r.label->text.clear();
        std::vector<SpriteRenderer*> sprites{r.piece};
        // The picture to compare with: a second screen on which skipping was never switched on.
        Offscreen whole{kW, kH};
        // Gives the first step a picture to be drawn over.
        ASSERT_TRUE(r.drawn());
        for (const Step& step : steps) {
            step.change(sprites);
            // The world steps once for both drawings, so they show the same moment.
            r.tw.frame();
            r.screen.draw(r.tw.world);
            whole.draw(r.tw.world);
            int wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const Color a = r.screen.pixel(x, y), b = whole.pixel(x, y);
                    // The comparison gives 0 or 1, so this counts pixels. With 8-bit channels,
                    // differences of five steps in all (5/255 = 0.0196) pass and six do not.
                    wrong += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.02f;
                }
            EXPECT_EQ(wrong, 0) << step.name << (keptTarget ? " (kept target)" : " (canvas)");
        }
    }
}

// One new object redraws its own place, not the screen.
TEST(Redraw, AnObjectThatAppearsRedrawsOnlyItsPlace) {
    Resting r;
    r.screen.renderer().drawOntoKeptTarget(true);
    ASSERT_TRUE(r.drawn());
    auto& spark = GameObject::create("Spark").addComponent<SpriteRenderer>();
    spark.sprite = "item/1";
    spark.transform().setLocalPosition({-2, 3, 0});
    ASSERT_TRUE(r.drawn());
    // Read after the second drawing; the first one covered the whole scene and would say nothing
    // about the spark.
    const SdlRenderer::Area a = r.screen.renderer().lastArea();
    // A quarter of the screen is 90 * 160 / 4 = 3600 pixels.
    EXPECT_LT(a.w * a.h, kW * kH / 4) << a.x << "," << a.y << " " << a.w << "x" << a.h;
    // An empty area would pass the check above without anything having been drawn.
    EXPECT_GT(a.w * a.h, 0);
}

// With skipping off, the second frame is drawn although nothing changed since the first.
TEST(Redraw, PicturesOffScreenAreAlwaysDrawn) {
    Resting r;
    r.screen.renderer().skipUnchangedFrames(false);
    EXPECT_TRUE(r.drawn());
    EXPECT_TRUE(r.drawn());
}

}  // namespace
}  // namespace orv
