#include "gui/play_view.h"

#include <cctype>

#include "board/item_kinds.h"
#include "board/level_data.h"
#include "core/level_manager.h"
#include "gui/target_texts.h"
#include "platform/texts.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace orv {

namespace {
LevelData* level() { return LevelManager::THIS ? LevelManager::THIS->levelData.get() : nullptr; }
}  // namespace

bool PlayView::hasLevel() { return level() != nullptr; }
bool PlayView::timeLevel() { return level() && level()->limitType == LIMIT::TIME; }
int PlayView::limit() { return level() ? level()->limit : 0; }
void PlayView::setLimit(int value) {
    if (level()) level()->limit = value;
}
int PlayView::star1() { return level() ? level()->star1 : 0; }
int PlayView::star2() { return level() ? level()->star2 : 0; }
int PlayView::star3() { return level() ? level()->star3 : 0; }
// The level's text is its English one, looked up in the language in use.
std::string PlayView::tutorialText() {
    return level() && !level()->tutorialText.empty() ? tr(level()->tutorialText) : std::string();
}
std::string PlayView::failedDescription() {
    if (!level()) return {};
    for (TargetCounter& counter : level()->TargetCounters)
        if (!counter.IsTotalTargetReached())
            return trf("Not reached: {}", TargetTexts::shortfall(counter, targetLeft(counter)));
    return {};
}
int PlayView::targetLeft(TargetCounter& counter) {
    // On the map only the description is loaded: the boards are built when the level starts.
    if (LevelManager::GetGameStatus() == GameState::Map && level()) return TargetTexts::atStart(*level(), counter);
    return TargetTexts::left(counter);
}
std::string PlayView::targetDescription() {
    if (!level()) return {};
    std::string out;
    for (TargetCounter& counter : level()->TargetCounters) {
        std::string goal = TargetTexts::goal(counter, targetLeft(counter));
        if (!out.empty()) {
            out += ", ";
            goal[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(goal[0])));
        }
        out += goal;
    }
    return out;
}
std::vector<Handle<Component>> PlayView::timeBombs() {
    std::vector<Handle<Component>> out;
    for (auto* bomb : World::current().findObjectsOfType<itemTimeBomb>()) out.emplace_back(bomb);
    return out;
}
int PlayView::bombTimer(Component& bomb) { return static_cast<itemTimeBomb&>(bomb).timer; }
void PlayView::addBombTurns(Component& bomb, int turns) { static_cast<itemTimeBomb&>(bomb).AddTurns(turns); }

namespace {
// How long a bomb given up on takes to go off.
constexpr float bombExplosionSeconds = 1.0f;
}  // namespace

void PlayView::explodeBomb(Component& bomb, bool hide, std::function<void()> finished) {
    Tweens& tweens = Tweens::current();
    Transform& t = bomb.gameObject().transform();
    tweens.scale(bomb, t, t.localScale() * 1.4f, bombExplosionSeconds);
    Handle<Component> self(&bomb);
    // The end belongs to the level controller, so that it comes even when the bomb is gone by then.
    Component& owner = LevelManager::THIS ? static_cast<Component&>(*LevelManager::THIS) : bomb;
    tweens.delayedCall(owner, bombExplosionSeconds, [self, hide, finished = std::move(finished)] {
        if (self && hide) self->gameObject().setActive(false);
        if (finished) finished();
    });
}

}  // namespace orv
