// What the start popup says a level asks against what its boards hold once it starts: for every
// shipped level, each target's number on the map (read from the level's description, before the
// boards exist) is the number its slot shows when play begins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/level_data.h"
#include "board/loading_manager.h"
#include "board/target_counter.h"
#include "core/map_selection.h"
#include "gui/play_view.h"
#include "platform/prefs.h"
#include "play/preference_keys.h"
#include "scene_driver.h"

namespace orv::testing {
namespace {

// The numbers the target slots under `row` show, a tick counting as 0.
std::vector<int> slotCounts(Game& g, const std::string& owner, const std::string& row) {
    std::vector<int> counts;
    for (int i = 1; i <= 3; ++i) {
        GameObject* slots = g.tw.world.findActive(owner);
        GameObject* count = slots ? slots->find(row + "/Target" + std::to_string(i) + "/Count") : nullptr;
        GameObject* tick = slots ? slots->find(row + "/Target" + std::to_string(i) + "/Tick") : nullptr;
        if (!count) break;
        auto* text = count->getComponent<UIText>();
        if (text && text->enabled() && !text->text.empty()) counts.push_back(std::stoi(text->text));
        else if (tick && tick->activeInHierarchy()) counts.push_back(0);
    }
    return counts;
}

TEST(TargetCounts, TheStartPopupShowsWhatTheBoardsHoldWhenTheLevelStarts) {
    int levels = 0;
    {
        Game g("game");
        while (LoadingManager::Exists(levels + 1)) ++levels;
    }
    ASSERT_GT(levels, 30);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Game g("game");
        pref::ReachedLevel.set(1000);
        StartPopupOpener::OpenMenuPlay(level);
        g.tw.runFor(1);
        ASSERT_NE(g.shown("MenuPlay"), nullptr);
        const std::vector<int> onTheMap = slotCounts(g, "MenuPlay", "Image/Targets");
        g.tapButton("Play");
        ASSERT_TRUE(g.tw.runUntil(
            [] {
                return LevelManager::GetGameStatus() == GameState::WaitForPopup ||
                       LevelManager::GetGameStatus() == GameState::Playing;
            },
            20));
        g.tw.frame();
        EXPECT_EQ(onTheMap, slotCounts(g, "Canvas", "Targets"));
        EXPECT_FALSE(onTheMap.empty());
    }
}

}  // namespace
}  // namespace orv::testing
