// Camera conversions, collider queries and injected input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics2d.h"
#include "support/test_world.h"

namespace orv {
namespace {

// Checks camera conversions, collider queries and pointer and key input against positions and
// frames worked out by hand. Each test stands up its own TestWorld, and objects made afterwards
// with GameObject::create are found by that world's camera and physics lookups. Injected input is
// queued first and shows in the state getters after tw.frame(), so the order of injecting,
// stepping and reading is what the input tests are about.
TEST(Camera, ScreenAndWorldConvertBothWays) {
    testing::TestWorld tw;  // 720 x 1280
    GameObject& camObj = GameObject::create("Camera");
    camObj.transform().setLocalPosition({2, 3, -10});
    auto& cam = camObj.addComponent<Camera>();
    cam.orthographicSize = 8;
    EXPECT_EQ(Camera::main(), &cam);
    Vec3 centre = cam.screenToWorldPoint({360, 640});
    EXPECT_NEAR(centre.x, 2, 1e-5);
    EXPECT_NEAR(centre.y, 3, 1e-5);
    Vec3 topRight = cam.screenToWorldPoint({720, 1280});
    // orthographicSize is half the visible height, so the top edge is 3 + 8 = 11. The half width
    // follows from the aspect ratio: 8 * 720 / 1280 = 4.5, which puts the right edge at 6.5.
    EXPECT_NEAR(topRight.y, 11, 1e-4);
    EXPECT_NEAR(topRight.x, 2 + 8 * 720.0f / 1280.0f, 1e-4);
    Vec2 back = cam.worldToScreenPoint({1, 1, 0});
    Vec3 round = cam.screenToWorldPoint(back);
    EXPECT_NEAR(round.x, 1, 1e-4);
    EXPECT_NEAR(round.y, 1, 1e-4);
}

TEST(Physics, PointRayAndLineQueriesHonourLayersAndActivity) {
    testing::TestWorld tw;
    // The explicit reference return type matters: a plain auto return would copy the collider, and
    // the address checks below would fail.
    auto make = [](const char* name, Vec3 at, const char* layer) -> Collider2D& {
        GameObject& o = GameObject::create(name);
        o.transform().setLocalPosition(at);
        auto& c = o.addComponent<Collider2D>();
        c.layer = layer;
        c.size = {1, 1};
        return c;
    };
    Collider2D& a = make("a", {0, 0, 0}, "Item");
    Collider2D& b = make("b", {3, 0, 0}, "Item");
    // Sits exactly on "a" but on another layer, so a query that ignored its layer list could
    // return the wrong collider.
    make("ui", {0, 0, 0}, "UI");

    EXPECT_EQ(tw.world.physics().overlapPoint({0.4f, 0.4f}, {"Item"}), &a);
    // "a" ends at x = 0.5 and "b" begins at 2.5, so 1.6 falls in the gap.
    EXPECT_EQ(tw.world.physics().overlapPoint({1.6f, 0}, {"Item"}), nullptr);
    // Without a layer list all layers count, which gives "a" and "ui".
    EXPECT_EQ(tw.world.physics().overlapPointAll({0, 0}).size(), 2u);

    RaycastHit2D hit = tw.world.physics().raycast({-5, 0}, {1, 0}, 20, {"Item"});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, &a);
    // Distance runs to the surface, not the centre: from -5 to the left face at -0.5 is 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5);
    EXPECT_EQ(tw.world.physics().raycastAll({-5, 0}, {1, 0}, 20, {"Item"}).size(), 2u);
    EXPECT_FALSE(tw.world.physics().linecast({-5, 2}, {5, 2}, {"Item"}));
    // Cast from right to left, the line meets "b" at 3.5 and ends at 2, short of "a".
    EXPECT_EQ(tw.world.physics().linecast({5, 0}, {2, 0}, {"Item"}).collider, &b);

    a.gameObject().setActive(false);
    EXPECT_EQ(tw.world.physics().overlapPoint({0, 0}, {"Item"}), nullptr);

