/*
 * Finds stored levels and turns one into a LevelData ready for play. A level is stored in its own
 * file or as an entry in a shared list, and its own file wins. LoadForPlay asks Exists first,
 * reads and checks the level, then sets up the targets on a copy. Content and json errors come
 * back as a null level with a reason, not as exceptions.
 */
#include "board/loading_manager.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "board/level_format.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace orv {

namespace {
constexpr const char* kSharedList = "Levels/LevelScriptable";
constexpr std::string_view kLevelFile = "Levels/Level_";  // and the level's number

// Logs before the move, as the text cannot be relied on afterwards. The null level is what marks
// the failure.
LevelLoadResult refuse(std::string why) {
    Log::error(why);
    return {nullptr, std::move(why)};
}
}  // namespace

std::string LoadingManager::LevelResourcePath(int level) { return std::string(kLevelFile) + std::to_string(level); }

bool LoadingManager::Exists(int level) { return Exists(Resources::current(), level); }

bool LoadingManager::Exists(Resources& resources, int level) {
    // LoadForPlay depends on this too: it uses the level less one as an index into the shared
    // list.
    if (level < 1) return false;
    if (resources.exists(LevelResourcePath(level))) return true;
    if (!resources.exists(kSharedList)) return false;
    try {
        const nlohmann::json& list = resources.loadJson(kSharedList);
        // Level 1 is entry 0, so a list of 10 entries holds levels 1 to 10.
        return list.contains("levels") && list["levels"].is_array() &&
               static_cast<std::size_t>(level) <= list["levels"].size();
    } catch (const ContentError&) {
        return false;
    }
}

int LoadingManager::LastLevel(Resources& resources) {
    // One look at the folder, not a file test per level: every start of play asks.
    std::set<int> stored;
    auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    for (const std::string& path : resources.list("Levels")) {
        if (!path.starts_with(kLevelFile)) continue;
        const std::string number = path.substr(kLevelFile.size());
        // At most nine digits, so up to 999999999, which fits an int and keeps stoi from throwing.
        if (number.empty() || number.size() > 9 || !std::all_of(number.begin(), number.end(), digit)) continue;
        const int level = std::stoi(number);
        // Level_07 reads as 7, whose own name is Level_7, so the padded file is left out.
        if (LevelResourcePath(level) == path) stored.insert(level);  // the name Exists looks for
    }
    // Counts up from 1 to the first gap: stored levels 1, 2 and 5 give 2, unless the shared list
    // supplies level 3. Exists is asked only about numbers the folder listing lacks.
    int last = 0;
    while (stored.contains(last + 1) || Exists(resources, last + 1)) ++last;
    return last;
}

LevelLoadResult LoadingManager::LoadForPlay(int currentLevel) {
    return LoadForPlay(Resources::current(), currentLevel);
}

// The second argument is ignored. A failure gives null, and its reason is found only in the log.
std::shared_ptr<LevelData> LoadingManager::LoadForPlay(int currentLevel, const std::shared_ptr<LevelData>&) {
    return LoadForPlay(currentLevel).level;
}

LevelLoadResult LoadingManager::LoadForPlay(Resources& resources, int currentLevel) {
    // Has to come first: the lookup in the shared list below does not check its index, and on
    // const json an index past the end is undefined behaviour.
    if (!Exists(resources, currentLevel))
        return refuse("Level " + std::to_string(currentLevel) + " has no stored description (" +
                      LevelResourcePath(currentLevel) + ".json)");
    try {
        // 1. A fresh description of the level.
        LevelData stored(currentLevel);
        stored.targetEditorObject = TargetEditorScriptable::Load(resources);
        stored.targetEditorArray = stored.targetEditorObject->targets;

        // 2. The stored level: its own file, or its entry in the shared list.
        std::string file;
        const nlohmann::json* node = nullptr;
        if (resources.exists(LevelResourcePath(currentLevel))) {
            file = LevelResourcePath(currentLevel) + ".json";
            node = &resources.loadJson(LevelResourcePath(currentLevel));
        } else {
            file = std::string(kSharedList) + ".json";
            node = &resources.loadJson(kSharedList)["levels"][static_cast<std::size_t>(currentLevel - 1)];
        }
        std::vector<LevelProblem> problems;
        LevelFormat::Read(*node, file, stored, problems);
        // Designer matches are looked for only in a level that was read without problems. Of the
        // problems found, only the first reaches the caller.
        if (problems.empty()) LevelFormat::CheckDesignerMatches(stored, file, problems);
        if (!problems.empty()) return refuse(problems.front().text());

        // 3. The play copy and its targets.
        auto play = std::make_shared<LevelData>(stored);
        play->levelNum = currentLevel;
        TargetLevel list = TargetLevel::Load(resources, currentLevel, *play->targetEditorObject);
        play->InitTargetObjects(list, true);
        return {play, {}};
    } catch (const ContentError& e) {
        return refuse(e.what());
    } catch (const nlohmann::json::exception& e) {
        return refuse(LevelResourcePath(currentLevel) + ".json: " + e.what());
    }
}

}  // namespace orv
