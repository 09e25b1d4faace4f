/*
 * Compares what a level's targets ask for with what its boards, spawners and settings can supply,
 * and appends a problem for each mismatch. Check first judges the level as a whole, by its star
 * thresholds and last board, then goes target by target, pairing each with its kind by index.
 * Problems about the level are filed under the level file and those about a target under the
 * targets file. The helpers answer questions of supply by scanning squares, and keep no state
 * between calls.
 */
#include "board/level_reachability.h"

#include <algorithm>
#include <regex>
#include <set>

#include <fmt/format.h>

namespace orv {

namespace {

// A score target counts stars unless it shows the score, and a level gives at most three.
constexpr int kMostStars = 3;

// The piece's colour is not looked at: one placed marmalade satisfies a marmalade picture of any
// colour the level has.
bool placesPiece(const LevelData& level, ItemsTypes kind) {
    for (const FieldData& fd : level.fields)
        for (const SquareBlocks& cell : fd.levelSquares)
            if (!cell.isHole() && cell.item.ItemType == kind) return true;
    return false;
}

// A spawner carries two slots, and a match in either is enough.
bool spawns(const LevelData& level, Spawners kind) {
    for (const FieldData& fd : level.fields)
        for (const SquareBlocks& cell : fd.levelSquares)
            for (const SpawnerDescription& s : cell.spawners)
                if (s.SpawnersType == kind || s.SpawnersType_2 == kind) return true;
    return false;
}

bool boardPlacesIngredients(const FieldData& fd) {
    return std::any_of(fd.levelSquares.begin(), fd.levelSquares.end(), [](const SquareBlocks& cell) {
        return !cell.isHole() && cell.item.ItemType == ItemsTypes::INGREDIENT;
    });
}

// Ingredients of a kind the level can bring in: a board without designer ingredients drops them
// in while the target is open; designer ingredients and ingredient spawners bring their own.
int ingredientsAvailable(const LevelData& level, int kind) {
    // A supply without limit is expressed as 1 << 20, which is 1048576, so that the caller can
    // compare it with a count like any other number.
    constexpr int kEndless = 1 << 20;
    // One board without designer ingredients is enough to make the supply endless, so the counting
    // below runs only when every board places some, of whatever kind.
    for (const FieldData& fd : level.fields)
        if (!boardPlacesIngredients(fd)) return kEndless;
    int placed = 0;
    for (const FieldData& fd : level.fields)
        for (const SquareBlocks& cell : fd.levelSquares) {
            if (cell.isHole()) continue;
            if (cell.item.ItemType == ItemsTypes::INGREDIENT && cell.item.Color == kind) ++placed;
            for (const SpawnerDescription& s : cell.spawners) {
                // Kind 0 reads the first flag and any other kind the second, so only 0 and 1 make
                // sense here; checkPictures answers higher numbers with 0 without calling.
                const bool first =
                    s.SpawnersType == Spawners::Ingredient &&
                    (kind == 0 ? s.IngredentSpawner_01.Ingredient_01 : s.IngredentSpawner_01.Ingredient_02);
                const bool second =
                    s.SpawnersType_2 == Spawners::Ingredient &&
                    (kind == 0 ? s.IngredentSpawner_02.Ingredient_01 : s.IngredentSpawner_02.Ingredient_02);
                if (first || second) return kEndless;
            }
        }
    return placed;
}

// Compares names, since the prefabs are strings; an empty list matches nothing. The obstacle NONE
// is passed over so that its name cannot count as a block.
bool boardHoldsAny(const FieldData& fd, const std::vector<std::string>& prefabs) {
    for (const SquareBlocks& cell : fd.levelSquares) {
        if (cell.isHole()) continue;
        for (const auto& layer : cell.blocks)
            if (std::count(prefabs.begin(), prefabs.end(), squareTypeName(layer.squareType))) return true;
        if (cell.obstacle != SquareTypes::NONE &&
            std::count(prefabs.begin(), prefabs.end(), squareTypeName(cell.obstacle)))
            return true;
    }
    return false;
}

// Two equal thresholds are allowed, so 100 / 100 / 300 passes. The second test is reached only
// when the values are in order, where star1 equal to star3 forces star2 to be the same.
void checkStarThresholds(const LevelData& level, const std::string& levelFile, std::vector<LevelProblem>& problems) {
    if (level.star1 > level.star2 || level.star2 > level.star3)
        problems.push_back(
            {levelFile, -1, -1, -1,
             fmt::format("stars: {} / {} / {} are out of order", level.star1, level.star2, level.star3)});
    else if (level.star1 == level.star3)
        problems.push_back(
            {levelFile, -1, -1, -1,
             fmt::format("stars: all three thresholds are {}: every win gets three stars or none", level.star1)});
}

// On a level of several boards, play moves to the next board once the current one's targets are
// met, and the level is won as soon as every target is: a last board that holds nothing any
// target counts on the boards is never reached.
void checkLastBoardNeeded(const LevelData& level, const TargetLevel& targets, const TargetEditorScriptable& kinds,
                          const std::string& levelFile, std::vector<LevelProblem>& problems) {
    // A single board has none before it that could make it needless. This also turns away an empty
    // list before back() is called on it.
    if (level.fields.size() < 2) return;
    const FieldData& last = level.fields.back();
    for (const TargetObject& t : targets.targets) {
        const TargetContainer& kind = kinds.targets[static_cast<std::size_t>(t.type)];
        // Targets whose count is set in another way cannot keep the board in play, so a level
        // without any FromLevel target falls through to the problem below.
        if (kind.setCount != SetCount::FromLevel) continue;
        // Spreading counts the squares of every board.
        if (kind.collectAction == CollectingTypes::Spread) return;
        if (boardHoldsAny(last, kind.prefabs)) return;
    }
    problems.push_back({levelFile, static_cast<int>(level.fields.size()) - 1, -1, -1,
                        "the level's targets can all be met on the boards before this one, so it is never played: "
                        "put a block that a target counts on it"});
}

void checkScoreTarget(const TargetObject& t, const std::string& where, const std::string& targetsFile,
                      std::vector<LevelProblem>& problems) {
    // A count of 3 passes as three stars, while 5000 without ShowTheScore would ask for 5000 stars
    // and is reported.
    if (t.ShowTheScore || t.count <= kMostStars) return;
    problems.push_back({targetsFile, -1, -1, -1,
                        fmt::format("{}: count {} counts stars, and a level gives at most {}; "
                                    "add \"ShowTheScore\": true to count points",
                                    where, t.count, kMostStars)});
}

// The pictures a target counts against what the level's boards can make.
void checkPictures(const LevelData& level, const TargetObject& t, const TargetContainer& kind, const std::string& where,
                   const std::string& targetsFile, std::vector<LevelProblem>& problems) {
    // Group 1 is the piece and group 2 its number. The whole string has to fit, so a plain item/3
    // is passed over here; LevelValidator::CheckLevel tests that form in a target's own sprites.
    static const std::regex coloured("item/([a-z_]+)/([0-9]+)");
    auto problem = [&](const std::string& what) { problems.push_back({targetsFile, -1, -1, -1, where + ": " + what}); };
    std::vector<std::string> pictures;
    for (const TargetSprite& s : t.sprites) pictures.push_back(s.icon);
    // The kind's pictures apply only where the target names none of its own.
    if (pictures.empty()) pictures = kind.defaultSprites;
    for (const std::string& picture : pictures) {
        std::smatch m;
        if (!std::regex_match(picture, m, coloured)) continue;
        const std::string piece = m[1];
        const int number = std::stoi(m[2]);
        if (piece == "ingredient") {
            // Only ingredients that must reach the bottom are counted; for other targets one is
            // enough. With a count of 3 and two placed pieces of kind 0, `needed` is 3 and
            // `available` 2, so the target is reported. The max makes a count of 0 still ask for
            // one.
            const int needed = kind.collectAction == CollectingTypes::ReachBottom ? std::max(t.count, 1) : 1;
            const int available = number > 1 ? 0 : ingredientsAvailable(level, number);
            if (available < needed)
                problem(fmt::format("{} needs {} ingredient{} of kind {}, and the boards bring {}", picture, needed,
                                    needed == 1 ? "" : "s", number, available));
            // An ingredient's number is its kind, not a colour, so it must not reach the colour
            // test below.
            continue;
        }
        // Colours count from 0, so with a colorLimit of 5 the highest number allowed is 4.
        if (number >= level.colorLimit) {
            problem(
                fmt::format("{}: colour {} is not among the level's {} colours", picture, number, level.colorLimit));
            continue;
        }
        if (piece == "marmalade" && !level.enableMarmalade && !placesPiece(level, ItemsTypes::MARMALADE) &&
            !spawns(level, Spawners::MARMALADE))
            problem(picture + ": the level has no marmalade (enableMarmalade, a placed one or a spawner)");
        if (piece == "timebomb" && !placesPiece(level, ItemsTypes::TimeBomb) && !spawns(level, Spawners::TimeBomb))
            problem(picture + ": the level has no time bomb (a placed one or a spawner)");
    }
}

}  // namespace

// LevelValidator::CheckLevel calls this last, once the level file has been read without problems.
// The checks do not stop one another, so one level can yield several problems.
void LevelReachability::Check(const LevelData& level, const TargetLevel& targets, const TargetEditorScriptable& kinds,
                              const std::string& levelFile, const std::string& targetsFile,
                              std::vector<LevelProblem>& problems) {
    checkStarThresholds(level, levelFile, problems);
    checkLastBoardNeeded(level, targets, kinds, levelFile, problems);
    for (std::size_t i = 0; i < targets.targets.size(); ++i) {
        const TargetObject& t = targets.targets[i];
        if (t.type < 0 || static_cast<std::size_t>(t.type) >= kinds.targets.size()) continue;
        const TargetContainer& kind = kinds.targets[static_cast<std::size_t>(t.type)];
        // The index is the target's place in the list, counted from 0, which tells two targets of
        // the same kind apart.
        const std::string where = fmt::format("targets[{}] ({})", i, kind.name);
        if (kind.name == "Stars") checkScoreTarget(t, where, targetsFile, problems);
        checkPictures(level, t, kind, where, targetsFile, problems);
    }
}

}  // namespace orv
