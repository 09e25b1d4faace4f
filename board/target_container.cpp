/*
 * Reads the list of target kinds and the per-level target lists from JSON into plain structs,
 * stopping at a bad entry through the reader's fail. The kinds have to be loaded first, because
 * parsing a level turns each entry's type into an index in that list and checks it there. The
 * kinds are cached per thread, while a level's list is read again on each Load.
 */
#include "board/target_container.h"

#include <array>
#include <map>

#include "platform/resources.h"

namespace orv {

namespace {
// Position equals the CollectingTypes value, since collectingTypeFromName casts the index:
// "Spread" at 2 becomes CollectingTypes::Spread.
constexpr std::array<const char*, 4> kCollecting = {"Destroy", "ReachBottom", "Spread", "Clear"};
}

const char* collectingTypeName(CollectingTypes t) {
    auto i = static_cast<std::size_t>(t);
    return i < kCollecting.size() ? kCollecting[i] : "?";
}

bool collectingTypeFromName(const std::string& name, CollectingTypes& out) {
    for (std::size_t i = 0; i < kCollecting.size(); ++i)
        if (name == kCollecting[i]) {
            out = static_cast<CollectingTypes>(i);
            return true;
        }
    return false;
}

TargetEditorScriptable TargetEditorScriptable::Parse(const ContentReader& reader) {
    TargetEditorScriptable out;
    for (const ContentReader& e : reader.array("targets")) {
        TargetContainer t;
        t.name = e.getString("name");
        if (t.name.empty()) e.fail("name", "a target kind needs a name");
        t.localization = e.getString("localization", t.name);
        std::string action = e.getString("collectAction");
        if (!collectingTypeFromName(action, t.collectAction))
            e.fail("collectAction", "expected Destroy, ReachBottom, Spread or Clear, not \"" + action + "\"");
        std::string set = e.getString("setCount", "Manually");
        if (set == "Manually") t.setCount = SetCount::Manually;
        else if (set == "FromLevel") t.setCount = SetCount::FromLevel;
        else e.fail("setCount", "expected Manually or FromLevel, not \"" + set + "\"");
        t.CanSwithSublevel = e.getBool("CanSwithSublevel", false);
        if (e.has("sprites")) t.defaultSprites = e.strings("sprites");
        if (e.has("prefabs")) t.prefabs = e.strings("prefabs");
        // Tested before the push, so an entry is not compared with itself. Names must be unique
        // because indexOf returns the first match and would hide a second kind.
        if (out.indexOf(t.name) >= 0) e.fail("name", "the target kind \"" + t.name + "\" is listed twice");
        out.targets.push_back(std::move(t));
    }
    return out;
}

std::shared_ptr<const TargetEditorScriptable> TargetEditorScriptable::Load(Resources& resources) {
    // Keyed by the root path, so two Resources objects with the same root share one list within a
    // thread. Being thread_local, the map needs no lock; a file changed after the first load is
    // not read again.
    thread_local std::map<std::string, std::shared_ptr<const TargetEditorScriptable>> cache;
    std::string key = resources.root().string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    ContentReader top(resources.loadJson(resourcePath), std::string(resourcePath) + ".json");
    // Parse throws on bad content before the cache is written, so a failed load leaves no entry
    // and the next call tries again.
    auto loaded = std::make_shared<const TargetEditorScriptable>(Parse(top));
    cache[key] = loaded;
    return loaded;
}

int TargetEditorScriptable::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string TargetLevel::resourcePathFor(int level) { return "Levels/Targets/TargetLevel" + std::to_string(level); }

TargetLevel TargetLevel::Parse(const ContentReader& reader, const TargetEditorScriptable& kinds) {
    TargetLevel out;
    for (const ContentReader& e : reader.array("targets")) {
        TargetObject t;
        // A missing type becomes a null value, which is not a string and so takes the integer
        // branch. The conditional yields a temporary, kept alive by the const reference.
        const nlohmann::json& type = e.raw().contains("type") ? e.raw().at("type") : nlohmann::json();
        if (type.is_string()) {
            t.type = kinds.indexOf(type.get<std::string>());
            if (t.type < 0) e.fail("type", "unknown target kind \"" + type.get<std::string>() + "\"");
        } else {
            t.type = e.getInt("type");
            // With 3 kinds, 0 to 2 pass, so the stored type can index kinds.targets directly.
            if (t.type < 0 || t.type >= static_cast<int>(kinds.targets.size()))
                e.fail("type", "no target kind has the index " + std::to_string(t.type));
        }
        t.count = e.getInt("count", 0, {0, 100'000});
        if (e.has("sprites")) {
            const nlohmann::json& arr = e.raw().at("sprites");
            if (!arr.is_array()) e.fail("sprites", "expected a list of sprite ids");
            for (std::size_t i = 0; i < arr.size(); ++i) {
                // A bare string is short for an object with that icon and uiSprite false; one list
                // may mix both forms.
                if (arr[i].is_string()) t.sprites.push_back({arr[i].get<std::string>(), false});
                else if (arr[i].is_object()) {
                    ContentReader s(arr[i], reader.file(), e.fieldPath("sprites[" + std::to_string(i) + "]"));
                    t.sprites.push_back({s.getString("icon"), s.getBool("uiSprite", false)});
                } else {
                    e.fail("sprites[" + std::to_string(i) + "]", "expected a sprite id");
                }
            }
        }
        t.NotFinishUntilMoveOut = e.getBool("NotFinishUntilMoveOut", false);
        t.ShowTheScore = e.getBool("ShowTheScore", false);
        out.targets.push_back(std::move(t));
    }
    return out;
}

TargetLevel TargetLevel::Load(Resources& resources, int level, const TargetEditorScriptable& kinds) {
    std::string path = resourcePathFor(level);
    ContentReader top(resources.loadJson(path), path + ".json");
    return Parse(top, kinds);
}

}  // namespace orv
