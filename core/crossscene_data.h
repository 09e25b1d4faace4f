// Values that outlive scene loads: which level the map should open next, whether the last level
// was won, and how many levels were started since the program began. Per thread, like every
// process-wide value of the game, so that each simulator thread plays a world of its own.
#pragma once

#include <string>

#include "platform/texts.h"

namespace orv {

struct CrosssceneData {
    // Set when the complete popup closes; cleared when a level's start popup opens.
    inline static thread_local bool openNextLevel = false;
    inline static thread_local bool win = false;
    // Levels started since the program began; the level controller adds one per preparation.
    inline static thread_local int passLevelCounter = 0;
    inline static thread_local int totalLevels = 0;
    inline static thread_local std::string selectedLanguage;
    // The level the map's editor button asks the level editor to open; 0 once it has.
    inline static thread_local int editLevel = 0;
    // The level editor has been open in this run: the map offers the way back to it.
    inline static thread_local bool editorOpened = false;

    // Back to the values of a program that has just started (tests).
    static void reset() {
        openNextLevel = false;
        win = false;
        passLevelCounter = 0;
        totalLevels = 0;
        selectedLanguage.clear();
        editLevel = 0;
        editorOpened = false;
        texts::use("en");
    }
};

}  // namespace orv
