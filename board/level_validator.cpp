/*
 * Walks an assets folder and gathers the content problems of its levels in one Report, going on to
 * the next level after a bad one. CheckFolder loads the shared files first and gives up if they
 * fail, then takes level numbers from the file names, holds the target lists against them and
 * calls CheckLevel in ascending order. CheckLevel works in stages: reading, designer pieces and
 * tutorial text, tutorial steps, playability, and last the targets. The stages before playability
 * end the level's check if they find anything. Content errors thrown on the way are turned into
 * problems.
 */
#include "board/level_validator.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "board/blocker_templates.h"
#include "board/level_playability.h"
#include "board/level_reachability.h"
#include "board/loading_manager.h"
#include "board/target_container.h"
#include "board/tutorial_steps.h"
#include "platform/resources.h"

namespace orv {

namespace {
// The square kinds a level's boards carry, as layers or obstacles.
std::set<std::string> kindsOnBoards(const LevelData& level) {
    // Holds names rather than enum values, because the result is compared with the prefab names of
    // the target kinds.
    std::set<std::string> kinds;
    for (const FieldData& fd : level.fields)
        for (const SquareBlocks& cell : fd.levelSquares) {
            if (cell.isHole()) continue;
            for (const auto& l : cell.blocks) kinds.insert(squareTypeName(l.squareType));
            if (cell.obstacle != SquareTypes::NONE) kinds.insert(squareTypeName(cell.obstacle));
        }
    return kinds;
}

// The level number in a file name, or nothing (with a problem) when it is 0 or too large.
std::optional<int> levelNumber(const std::string& digits, const std::string& path, LevelValidator::Report& report) {
    int n = 0;
    // from_chars does not throw: a number too large for an int comes back as an error code, and
    // `end` shows whether all the characters were used.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > LoadingManager::maxLevelNumber) {
        report.problems.push_back({path + ".json", -1, -1, -1,
                                   fmt::format("the level number {} in the file name is outside 1 to {}", digits,
                                               LoadingManager::maxLevelNumber)});
        return std::nullopt;
    }
    return n;
}

// The kind of ingredient does not matter here, and neither does the number; LevelReachability does
// the count for each kind.
bool hasIngredientSource(const LevelData& level) {
    for (const FieldData& fd : level.fields)
        for (const SquareBlocks& cell : fd.levelSquares) {
            if (cell.item.ItemType == ItemsTypes::INGREDIENT) return true;
            for (const auto& s : cell.spawners)
                if (s.SpawnersType == Spawners::Ingredient || s.SpawnersType_2 == Spawners::Ingredient) return true;
        }
    return false;
}
}  // namespace

void LevelValidator::CheckLevel(Resources& resources, int number, Report& report) {
    std::string path = LoadingManager::LevelResourcePath(number);
    std::string file = path + ".json";
    ++report.levelsChecked;
    LevelData level(number);
    // The report is shared by all levels, so this level's own failures show as growth since this
    // point, not as a list that is no longer empty.
    std::size_t before = report.problems.size();
    try {
        LevelFormat::Read(resources.loadJson(path), file, level, report.problems);
    } catch (const ContentError& e) {
        report.problems.push_back({"", -1, -1, -1, e.what()});
        return;
    }
    LevelFormat::CheckDesignerMatches(level, file, report.problems);
    LevelFormat::CheckTutorialText(level, file, report.problems);
    // The two checks above run even when reading found problems, so the findings of all three are
    // reported together before the level is given up.
    if (report.problems.size() != before) return;
    TutorialSteps::Check(level, file, report.problems);
    if (report.problems.size() != before) return;
    // No early return follows: a board that cannot be played says nothing about the target list,
    // so problems of both are reported in one run.
    LevelPlayability::Check(level, file, report.problems);

    std::string targetsPath = TargetLevel::resourcePathFor(number);
    std::string targetsFile = targetsPath + ".json";
    if (!resources.exists(targetsPath)) {
        report.problems.push_back(
            {targetsFile, -1, -1, -1, fmt::format("missing: level {} has no target list", number)});
        return;
    }
    try {
        auto kinds = TargetEditorScriptable::Load(resources);
        TargetLevel list = TargetLevel::Load(resources, number, *kinds);
        if (list.targets.empty())
            report.problems.push_back({targetsFile, -1, -1, -1, "targets: the level has no target"});
        std::set<std::string> onBoards = kindsOnBoards(level);
        for (std::size_t i = 0; i < list.targets.size(); ++i) {
            const TargetObject& t = list.targets[i];
            const TargetContainer& kind = kinds->targets[static_cast<std::size_t>(t.type)];
            std::string where = fmt::format("targets[{}] ({})", i, kind.name);
            if (kind.setCount == SetCount::Manually && t.count <= 0)
                report.problems.push_back(
                    {targetsFile, -1, -1, -1, where + ": count: a written-in target needs a count above 0"});
            // A kind without prefabs names no blocks to look for and is exempt; otherwise one of
            // its prefabs on any board is enough.
            if (kind.setCount == SetCount::FromLevel && !kind.prefabs.empty() &&
                std::none_of(kind.prefabs.begin(), kind.prefabs.end(),
                             [&](const std::string& p) { return onBoards.count(p) > 0; }))
                report.problems.push_back(
                    {targetsFile, -1, -1, -1, where + ": none of its blocks is on the level's boards"});
            // A count above 0 is left to LevelReachability, which weighs it against what the
            // boards bring.
            if (kind.collectAction == CollectingTypes::ReachBottom && !hasIngredientSource(level) && t.count <= 0)
                report.problems.push_back({targetsFile, -1, -1, -1, where + ": no ingredient to bring down"});
            for (const TargetSprite& s : t.sprites) {
                std::smatch m;
                static const std::regex plain("item/([0-9]+)");
                // The length test comes first so that stoi sees at most two digits and cannot
                // overflow. Colours count from 0: with a colorLimit of 6, item/5 passes and item/6
                // is reported.
                if (std::regex_match(s.icon, m, plain) && (m[1].length() > 2 || std::stoi(m[1]) >= level.colorLimit))
                    report.problems.push_back({targetsFile, -1, -1, -1,
                                               fmt::format("{}: sprites: colour {} is not among the level's {} colours",
                                                           where, m[1].str(), level.colorLimit)});
            }
        }
        // Has to get the same kinds the list was loaded with, since each target's type is an index
        // into them.
        LevelReachability::Check(level, list, *kinds, file, targetsFile, report.problems);
    } catch (const ContentError& e) {
        report.problems.push_back({"", -1, -1, -1, e.what()});
    }
}

