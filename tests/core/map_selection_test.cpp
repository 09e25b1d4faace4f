// Choosing a level on the map: the lock on a level whose predecessor has no star, the cap of three
// wins a day, the popups that keep a tap from opening another, and the avatar.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "core/map_selection.h"
#include "core/menu_reference.h"
#include "core/win_sequence.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "play/preference_keys.h"
#include "support/test_world.h"

namespace orv {
namespace {

// A small map whose buttons, path stops and avatar are set up by hand. The world is the first
// member because the objects created in the constructor live in it, and it is destroyed last.
struct MapScene {
    testing::TestWorld tw;
    LevelsMap* map = nullptr;
    GameObject* avatar = nullptr;
    std::vector<MapLevel*> buttons;
    std::vector<int> selected;  // levels announced through LevelSelected
    int subscription = 0;

    explicit MapScene(int levels = 6) {
        GameObject& root = GameObject::create("LevelsMap");
        // Inactive while it is put together, so that show() is what first activates the map, with
        // its buttons, locks and path already in place. Tests can store preferences before that.
        root.setActive(false);
        map = &root.addComponent<LevelsMap>();
        avatar = &GameObject::create("Avatar", &root);
        map->avatar = avatar;
        for (int n = 1; n <= levels; ++n) {
            GameObject& b = GameObject::create("Level" + std::to_string(n), &root);
            // Level n stands at (n, 2n), so level 4 is at (4, 8); tests compare the avatar's
            // position with this.
            b.transform().setLocalPosition({static_cast<float>(n), static_cast<float>(2 * n), 0});
            auto& level = b.addComponent<MapLevel>();
            level.Number = n;
            level.Lock = &GameObject::create("Lock", &b);
            map->MapLevels.emplace_back(&level);
            map->pathStops.push_back(b.transform().localPosition());
            buttons.push_back(&level);
        }
        // The event is static and outlives the scene. The callback holds this object's address, so
        // the destructor has to unsubscribe it, or a later test's selection would write into a
        // dead object.
        subscription = LevelsMap::LevelSelected.subscribe(
            [this](LevelsMap*, const LevelReachedEventArgs& args) { selected.push_back(args.Number); });
    }
    ~MapScene() { LevelsMap::LevelSelected.unsubscribe(subscription); }

