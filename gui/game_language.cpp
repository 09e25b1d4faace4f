/*
 * Picks the language and keeps the text tables, the cross-scene data and the stored preference in
 * agreement. Choose sets the first two at the start; Set also saves the preference and reloads the
 * scene.
 */
#include "gui/game_language.h"

#include <cstdlib>

#include "core/crossscene_data.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/texts.h"
#include "platform/world.h"
#include "play/preference_keys.h"
#include "play/settings_records.h"

namespace orv::GameLanguage {

namespace {

// Debug settings that cannot be read are logged and do not stop the game from starting.
std::string testLanguage() {
    try {
        return DebugSettingsRecord::load(Resources::current()).TestLanguage;
    } catch (const ContentError& e) {
        Log::errorf("debug settings not read for the test language: {}", e.what());
        return {};
    }
}

}  // namespace

std::string Choose(std::string_view commandLine) {
    const std::string system = texts::fromEnvironment([](const char* name) { return std::getenv(name); });
    // The result is not stored, so a language from the command line or system does not become the
    // player's choice.
    const std::string chosen = texts::choose(commandLine, pref::Language.get(), testLanguage(), system);
    texts::use(chosen);
    CrosssceneData::selectedLanguage = chosen;
    return chosen;
}

std::string Next() {
    const auto& all = texts::languages();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].code == texts::current()) return all[(i + 1) % all.size()].code;
    // Reached when the language in use is not in the list.
    return all.front().code;
}

void Set(const std::string& code) {
    texts::use(code);
    // Read back from texts, so that what is kept is the language really in use.
    CrosssceneData::selectedLanguage = texts::current();
    pref::Language.set(texts::current());
    Prefs::save();
    World& world = World::current();
    world.loadScene(world.scene().name());
}

std::string Name() {
    for (const texts::Language& l : texts::languages())
        if (l.code == texts::current()) return l.name;
    return texts::current();
}

}  // namespace orv::GameLanguage
