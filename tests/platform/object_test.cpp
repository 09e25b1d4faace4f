// Objects and scenes: paths, active-only finds, lifecycle calls on (de)activation, deferred
// destruction, scene loads by name and in the background, objects that survive a load, pooling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/animation.h"
#include "platform/instance_list.h"
#include "platform/pool.h"
#include "platform/tween.h"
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
    // The scene search goes by name at any depth, while find on an object follows a path of child
    // names.
    EXPECT_EQ(tw.world.findActive("Boost1"), &boost);
    boosters.setActive(false);
    EXPECT_EQ(tw.world.findActive("Boost1"), nullptr);
    EXPECT_EQ(menu.find("Image/Boosters/Boost1"), &boost) << "paths find inactive children";
    EXPECT_FALSE(boost.activeInHierarchy());
    // The object's own flag is untouched by its parent's; only the state worked out through the
    // parents is off.
    EXPECT_TRUE(boost.activeSelf());
}

TEST(Objects, DeactivatingAParentDisablesTheSubtreeOnce) {
    testing::TestWorld tw;
    GameObject& root = GameObject::create("root");
    GameObject& leaf = GameObject::create("leaf", &root);
    auto& c = leaf.addComponent<Counter>();
    EXPECT_EQ(c.enables, 1);
    root.setActive(false);
    // The leaf is already disabled through its parent, so switching off its own flag must not call
    // onDisable a second time.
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
    // Parent position plus scaled local position: 14.1 + 2 * 1 = 16.1 and 0 + 2 * -1 = -2.
    EXPECT_EQ(square.transform().position(), Vec3(16.1f, -2, 0));
    square.transform().setPosition({0, 0, 0});
    // Setting a world position works back through the parent: (0 - 14.1) / 2 = -7.05.
    EXPECT_NEAR(square.transform().localPosition().x, -7.05f, 1e-5);
    // Without a second argument the object stays where it is drawn. Had it kept its local
    // position, x would now be -7.05.
    square.setParent(nullptr);
    EXPECT_EQ(square.parent(), nullptr);
    EXPECT_NEAR(square.transform().position().x, 0, 1e-5);
}

// A board with a square holding a piece with a marker on it, and a second board; every world
// value is read before each change, so that a value kept from before the change would show.
struct TransformRig {
    // Declared first, as members are built in this order and the objects below need a world to be
    // created in. It is also the last to be destroyed.
    testing::TestWorld tw;
    GameObject& board = GameObject::create("board");
    GameObject& other = GameObject::create("other");
    GameObject& square = GameObject::create("square", &board);
    GameObject& piece = GameObject::create("piece", &square);
    GameObject& marker = GameObject::create("marker", &piece);
    // A component to own the tween in the case that needs one.
    Component& owner = board.addComponent<Component>();

    // With these values the piece is drawn at (10 + 2 * 1, 0 + 2 * 1, -0.2) = (12, 2, -0.2), the
    // starting point for the cases below. The marker sits off the piece's centre, so a turn or
    // scaling above it moves it even where the piece stays put.
    TransformRig() {
        board.transform().setLocalPosition({10, 0, 0});
        board.transform().setLocalScale({2, 2, 1});
        other.transform().setLocalPosition({-5, 3, 0});
        other.transform().setLocalRotation(90);
        square.transform().setLocalPosition({1, 1, 0});
        piece.transform().setLocalPosition({0, 0, -0.2f});
        marker.transform().setLocalPosition({0.3f, 0.3f, -0.05f});
    }
    // Handles, taken before a change, as the board may be destroyed by it.
    std::vector<Handle<GameObject>> all() { return {&board, &other, &square, &piece, &marker}; }
};

