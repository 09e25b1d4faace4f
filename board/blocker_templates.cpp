/*
 * Turns the template file into a table with one entry per square kind, indexed by the kind's
 * number. Load fills it with defaults, lays the file's entries over them and keeps the result per
 * thread and resource folder; current() goes through Load on each call, so it follows a change of
 * the current resources.
 */
#include "board/blocker_templates.h"

#include <map>

#include "platform/resources.h"
#include "platform/world.h"

namespace orv {

// Clamps at both ends: with three pictures, index 5 gives the third and -1 the first. `none` is
// static so that the returned reference stays valid.
const std::string& BlockerTemplate::spriteFor(int index) const {
    static const std::string none;
    if (sprites.empty()) return none;
    if (index < 0) index = 0;
    return sprites[static_cast<std::size_t>(std::min<int>(index, static_cast<int>(sprites.size()) - 1))];
}

std::shared_ptr<const BlockerTemplates> BlockerTemplates::Load(Resources& resources) {
    // Content does not change while the game runs: one parse per resource folder.
    thread_local std::map<std::string, std::shared_ptr<const BlockerTemplates>> cache;
    std::string key = resources.root().string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    auto result = std::make_shared<BlockerTemplates>();
    for (int i = 0; i < kSquareTypesCount; ++i)
        result->byKind_[static_cast<std::size_t>(i)].kind = static_cast<SquareTypes>(i);
    // A hole takes no piece.
    result->byKind_[0].canMoveIn = false;
    // An entry for this kind in the file would replace both flags, with true for a field it leaves
    // out.
    result->byKind_[0].canMoveOut = false;

    std::string file = std::string(resourcePath) + ".json";
    ContentReader top(resources.loadJson(resourcePath), file);
    for (const ContentReader& entry : top.array("templates")) {
        std::string name = entry.getString("kind");
        auto kind = squareTypeFromName(name);
        if (!kind) entry.fail("kind", "unknown square kind \"" + name + "\"");
        BlockerTemplate& t = result->byKind_[static_cast<std::size_t>(*kind)];
        t.canMoveIn = entry.getBool("canMoveIn", true);
        t.canMoveOut = entry.getBool("canMoveOut", true);
        t.undestroyable = entry.getBool("undestroyable", false);
        t.cannotBeDestroy = entry.getBool("cannotBeDestroy", false);
        t.aboveItem = entry.getBool("aboveItem", false);
        t.sprites = entry.has("sprites") ? entry.strings("sprites") : std::vector<std::string>{};
        t.score = entry.getInt("score", 0, {0, 100'000});
        t.targetMarker = entry.getBool("targetMarker", false);
        // Needs aboveItem read first. A kind without an entry keeps 0.
        t.sortingOrder = entry.getInt("sortingOrder", t.aboveItem ? 5 : -1, {-1000, 1000});
    }
    // Stored only after the whole file has been read, so an error leaves no half-filled table
    // behind.
    cache[key] = result;
    return result;
}

const BlockerTemplates& BlockerTemplates::current() {
    // Kept alive for the thread: boards read templates on every layer they make.
    thread_local std::shared_ptr<const BlockerTemplates> held;
    held = Load(Resources::current());
    return *held;
}

}  // namespace orv
