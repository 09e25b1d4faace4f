// Objects and scenes: paths, active-only finds, lifecycle calls on (de)activation, deferred
// destruction, scene loads by name and in the background, objects that survive a load, pooling.
#include <gtest/gtest.h>

#include "platform/pool.h"
#include "support/test_world.h"

namespace orv {
namespace {

struct Counter : Component {
    int enables = 0, disables = 0, destroys = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
    void onDestroy() override { ++destroys; }
};

TEST(Objects, ChildrenAreFoundByPathAndSceneFindSkipsInactive) {
    testing::TestWorld tw;
    GameObject& menu = GameObject::create("MenuPlay");
    GameObject& image = GameObject::create("Image", &menu);
    GameObject& boosters = GameObject::create("Boosters", &image);
    GameObject& boost = GameObject::create("Boost1", &boosters);
    EXPECT_EQ(menu.find("Image/Boosters/Boost1"), &boost);
    EXPECT_EQ(menu.find("Image/Nope"), nullptr);
    EXPECT_EQ(tw.world.findActive("Boost1"), &boost);
    boosters.setActive(false);
    EXPECT_EQ(tw.world.findActive("Boost1"), nullptr);
    EXPECT_EQ(menu.find("Image/Boosters/Boost1"), &boost) << "paths find inactive children";
    EXPECT_FALSE(boost.activeInHierarchy());
    EXPECT_TRUE(boost.activeSelf());
}

TEST(Objects, DeactivatingAParentDisablesTheSubtreeOnce) {
    testing::TestWorld tw;
    GameObject& root = GameObject::create("root");
    GameObject& leaf = GameObject::create("leaf", &root);
    auto& c = leaf.addComponent<Counter>();
    EXPECT_EQ(c.enables, 1);
    root.setActive(false);
    leaf.setActive(false);
    EXPECT_EQ(c.disables, 1);
    leaf.setActive(true);
    EXPECT_EQ(c.enables, 1) << "still under an inactive parent";
    root.setActive(true);
    EXPECT_EQ(c.enables, 2);
}

TEST(Objects, WorldPositionFollowsParents) {
    testing::TestWorld tw;
    GameObject& board = GameObject::create("board");
    board.transform().setLocalPosition({14.1f, 0, 0});
    board.transform().setLocalScale({2, 2, 1});
    GameObject& square = GameObject::create("square", &board);
    square.transform().setLocalPosition({1, -1, 0});
    EXPECT_EQ(square.transform().position(), Vec3(16.1f, -2, 0));
    square.transform().setPosition({0, 0, 0});
    EXPECT_NEAR(square.transform().localPosition().x, -7.05f, 1e-5);
    square.setParent(nullptr);
    EXPECT_EQ(square.parent(), nullptr);
    EXPECT_NEAR(square.transform().position().x, 0, 1e-5);
}

TEST(Objects, DestroyedObjectsGetTheirCallsAndLeaveAtFrameEnd) {
    testing::TestWorld tw;
    GameObject& root = GameObject::create("root");
    auto& c = GameObject::create("leaf", &root).addComponent<Counter>();
    Handle<Counter> h = &c;
    destroy(&root);
    EXPECT_TRUE(h);
    EXPECT_EQ(tw.world.findActive("leaf")->name, "leaf");
    tw.frame();
    EXPECT_FALSE(h);
    EXPECT_EQ(tw.world.findActive("leaf"), nullptr);
}

TEST(Scenes, LoadReplacesTheSceneAtFrameEndAndPersistentObjectsStay) {
    testing::TestWorld tw;
    int built = 0;
    tw.world.registerScene("main", [&](Scene&) {
        ++built;
        GameObject::create("StartButton");
    });
    tw.world.registerScene("game", [&](Scene&) { GameObject::create("LevelManager"); });
    GameObject& ads = GameObject::create("Ads");
    tw.world.dontDestroyOnLoad(ads);
    GameObject::create("Transient");

    tw.world.loadScene("main");
    EXPECT_EQ(built, 0);
    tw.frame();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(tw.world.scene().name(), "main");
    EXPECT_NE(tw.world.findActive("StartButton"), nullptr);
    EXPECT_EQ(tw.world.findActive("Transient"), nullptr);
    EXPECT_NE(tw.world.findActive("Ads"), nullptr);

    struct Loader : Component {
        std::shared_ptr<AsyncOperation> op;
        void update() override {
            if (!op) op = World::current().loadSceneAsync("game");
        }
    };
    auto& loader = GameObject::create("Loader").addComponent<Loader>();
    tw.frame();  // asks for the load
    auto op = loader.op;
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone) << "a background load completes a frame later";
    tw.frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(tw.world.scene().name(), "game");
    EXPECT_NE(tw.world.findActive("Ads"), nullptr);
}

TEST(Scenes, BackgroundLoadWaitsForActivationWhenHeld) {
    testing::TestWorld tw;
    tw.world.registerScene("game", [](Scene&) {});
    auto op = tw.world.loadSceneAsync("game");
    op->allowSceneActivation = false;
    tw.runFrames(5);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    tw.frame();
    EXPECT_TRUE(op->isDone);
}

TEST(Pool, ReleasedObjectsAreReused) {
    testing::TestWorld tw;
    ObjectPool pool([]() -> GameObject& { return GameObject::create("Item"); });
    GameObject& a = pool.get();
    pool.release(a);
    EXPECT_FALSE(a.activeSelf());
    GameObject& b = pool.get();
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(pool.createdCount(), 1);
}

}  // namespace
}  // namespace orv