// The world values a walk up the parent chain gives, worked out afresh from the local values.
Vec3 freshPosition(const GameObject& o) {
    // The parent's transformPoint takes the parent's own ancestors into account, so one call
    // covers the chain.
    const GameObject* p = o.parent();
    return p ? p->transform().transformPoint(o.transform().localPosition()) : o.transform().localPosition();
}
// Multiplies outward from the object to the root. The results are compared exactly and rounding
// depends on the order of multiplication, so the transform has to multiply in the same order.
Vec3 freshScale(const GameObject& o) {
    Vec3 s = o.transform().localScale();
    for (const GameObject* p = o.parent(); p; p = p->parent()) s = Vec3::scale(p->transform().localScale(), s);
    return s;
}
// Rotation is a single angle, so the angles along the chain add up. The sum is not brought back
// into 0 to 360.
float freshRotation(const GameObject& o) {
    float r = o.transform().localRotation();
    for (const GameObject* p = o.parent(); p; p = p->parent()) r += p->transform().localRotation();
    return r;
}

struct TransformChange {
    // Also becomes part of the test's name, so two cases must still differ once everything but
    // letters and digits is an underscore.
    const char* name;
    // Makes the change on a rig whose world values have all been read already; it may run frames
    // or destroy objects.
    std::function<void(TransformRig&)> change;
    Vec3 piecePosition;  // where the piece is drawn after it
};

// One run per entry in the table below, with a new rig each time.
class KeptWorldValues : public ::testing::TestWithParam<TransformChange> {};

TEST_P(KeptWorldValues, FollowEveryChangeAboveThem) {
    TransformRig rig;
    const std::vector<Handle<GameObject>> objects = rig.all();
    // These two loops make the transforms work out their world values now. Without them nothing
    // would have been kept and an outdated value could not show.
    for (const auto& o : objects) (void)o->transform().position();
    for (const auto& o : objects) (void)o->transform().lossyScale();
    GetParam().change(rig);
    const Vec3 at = rig.piece.transform().position();
    EXPECT_NEAR(at.x, GetParam().piecePosition.x, 1e-4);
    EXPECT_NEAR(at.y, GetParam().piecePosition.y, 1e-4);
    for (const auto& h : objects) {
        const GameObject* o = h.get();
        // Empty when the change destroyed the object, as in the case where the board goes.
        if (!o) continue;
        SCOPED_TRACE(o->name);
        // Exactly the values of a fresh walk, not merely close ones: the game's results hang on them.
        EXPECT_EQ(o->transform().position(), freshPosition(*o));
        EXPECT_EQ(o->transform().lossyScale(), freshScale(*o));
        EXPECT_EQ(o->transform().rotation(), freshRotation(*o));
    }
}

