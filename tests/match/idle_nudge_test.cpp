// The idle hint: on boards whose pieces fall different ways, pieces nudge towards their squares'
// falling direction now and then, never more than 0.1 units, and snap back when anything happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "match/idle_direction_hint.h"
#include "moves_scene.h"

namespace orv {
namespace {

using testing::BoardFixtureOptions;
using testing::PlayScene;

const std::vector<std::string> kCells = {". . . .", ". . . .", ". . . ."};
const std::vector<std::string> kPieces = {"0 1 2 3", "2 3 4 0", "4 0 1 2"};

// The two right columns fall upwards.
BoardFixtureOptions twoDirections() {
    BoardFixtureOptions o;
    nlohmann::json cells = nlohmann::json::array();
    for (int r = 0; r < 3; ++r)
        for (int c = 2; c < 4; ++c) cells.push_back({{"at", {c, r}}, {"fall", "up"}});
    o.board["cells"] = cells;
    return o;
}

struct IdleScene : PlayScene {
    explicit IdleScene(BoardFixtureOptions o) : PlayScene(kCells, kPieces, o) {
        play();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) rest.push_back(fixture.item(c, r)->transform().localPosition());
        lm->startRoutine(IdleDirectionHint::IdleItemsDirection());
    }
    // Runs the world frame by frame and returns the largest distance of any piece from its rest
    // position (and, through `each`, lets a test act in between).
    float watch(double seconds, const std::function<void()>& each = {}) {
        float most = 0;
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            world.frame();
            if (each) each();
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) {
                    Item* it = fixture.item(c, r);
                    if (!it) continue;
                    const Vec3 d = it->transform().localPosition() - rest[static_cast<std::size_t>(r * 4 + c)];
                    most = std::max(most, std::sqrt(d.x * d.x + d.y * d.y));
                }
        }
        return most;
    }
    std::vector<Vec3> rest;
};

TEST(IdleNudge, ABoardWithOneFallingDirectionNeverNudges) {
    IdleScene s{BoardFixtureOptions{}};
    EXPECT_EQ(s.watch(12), 0.0f);
}

TEST(IdleNudge, PiecesNudgeTowardsTheirFallingDirectionByAtMostATenth) {
    IdleScene s(twoDirections());
    EXPECT_EQ(s.watch(2.9), 0.0f);  // the first wave comes after 3 s
    Item* up = s.fixture.item(3, 1);
    Item* down = s.fixture.item(0, 1);
    float upMost = 0, downMost = 0;
    const float most = s.watch(1.5, [&] {
        upMost = std::max(upMost, up->transform().localPosition().y - s.rest[7].y);
        downMost = std::max(downMost, s.rest[4].y - down->transform().localPosition().y);
    });
    EXPECT_GT(most, 0.05f);
    EXPECT_LE(most, 0.1f + 1e-4f);
    EXPECT_GT(upMost, 0.05f);       // an upward square's piece went up
    EXPECT_GT(downMost, 0.05f);     // a downward one's went down
    EXPECT_EQ(s.watch(0.1), 0.0f);  // all back at rest between waves
}

struct SnapCase {
    const char* name;
    std::function<void(PlayScene&, Item&)> act;
};

class IdleSnapBack : public ::testing::TestWithParam<SnapCase> {};

TEST_P(IdleSnapBack, ANudgedPieceSnapsBackWhenSomethingHappensToIt) {
    IdleScene s(twoDirections());
    Item* piece = s.fixture.item(3, 2);  // the furthest along its sequence: nudged first
    const Vec3 rest = s.rest[11];
    ASSERT_TRUE(s.world.runUntil([&] { return std::fabs(piece->transform().localPosition().y - rest.y) > 0.03f; }, 5));
    GetParam().act(s, *piece);
    s.world.frame();
    s.world.frame();
    EXPECT_EQ(piece->transform().localPosition(), rest);
    // It stays there while the others of the wave go on.
    for (int i = 0; i < 20; ++i) {
        GetParam().act(s, *piece);
        s.world.frame();
        EXPECT_EQ(piece->transform().localPosition(), rest);
    }
}

INSTANTIATE_TEST_SUITE_P(Events, IdleSnapBack,
                         ::testing::Values(SnapCase{"Falls", [](PlayScene&, Item& p) { p.falling = true; }},
                                           SnapCase{"IsMarked", [](PlayScene&, Item& p) { p.destroyNext = true; }},
                                           SnapCase{"IsTouched",
                                                    [](PlayScene& s, Item&) { s.lm->dragBlocked = true; }}),
                         [](const ::testing::TestParamInfo<SnapCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orv