    void show() {
        map->gameObject().setActive(true);
        tw.frame();
    }
};

TEST(MapSelectionTest, LevelOneIsNeverLockedAndALevelWaitsForAStarOnTheOneBefore) {
    MapScene scene;
    EXPECT_FALSE(LevelsMap::IsLevelLocked(1));
    EXPECT_TRUE(LevelsMap::IsLevelLocked(5));  // level 4 has no stored stars
    // A stored 0 must lock the next level just as a missing value does; the first star on level 4
    // opens level 5.
    pref::LevelStars(4).set(0);
    EXPECT_TRUE(LevelsMap::IsLevelLocked(5));
    pref::LevelStars(4).set(1);
    EXPECT_FALSE(LevelsMap::IsLevelLocked(5));

    // The stars are stored before the map is shown, and the buttons take their lock state from
    // them at that point.
    scene.show();
    EXPECT_FALSE(scene.buttons[0]->IsLocked);
    EXPECT_FALSE(scene.buttons[0]->Lock->activeSelf());
    EXPECT_TRUE(scene.buttons[3]->IsLocked);  // level 4: level 3 has no star
    EXPECT_TRUE(scene.buttons[3]->Lock->activeSelf());
    EXPECT_FALSE(scene.buttons[4]->IsLocked);
    EXPECT_FALSE(scene.buttons[4]->Lock->activeSelf());
}

// A win is stored with 0 stars, which on its own would keep level 5 locked as in the test before.
// The win itself therefore has to count, and only for the next level: 6 stays locked because 5 was
// not won.
TEST(MapSelectionTest, AWinBelowTheFirstStarStillOpensTheNextLevel) {
    testing::TestWorld tw;
    StoreWinResults(4, 90, 0);
    EXPECT_EQ(pref::LevelStars(4).get(), 0);
    EXPECT_FALSE(LevelsMap::IsLevelLocked(5));
    EXPECT_TRUE(LevelsMap::IsLevelLocked(6));  // only the one after the won level
}

TEST(MapSelectionTest, ShowingTheMapWritesTheLocalDateAsThePlayDay) {
    MapScene scene;
    // No play day is stored until the map is shown for the first time.
    EXPECT_EQ(PlayDateText(), kNoDateText);
    scene.show();
    std::string today = LevelsMap::LocalDateText();
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(today[4], '-');
    EXPECT_EQ(today[7], '-');
    EXPECT_EQ(pref::TodayDate.get(), today);
    EXPECT_EQ(PlayDateText(), today);
}

TEST(MapSelectionTest, ALevelOpensAfterTwoWinsOfTheDayButNotAfterThree) {
    MapScene scene;
    scene.map->IsConfirmationEnabled = true;
    scene.show();
    // Wins are counted per level and per day, and this key is level 1 today. The list of
    // selections grows with 2 wins stored and stays the same with 3.
    const PrefKey<int> key = pref::LevelWinsOn(1, LevelsMap::LocalDateText());
    key.set(2);
    scene.buttons[0]->OnTap();
    EXPECT_EQ(scene.selected, std::vector<int>{1});
    key.set(3);
    scene.buttons[0]->OnTap();
    EXPECT_EQ(scene.selected, std::vector<int>{1});
    // Wins of another day do not count today.
    key.set(0);
    pref::LevelWinsOn(1, kNoDateText).set(7);
    scene.buttons[0]->OnTap();
    EXPECT_EQ(scene.selected, (std::vector<int>{1, 1}));
}

TEST(MapSelectionTest, ALockedLevelWithConfirmationOffOnlyMovesTheAvatar) {
    MapScene scene;
    scene.show();
    // With confirmation off a tap goes to the avatar, even on a locked level, and no selection is
    // announced. With it on, the tap announces the level and the avatar stays where it was.
    scene.map->IsConfirmationEnabled = false;
    scene.buttons[3]->OnTap();  // level 4, locked
    EXPECT_TRUE(scene.selected.empty());
    EXPECT_FLOAT_EQ(scene.avatar->transform().position().x, 4);
    EXPECT_FLOAT_EQ(scene.avatar->transform().position().y, 8);

    scene.map->IsConfirmationEnabled = true;
    scene.buttons[0]->OnTap();  // open, but the avatar stays
    EXPECT_EQ(scene.selected, std::vector<int>{1});
    EXPECT_FLOAT_EQ(scene.avatar->transform().position().x, 4);
}

TEST(MapSelectionTest, TapsAreIgnoredWhileTheMapTakesNoClicks) {
    MapScene scene;
    scene.show();
    scene.map->IsClickEnabled = false;
    scene.buttons[0]->OnTap();
    EXPECT_TRUE(scene.selected.empty());
}

TEST(MapSelectionTest, TheWalkFollowsThePathThroughTheLevelsInBetween) {
    MapScene scene(4);
    // A zigzag: the straight line from level 1 to level 4 runs far from levels 2 and 3.
    const std::vector<Vec3> stops = {{0, 0, 0}, {3, 2, 0}, {0, 4, 0}, {3, 6, 0}};
    // Button positions and path stops are separate data, so both are moved; otherwise the avatar
    // would walk a path that misses the buttons.
    for (std::size_t i = 0; i < stops.size(); ++i) scene.buttons[i]->transform().setLocalPosition(stops[i]);
    scene.map->pathStops = stops;
    pref::ReachedLevel.set(4);
    scene.show();
    // Teleporting puts the avatar on level 1 at once, so the walk measured below starts from a
    // known stop.
    scene.map->TranslationType = TranslationType::Teleportation;
    scene.map->GoToLevel(1);
    scene.map->TranslationType = TranslationType::Walk;
    scene.map->walkSpeed = 5;
    scene.buttons[3]->OnTap();

    float nearest2 = 1e9f, nearest3 = 1e9f, pathLength = 0;
    Vec3 last = scene.avatar->transform().position();
    double arrived = -1;
    // At most 600 frames, so an avatar that never arrives ends in the failed check below and not
    // in an endless loop. A negative arrival time means it is still under way.
    for (int frame = 0; frame < 600 && arrived < 0; ++frame) {
        scene.tw.frame();
        const Vec3 p = scene.avatar->transform().position();
        pathLength += std::hypot(p.x - last.x, p.y - last.y);
        last = p;
        nearest2 = std::min(nearest2, std::hypot(p.x - 3, p.y - 2));
        nearest3 = std::min(nearest3, std::hypot(p.x - 0, p.y - 4));
        if (!scene.map->Walking()) arrived = scene.tw.world.time().unscaledTime;
    }
    ASSERT_GT(arrived, 0) << "the avatar never arrived";
    EXPECT_NEAR(last.x, 3, 1e-3);
    EXPECT_NEAR(last.y, 6, 1e-3);
    EXPECT_LT(nearest2, 0.05f);  // it went by both levels in between
    EXPECT_LT(nearest3, 0.05f);
    // At its pace along the curve, not across: the way is longer than the straight 6.7 units.
    EXPECT_GT(pathLength, 9);
    // Time counts from the start of the world, which includes the frame run by show(); the
    // tolerance takes that up.
    EXPECT_NEAR(arrived, pathLength / 5, 0.1);

    // Leaving the map mid-walk: back on it, the avatar stands at the level it was going to.
    scene.buttons[0]->OnTap();
    // At 5 units a second this covers about 1.5 units, so the avatar is still far from its goal
    // when the map closes.
    scene.tw.runFor(0.3);
    scene.map->gameObject().setActive(false);
    scene.map->gameObject().setActive(true);
    EXPECT_FALSE(scene.map->Walking());
    EXPECT_NEAR(scene.avatar->transform().position().x, 0, 1e-3);
    EXPECT_NEAR(scene.avatar->transform().position().y, 0, 1e-3);
}

TEST(MapSelectionTest, ThePathRunsThroughEveryStop) {
    const std::vector<Vec3> stops = {{0, 0, 0}, {3, 2, 0}, {0, 4, 0}, {3, 6, 0}};
    struct Case {
        float at;
        Vec3 expected;
    };
    // A whole number is the index of a stop, and values outside the range are held at the ends: -1
    // gives the first stop and 7 the last, index 3.
    for (const Case& c : {Case{0, stops[0]}, Case{1, stops[1]}, Case{2, stops[2]}, Case{3, stops[3]},
                          Case{-1, stops[0]}, Case{7, stops[3]}}) {
        const Vec3 p = PathPoint(stops, c.at);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.at;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.at;
    }
    EXPECT_NEAR(PathPoint({{5, 5, 0}}, 0.5f).x, 5, 1e-6);  // a map of one level
}

// The start popup opens for a selected level unless a popup is already open.
struct PopupScene {
    GameObject* canvas = nullptr;
    GameObject* menuPlay = nullptr;
    GameObject* gemsShop = nullptr;
    GameObject* liveShop = nullptr;
    MenuReference* menus = nullptr;