    auto& circle = GameObject::create("c").addComponent<Collider2D>();
    circle.shape = Collider2D::Shape::Circle;
    circle.radius = 1;
    circle.layer = "Round";
    // 0.7² + 0.7² = 0.98 lies within the radius of 1, while 0.8 twice gives 1.28. The second point
    // would still be inside the bounding square, so this tells a true circle test from a box test.
    EXPECT_TRUE(circle.overlapsPoint({0.7f, 0.7f}));
    EXPECT_FALSE(circle.overlapsPoint({0.8f, 0.8f}));
}

TEST(Input, InjectedPressAndReleaseShowOnTheirFrames) {
    testing::TestWorld tw;
    Input& in = tw.world.input();
    in.pointerDown({100, 200});
    in.pointerUp({110, 200});  // press and release between two frames
    in.keyDown(Key::Escape);
    tw.frame();
    EXPECT_TRUE(in.getMouseButtonDown());
    EXPECT_TRUE(in.getMouseButton());
    EXPECT_FALSE(in.getMouseButtonUp());
    EXPECT_TRUE(in.getKeyDown(Key::Escape));
    // The position keeps step with the events: this frame shows where the press happened, and the
    // release point appears with the release on the next frame.
    EXPECT_EQ(in.mousePosition(), Vec2(100, 200));
    tw.frame();
    EXPECT_FALSE(in.getMouseButtonDown());
    EXPECT_TRUE(in.getMouseButtonUp());
    EXPECT_FALSE(in.getKeyDown(Key::Escape));
    // No keyUp has been sent, so the key stays held although its press no longer shows as new.
    EXPECT_TRUE(in.getKey(Key::Escape));
    EXPECT_EQ(in.mousePosition(), Vec2(110, 200));
    in.keyUp(Key::Escape);
    tw.frame();
    EXPECT_TRUE(in.getKeyUp(Key::Escape));
    EXPECT_FALSE(in.getKey(Key::Escape));
    in.keyDown(Key::Escape);
    // Keys differ from the pointer here: press and release land on one frame together and are not
    // spread over two.
    in.keyUp(Key::Escape);
    tw.frame();
    EXPECT_TRUE(in.getKeyDown(Key::Escape)) << "a tap between two frames shows as both";
    EXPECT_TRUE(in.getKeyUp(Key::Escape));
    tw.frame();
    EXPECT_FALSE(in.getMouseButtonUp());
    EXPECT_FALSE(in.getMouseButton());
}

// Pointer events queued between frames, and what each of the following frames shows: pressed,
// held, released. However many arrive at once, each press and release shows on a frame of its
// own, in order, and the pointer is never left held after its release.
TEST(Input, PointerEventsQueuedTogetherShowInOrderOnFramesOfTheirOwn) {
    // One script of input and its expected outcome. The length of shown sets how many frames run,
    // and queued may be shorter.
    struct Case {
        const char* name;
        std::vector<std::string> queued;  // per frame: "d" press, "m" move, "u" release
        std::string shown;                // per frame: "p" pressed (and held), "h" held, "r" released, "-" nothing
    };
    // In "dudu" the frames take one event each: press, release, press, release, then an idle
    // frame, giving "prpr-". In "um" the move comes after the release and must not bring the hold
    // back.
    const Case cases[] = {
        {"a tap", {"du"}, "pr-"},
        {"two taps at once", {"dudu"}, "prpr-"},
        {"a tap, then a tap on the next frame", {"du", "du"}, "prpr-"},
        {"a tap, then a tap two frames on", {"du", "", "du"}, "prpr-"},
        {"a drag", {"d", "m", "u"}, "phr-"},
        {"a press while held from before (its release was lost)", {"d", "d", "u"}, "ppr-"},
        {"a release and a move after it", {"d", "um"}, "pr--"},
    };
    for (const Case& c : cases) {
        testing::TestWorld tw;
        Input& in = tw.world.input();
        std::string shown;
        for (std::size_t frame = 0; frame < c.shown.size(); ++frame) {
            // Frames past the end of the script inject nothing and just let the queued events play
            // out.
            if (frame < c.queued.size()) {
                for (char e : c.queued[frame]) {
                    if (e == 'd') in.pointerDown({1, 1});
                    if (e == 'm') in.pointerMove({2, 2});
                    if (e == 'u') in.pointerUp({3, 3});
                }
            }
            tw.frame();
            // The press is tested before the plain hold, because a pressed frame also counts as
            // held and would otherwise read as 'h'.
            shown += in.getMouseButtonDown() && in.getMouseButton()  ? 'p'
                     : in.getMouseButtonUp() && !in.getMouseButton() ? 'r'
                     : in.getMouseButton()                           ? 'h'
                                                                     : '-';
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

}  // namespace
}  // namespace orv