// Each expected position follows from the rig's start at (12, 2, -0.2). Where the square turns,
// the piece stays at that point because it sits at the square's own origin; the marker is what
// moves, and the comparison with a fresh walk covers it.
INSTANTIATE_TEST_SUITE_P(
    Transforms, KeptWorldValues,
    ::testing::Values(TransformChange{"nothing", [](TransformRig&) {}, {12, 2, -0.2f}},
                      TransformChange{"the board moves and its pieces with it",
                                      [](TransformRig& r) {
                                          // 0 + 2 * 1 = 2 and -4 + 2 * 1 = -2.
                                          r.board.transform().setLocalPosition({0, -4, 0});
                                      },
                                      {2, -2, -0.2f}},
                      TransformChange{"the board grows",
                                      [](TransformRig& r) {
                                          // 10 + 3 * 1 = 13 and 0 + 3 * 1 = 3.
                                          r.board.transform().setLocalScale({3, 3, 1});
                                      },
                                      {13, 3, -0.2f}},
                      TransformChange{"the square turns",
                                      [](TransformRig& r) { r.square.transform().setLocalRotation(90); },
                                      {12, 2, -0.2f}},
                      TransformChange{"only the piece is read between two moves of the board",
                                      [](TransformRig& r) {
                                          // The read between the moves asks for the piece alone,
                                          // so the marker below it still holds its value from
                                          // before both. The second move has to reach the marker
                                          // all the same. The piece ends at 2 + 2 * 1 = 4.
                                          r.board.transform().setLocalPosition({1, 0, 0});
                                          (void)r.piece.transform().position();
                                          r.board.transform().setLocalPosition({2, 0, 0});
                                      },
                                      {4, 2, -0.2f}},
                      TransformChange{"the square moves to the other board where it stands",
                                      [](TransformRig& r) { r.square.setParent(&r.other, false); },
                                      {-6, 4, -0.2f}},
                      TransformChange{"the square moves to the other board and stays where it was drawn",
                                      [](TransformRig& r) { r.square.setParent(&r.other, true); },
                                      {12, 2, -0.2f}},
                      TransformChange{"the square leaves its board for the scene",
                                      [](TransformRig& r) { r.square.setParent(nullptr, false); },
                                      {1, 1, -0.2f}},
                      TransformChange{"the square leaves its board, which is destroyed, then moves",
                                      [](TransformRig& r) {
                                          // With false the square keeps its local (1, 1) and is
                                          // drawn wherever the new parent puts it. The quarter
                                          // turn of the other board makes that (-1, 1), so it
                                          // stands at (-5 - 1, 3 + 1) = (-6, 4).
                                          r.square.setParent(&r.other, false);
                                          destroy(&r.board);
                                          // Carries out the destroy. The square has left the board
                                          // by then, so it and its children live on and must take
                                          // nothing from the old parent.
                                          r.tw.frame();
                                          // With the other board at the origin, only the turned
                                          // offset (-1, 1) remains.
                                          r.other.transform().setLocalPosition({0, 0, 0});
                                      },
                                      {-1, 1, -0.2f}},
                      TransformChange{"the piece is placed in the world",
                                      [](TransformRig& r) {
                                          // Sets the world position, depth included, so the
                                          // piece's own offset of -0.2 is replaced by 0.
                                          r.piece.transform().setPosition({7, 7, 0});
                                      },
                                      {7, 7, 0}},
                      TransformChange{"a tween moves the square",
                                      [](TransformRig& r) {
                                          // The local x goes from 1 to 2, which the board doubles:
                                          // 10 + 2 * 2 = 14. The run of 0.2 s is longer than the
                                          // tween's 0.1 s, so it has ended.
                                          r.tw.world.tweens().moveLocal(r.owner, r.square.transform(), {2, 1, 0}, 0.1f);
                                          r.tw.runFor(0.2);
                                      },
                                      {14, 2, -0.2f}},
                      TransformChange{"an animation moves the square",
                                      [](TransformRig& r) {
                                          AnimationClip clip("slide", 0.1f);
                                          // The path "square" is taken from the board, which
                                          // carries the animation. The local y ends at -1, and 2 *
                                          // -1 = -2 is where the piece is drawn.
                                          clip.key("square", AnimatedProperty::PositionY, 0, 1)
                                              .key("square", AnimatedProperty::PositionY, 0.1f, -1);
                                          auto& animation = r.board.addComponent<Animation>();
                                          animation.addClip(std::move(clip));
                                          animation.Play("slide");
                                          // Runs past the end of the clip; the last frame's values
                                          // stay on the square after the clip has stopped and
                                          // rewound.
                                          r.tw.runFor(0.3);
                                      },
                                      {12, -2, -0.2f}}),
    [](const ::testing::TestParamInfo<TransformChange>& info) {
        std::string name;
        // Test names may hold letters, digits and underscores, so "the board grows" becomes
        // "the_board_grows". The cast is needed because isalnum is undefined for negative values,
        // which a plain char can have.
        for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// A component of a type nothing derives from, which is looked up by its type record.
struct Tag final : Component {
    // Tells one tag from another; the test uses 0 for "none found", so real tags get other
    // numbers.
    int id = 0;
};

// Asks for the object's tag when it goes, as a piece's parts ask for the piece.
struct TagReader : Component {
    // Points at a variable of the test, which outlives this component. It has to be set before the
    // object is destroyed, since onDestroy writes through it unchecked.
    const Tag** seen = nullptr;
    void onDestroy() override { *seen = gameObject().getComponent<Tag>(); }
};

TEST(Objects, AFinalComponentIsFoundAfterComponentsComeAndGo) {
    struct Case {
        const char* what;
        // Makes the change and returns what a lookup finds afterwards, or null.
        std::function<const Tag*(GameObject&, testing::TestWorld&)> after;
        int wantId;  // 0: none found
    } cases[] = {
        {"the tag stays", [](GameObject& o, testing::TestWorld&) { return o.getComponent<Tag>(); }, 1},
        {"the tag is destroyed",
         [](GameObject& o, testing::TestWorld& tw) {
             // The destroy is carried out in the frame that follows, so the lookup comes after it.
             destroy(o.getComponent<Tag>());
             tw.frame();
             return o.getComponent<Tag>();
         },
         0},
        {"a second tag is added and the first destroyed",
         [](GameObject& o, testing::TestWorld& tw) {
             Tag* first = o.getComponent<Tag>();
             // Both tags are on the object for a while. Once the first is gone, the lookup must
             // come to the second and neither return the old pointer nor give up.
             o.addComponent<Tag>().id = 2;
             destroy(first);
             tw.frame();
             return o.getComponent<Tag>();
         },
         2},
        {"the object goes, asked from its destroy call",
         [](GameObject& o, testing::TestWorld& tw) {
             // Starts out as the real tag, so the null at the end proves two things: onDestroy
             // ran, and the lookup made from it found nothing. The object itself is gone by the
             // time the pointer is returned.
             const Tag* seen = o.getComponent<Tag>();
             o.addComponent<TagReader>().seen = &seen;
             destroy(&o);
             tw.frame();
             return seen;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestWorld tw;
        GameObject& o = GameObject::create("piece");
        // A plain component goes in first, so the tag is not simply the first in the object's
        // list.
        o.addComponent<Component>();
        o.addComponent<Tag>().id = 1;
        ASSERT_EQ(o.getComponent<Tag>()->id, 1);
        const Tag* found = c.after(o, tw);
        EXPECT_EQ(found ? found->id : 0, c.wantId);
    }
}

// The kind that others derive from: a search for it must also return the Round components.
struct Shape : Component {
    int id = 0;
};
struct Round final : Shape {};

// The components of a kind under an object come in one order, the object's own first and then
// each child's subtree, whether listed or visited, for a final kind and for one others derive
// from; inactive objects only when asked for, a component that is going never.
TEST(Objects, ComponentsUnderAnObjectComeInTreeOrder) {
    testing::TestWorld tw;
    GameObject& root = GameObject::create("root");
    GameObject& a = GameObject::create("a", &root);
    GameObject& a1 = GameObject::create("a1", &a);
    GameObject& hidden = GameObject::create("hidden", &root);
    GameObject& b = GameObject::create("b", &root);
    // The cast gives both branches of the conditional the type Shape&, which is what add returns;
    // the component made is still a Round.
    auto add = [](GameObject& o, int id, bool round) -> Shape& {
        Shape& s = round ? static_cast<Shape&>(o.addComponent<Round>()) : o.addComponent<Shape>();
        s.id = id;
        return s;
    };
    add(root, 1, true);
    add(root, 2, false);
    // The grandchild gets its component before its parent does, so order of creation and order in
    // the tree differ: 3 is made before 4 but has to be listed after it.
    add(a1, 3, true);
    add(a, 4, true);
    add(hidden, 5, true);
    add(b, 6, false);
    // Stands between 6 and 8 on the same object, so its removal must leave the order of its
    // neighbours alone.
    Shape& going = add(b, 7, true);
    add(b, 8, true);
    hidden.setActive(false);
    destroy(&going);
    tw.world.step(0);  // the destroy is carried out; `going` is gone
    auto ids = [](const auto& list) {
        std::vector<int> out;
        for (const Shape* s : list) out.push_back(s->id);
        return out;
    };
    // A lambda can't be called with an explicit template argument in the usual way, so the kind
    // comes as an empty type_identity value and is read back from its type.
    auto visited = [&](bool inactive, auto kind) {
        std::vector<int> out;
        root.forEachComponentInChildren<typename decltype(kind)::type>([&](const Shape* s) { out.push_back(s->id); },
                                                                       inactive);
        return out;
    };
    // The root's own 1, then 4 on a, 3 on a1 below it, and 8 on b. The 5 is on the hidden object,
    // 7 has been destroyed, and 2 and 6 are plain shapes.
    EXPECT_EQ(ids(root.getComponentsInChildren<Round>()), (std::vector<int>{1, 4, 3, 8}));
    EXPECT_EQ(ids(root.getComponentsInChildren<Shape>()), (std::vector<int>{1, 2, 4, 3, 6, 8}));
    EXPECT_EQ(ids(root.getComponentsInChildren<Round>(true)), (std::vector<int>{1, 4, 3, 5, 8}));
    EXPECT_EQ(visited(false, std::type_identity<Round>{}), (std::vector<int>{1, 4, 3, 8}));
    EXPECT_EQ(visited(true, std::type_identity<Shape>{}), (std::vector<int>{1, 2, 4, 3, 5, 6, 8}));
}

// Passing its own type to InstanceList gives each kind a separate list, so an OtherListed does not
// turn up among the Listed.
struct Listed : Component, InstanceList<Listed> {};
struct OtherListed : Component, InstanceList<OtherListed> {};

// A set, because the list's order changes when a member goes and the test asks about membership
// only.
std::set<const Listed*> listedNow() {
    std::set<const Listed*> out;
    for (const Listed* l : InstanceList<Listed>::All()) out.insert(l);
    return out;
}

// A kind's list holds every member that exists on the thread, whatever becomes of the others, and
// the scene search's rule (searchFinds) picks from it exactly what the search finds.
TEST(Objects, AKindsListHoldsItsMembersAndTheSearchRulePicksWhatASearchFinds) {
    testing::TestWorld tw;
    GameObject& hidden = GameObject::create("hidden");
    hidden.setActive(false);
    GameObject& kept = GameObject::create("kept");
    tw.world.dontDestroyOnLoad(kept);
    GameObject& doomed = GameObject::create("doomed");
    // The five members cover the cases in which list and search could differ: in plain view, under
    // an inactive parent, under an object that survives scene loads, under one due to be
    // destroyed, and last in the list.
    Listed* shown = &GameObject::create("shown").addComponent<Listed>();
    Listed* underHidden = &GameObject::create("child", &hidden).addComponent<Listed>();
    Listed* persistent = &GameObject::create("child", &kept).addComponent<Listed>();
    Listed* dying = &GameObject::create("child", &doomed).addComponent<Listed>();
    Listed* lastMade = &GameObject::create("last").addComponent<Listed>();
    GameObject::create("other").addComponent<OtherListed>();
    // The list takes no notice of activity, so the one under the hidden object is in it too.
    EXPECT_EQ(listedNow(), (std::set<const Listed*>{shown, underHidden, persistent, dying, lastMade}));
    EXPECT_EQ(InstanceList<OtherListed>::All().size(), 1u);

    // Due in a second, so it is still there after the single frame run further down.
    destroy(&doomed, 1.0f);  // still there, not yet going
    // Asks the rule about each member of the list and compares the answer with membership in a
    // full search, so that the two can't drift apart unnoticed.
    auto agrees = [&] {
        const std::vector<Listed*> found = tw.world.findObjectsOfType<Listed>();
        for (const Listed* l : InstanceList<Listed>::All())
            EXPECT_EQ(tw.world.searchFinds(*l), std::find(found.begin(), found.end(), l) != found.end()) << l->name();
    };
    agrees();
    {
        // The list belongs to the thread and not to a world, so it still shows the outer world's
        // members here. The rule has to turn them down because they belong to another world.
        World inner;  // another world of the thread searches its own scene
        for (const Listed* l : InstanceList<Listed>::All()) EXPECT_FALSE(inner.searchFinds(*l)) << l->name();
    }
    // The first one made goes: the last takes its place and every other stays.
    destroy(&shown->gameObject());
    tw.frame();
    EXPECT_EQ(listedNow(), (std::set<const Listed*>{underHidden, persistent, dying, lastMade}));
    agrees();
    // Starts at 1, so the 0 checked below must have been written by the thread. The join comes
    // before the read, which lets the two share the variable without a lock.
    std::size_t elsewhere = 1;
    std::thread([&] { elsewhere = InstanceList<Listed>::All().size(); }).join();
    EXPECT_EQ(elsewhere, 0u);
}

TEST(Objects, DestroyedObjectsGetTheirCallsAndLeaveAtFrameEnd) {
    testing::TestWorld tw;
    GameObject& root = GameObject::create("root");
    auto& c = GameObject::create("leaf", &root).addComponent<Counter>();
    Handle<Counter> h = &c;
    destroy(&root);
    // destroy marks the tree but removes nothing yet: until the frame ends, handles still hold and
    // the search still finds the leaf.
    EXPECT_TRUE(h);
    EXPECT_EQ(tw.world.findActive("leaf")->name, "leaf");
    tw.frame();
    // The handle is to a component of a child, and it empties although the destroy named the root
    // alone.
    EXPECT_FALSE(h);
    EXPECT_EQ(tw.world.findActive("leaf"), nullptr);
}

TEST(Scenes, LoadReplacesTheSceneAtFrameEndAndPersistentObjectsStay) {
    testing::TestWorld tw;
    // Shows when the scene's builder runs, not merely that it was registered.
    int built = 0;
    tw.world.registerScene("main", [&](Scene&) {
        ++built;
        GameObject::create("StartButton");
    });
    tw.world.registerScene("game", [&](Scene&) { GameObject::create("LevelManager"); });
    GameObject& ads = GameObject::create("Ads");
    tw.world.dontDestroyOnLoad(ads);
    GameObject::create("Transient");

    // This only asks for the load; the builder runs at the end of the next frame.
    tw.world.loadScene("main");
    EXPECT_EQ(built, 0);
    tw.frame();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(tw.world.scene().name(), "main");
    EXPECT_NE(tw.world.findActive("StartButton"), nullptr);
    // Made in the old scene and not marked to survive, so it goes with that scene, while Ads
    // stays.
    EXPECT_EQ(tw.world.findActive("Transient"), nullptr);
    EXPECT_NE(tw.world.findActive("Ads"), nullptr);

    struct Loader : Component {
        std::shared_ptr<AsyncOperation> op;
        void update() override {
            // Asked for once, from inside a frame; the check keeps later updates from starting a
            // second load.
            if (!op) op = World::current().loadSceneAsync("game");
        }
    };
    auto& loader = GameObject::create("Loader").addComponent<Loader>();
    tw.frame();  // asks for the load
    // Takes a share of the operation now. The loader belongs to the scene about to be replaced, so
    // the reference to it can't be used after the next frame.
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
    // Set before any frame runs, so the load can't complete first.
    op->allowSceneActivation = false;
    tw.runFrames(5);
    EXPECT_FALSE(op->isDone);
    // A held load stops at 0.9, so code that waits for progress to reach 1 before allowing
    // activation would wait for good.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    // One frame after permission is given the operation is done.
    tw.frame();
    EXPECT_TRUE(op->isDone);
}

TEST(Pool, ReleasedObjectsAreReused) {
    testing::TestWorld tw;
    // The pool calls this when it has no released object to hand out.
    ObjectPool pool([]() -> GameObject& { return GameObject::create("Item"); });
    GameObject& a = pool.get();
    // Releasing switches the object off but does not destroy it, so the reference stays good and
    // the next get can return the same object.
    pool.release(a);
    EXPECT_FALSE(a.activeSelf());
    GameObject& b = pool.get();
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(b.activeSelf());
    // Counts objects made, not calls to get: two calls, one object.
    EXPECT_EQ(pool.createdCount(), 1);
}

}  // namespace
}  // namespace orv