    // Needs a TestWorld to exist already. Each popup starts hidden, and its name matters because a
    // test finds it on the canvas by that name.
    PopupScene() {
        canvas = &GameObject::create("CanvasGlobal");
        menus = &canvas->addComponent<MenuReference>();
        for (auto [slot, name] : {std::pair{&menuPlay, "MenuPlay"}, {&gemsShop, "GemsShop"}, {&liveShop, "LiveShop"}}) {
            *slot = &GameObject::create(name, canvas);
            (*slot)->setActive(false);
        }
        menus->MenuPlay = menuPlay;
        menus->GemsShop = gemsShop;
        menus->LiveShop = liveShop;
    }
};

TEST(StartPopupTest, OpensTheStartPopupAndStoresTheLevel) {
    testing::TestWorld tw;
    PopupScene scene;
    // Calls the click handler directly, with no map as sender; the level number in the arguments
    // is what ends up in OpenLevel.
    StartPopupOpener::OnLevelClicked(nullptr, {7});
    EXPECT_TRUE(scene.menuPlay->activeSelf());
    EXPECT_EQ(pref::OpenLevel.get(), 7);
}

TEST(StartPopupTest, OpensNothingWhileAShopOrTheStartPopupIsOpen) {
    for (const char* open : {"MenuPlay", "GemsShop", "LiveShop"}) {
        SCOPED_TRACE(open);
        // A new world and scene for each popup, so nothing opened or stored in one pass can affect
        // the next.
        testing::TestWorld tw;
        PopupScene scene;
        scene.canvas->find(open)->setActive(true);
        StartPopupOpener::OnLevelClicked(nullptr, {3});
        EXPECT_EQ(pref::OpenLevel.get(), 0);
        // When the start popup is the one the test opened, it is active anyway, so only the
        // unchanged preference can show that the click was ignored.
        if (std::string(open) != "MenuPlay") {
            EXPECT_FALSE(scene.menuPlay->activeSelf());
        }
    }
}

TEST(StartPopupTest, OpensNothingWhileThePointerIsOverTheInterface) {
    testing::TestWorld tw;
    PopupScene scene;
    tw.world.input().setPointerOverUI(true);
    StartPopupOpener::OnLevelClicked(nullptr, {2});
    EXPECT_FALSE(scene.menuPlay->activeSelf());
}

}  // namespace
}  // namespace orv