LevelValidator::Report LevelValidator::CheckFolder(const std::filesystem::path& assetsRoot) {
    Report report;
    Resources resources(assetsRoot);
    for (const char* shared : {TargetEditorScriptable::resourcePath, BlockerTemplates::resourcePath}) {
        try {
            if (!resources.exists(shared)) {
                report.problems.push_back({std::string(shared) + ".json", -1, -1, -1, "missing"});
                continue;
            }
            // The loaded objects are thrown away; what matters is whether loading throws. Wrapping
            // the name in a std::string compares the text and not the pointers.
            if (std::string(shared) == TargetEditorScriptable::resourcePath)
                (void)TargetEditorScriptable::Load(resources);
            else (void)BlockerTemplates::Load(resources);
        } catch (const ContentError& e) {
            report.problems.push_back({"", -1, -1, -1, e.what()});
        }
    }
    // CheckLevel loads the target kinds again for each level, so going on with a broken file could
    // repeat the same problem level after level.
    if (!report.problems.empty()) return report;

    static const std::regex levelName("Levels/Level_([0-9]+)");
    static const std::regex targetName("Levels/Targets/TargetLevel([0-9]+)");
    // Sorted and free of duplicates, which the search for gaps below depends on.
    std::set<int> levels;
    for (const std::string& p : resources.list("Levels")) {
        std::smatch m;
        if (!std::regex_match(p, m, levelName)) continue;
        if (auto n = levelNumber(m[1].str(), p, report)) levels.insert(*n);
    }
    for (const std::string& p : resources.list("Levels/Targets")) {
        std::smatch m;
        if (!std::regex_match(p, m, targetName)) continue;
        auto n = levelNumber(m[1].str(), p, report);
        // Needs the finished set of levels, so the level files are listed before the target lists.
        // A number that levelNumber refused already has its problem and gets no second one.
        if (n && !levels.count(*n))
            report.problems.push_back(
                {p + ".json", -1, -1, -1, fmt::format("a target list for level {}, which has no level file", *n)});
    }
    if (levels.empty()) report.problems.push_back({"Levels", -1, -1, -1, "no level file (Levels/Level_<n>.json)"});
    // The lowest number not yet accounted for. With levels 1, 2 and 5 it is 3 when 5 comes up,
    // giving "levels 3 to 4 are"; with 1 and 3 it is 2 when 3 comes up, giving "level 2 is".
    int expected = 1;
    for (int n : levels) {
        // One problem per gap, however wide: the file name's number allocates nothing.
        if (expected < n) {
            std::string which = expected + 1 == n ? fmt::format("level {} is", expected)
                                                  : fmt::format("levels {} to {} are", expected, n - 1);
            report.problems.push_back({LoadingManager::LevelResourcePath(expected) + ".json", -1, -1, -1,
                                       fmt::format("missing: levels are numbered from 1 without gaps; {} missing, "
                                                   "and level {} exists",
                                                   which, n)});
        }
        // Moves past n even after a gap, so the levels behind the gap do not report it again.
        expected = n + 1;
        CheckLevel(resources, n, report);
    }
    return report;
}

}  // namespace orv
