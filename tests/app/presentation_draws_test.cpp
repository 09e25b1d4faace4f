// What is only seen or heard draws from a stream of its own: a game without the destroyed pieces'
// sounds, or without the combo words, deals the same pieces and ends with the same result, field by
// field, as the full game of the same level and seed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/scenes.h"
#include "bot/autoplay.h"
#include "core/level_manager.h"
#include "gui/sound_base.h"
#include "platform/world.h"

namespace orv {
namespace {

AutoplayResult play(int level, unsigned seed, std::function<void(World&)> change) {
    AutoplayOptions options;
    options.registerScenes = registerScenes;
    options.onFrame = std::move(change);
    return runAutoplay(level, seed, options);
}

TEST(PresentationDraws, LeavingOutASoundOrAWordPlaysTheSameGame) {
    struct Case {
        const char* name;
        std::function<void(World&)> change;
    } cases[] = {
        {"no sound for a destroyed piece",
         [](World&) {
             if (SoundBase::Instance) SoundBase::Instance->clips(Sound::destroy).clear();
         }},
        {"no combo words",
         [](World&) {
             if (LevelManager::THIS) LevelManager::THIS->gratzWords.clear();
         }},
    };
    struct Run {
        int level;
        unsigned seed;
    } runs[] = {{1, 1}, {3, 2}, {7, 3}, {12, 4}, {20, 5}};
    for (const Run& r : runs) {
        const AutoplayResult full = play(r.level, r.seed, {});
        ASSERT_TRUE(full.status == AutoplayStatus::Won || full.status == AutoplayStatus::Lost) << full.line;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "level " << r.level << " seed " << r.seed << ", " << c.name);
            const AutoplayResult changed = play(r.level, r.seed, c.change);
            EXPECT_EQ(changed.status, full.status);
            EXPECT_EQ(changed.line, full.line);
            EXPECT_EQ(changed.score, full.score);
            EXPECT_EQ(changed.stars, full.stars);
            EXPECT_EQ(changed.moves, full.moves);
            EXPECT_EQ(changed.limitLeft, full.limitLeft);
        }
        // The change is heard: the full game's destroyed pieces sound.
        EXPECT_NE(full.sounds.find("destroy"), std::string::npos) << full.sounds;
    }
}

}  // namespace
}  // namespace orv
