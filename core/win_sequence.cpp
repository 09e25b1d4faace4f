#include "core/win_sequence.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_data.h"
#include "core/level_flow.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "match/falling_down.h"
#include "match/item_destruction.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/texts.h"
#include "platform/time.h"
#include "platform/world.h"
#include "play/preference_keys.h"

namespace orv {

std::string PlayDateText() {
    std::string date = pref::TodayDate.get();
    return date.empty() ? std::string(kNoDateText) : date;
}

void StoreWinResults(int level, int score, int stars) {
    std::string number = std::to_string(level);
    // Best results only ever go up.
    if (stars > pref::LevelStars(level).get()) pref::LevelStars(level).set(stars);
    if (score > pref::LevelScore(level).get()) pref::LevelScore(level).set(score);
    if (level >= pref::ReachedLevel.get()) pref::ReachedLevel.set(level + 1);
    pref::Gems.set(saturatingAdd(pref::Gems.get(), score));
    pref::ServerScore.set(saturatingAdd(pref::ServerScore.get(), score));
    pref::TransactionAmount.set(0);
    pref::TransactionAmount.set(score);
    pref::TransactionKind.set("");
    pref::TransactionKind.set("level_complete: " + number);
    std::string date = PlayDateText();
    pref::LevelWinsOn(level, date).set(pref::LevelWinsOn(level, date).get() + 1);
    pref::WinsOn(date).set(pref::WinsOn(date).get() + 1);
    // One save for the whole win, points included: a crash right after a win loses none of it.
    Prefs::save();
}

int SkipWinScore(int movesLeft, int colorLimit) {
    int r = Random::range(500, 3000);
    // A level always has at least one colour; a description that says 0 is read as one.
    return movesLeft * r / std::max(colorLimit, 1);
}

// ---- Trail ----

void WinTrail::Launch(const Handle<Item>& piece, float bend) {
    target = piece;
    bend_ = bend;
    from_ = transform().position();
    to_ = piece ? piece->transform().position() : from_;
    elapsed_ = 0;
    flying_ = true;
}

void WinTrail::update() {
    if (!flying_) return;
    if (target) to_ = target->transform().position();  // the piece may still be falling
    elapsed_ += Time::deltaTime();
    float t = std::min(elapsed_ / kFlightSeconds, 1.0f);
    // A quadratic curve through the middle point pushed sideways by the bend.
    Vec3 mid{(from_.x + to_.x) / 2, (from_.y + to_.y) / 2, (from_.z + to_.z) / 2};
    float dx = to_.x - from_.x, dy = to_.y - from_.y;
    float length = std::sqrt(dx * dx + dy * dy);
    Vec3 side = length > 0 ? Vec3{-dy / length, dx / length, 0} : Vec3{};
    Vec3 control{mid.x + side.x * bend_ * 2, mid.y + side.y * bend_ * 2, mid.z};
    float u = 1 - t;
    transform().setPosition({u * u * from_.x + 2 * u * t * control.x + t * t * to_.x,
                             u * u * from_.y + 2 * u * t * control.y + t * t * to_.y,
                             u * u * from_.z + 2 * u * t * control.z + t * t * to_.z});
    if (t < 1) return;
    flying_ = false;
    if (owner && onArrive) onArrive(target.get());
    destroy(&gameObject());
}

// ---- The controller's win sequence ----

namespace {

// A wait that a tap to skip cuts short. Waits with a condition are awaited as named objects:
// GCC 12 destroys a capturing temporary inside co_await twice.
WaitAwaiter waitUnlessSkipped(const LevelManager* controller, double seconds) {
    double end = Time::timeExact() + seconds - 1e-9;
    return until([controller, end] { return controller->skipWin || Time::timeExact() >= end; });
}

// The overlay tells the player that a tap ends the celebration at once; the tap itself is read
// by the swap input, so the words take no touch.
void showSkipHint(GameObject& overlay) {
    GameObject& hint = GameObject::create("Text", &overlay);
    auto& rect = hint.addComponent<UIRect>();
    rect.center = {360, 205};
    rect.size = {600, 50};
    rect.order = 150;
    auto& text = hint.addComponent<UIText>();
    text.text = tr("Tap to skip");
    text.fontSize = 34;
    text.color = {1, 1, 1, 0.9f};
}

GameObject* overlayParent() {
    World& world = World::current();
    if (GameObject* canvas = world.findActive("CanvasGlobal")) return canvas;
    return world.findActive("Canvas");
}

// Setting off the special pieces could in a faulty board go on for ever; no real board has this
// many of them.
constexpr int kMaxSpecialsSetOff = 500;

bool anyAlive(const std::vector<Handle<GameObject>>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](const auto& o) { return bool(o); });
}

bool hasSpecials(FieldBoard* board) { return board && !board->GetAllExtaItems().empty(); }

// Sets off the first special piece of the board: a colour bomb against a random plain piece, any
// other by destroying it. False when the board has none.
bool setOffFirstSpecial(FieldBoard* board) {
    if (!board) return false;
    std::vector<Item*> specials = board->GetAllExtaItems();
    if (specials.empty()) return false;
    Item* special = specials.front();
    if (special->currentType == ItemsTypes::MULTICOLOR) {
        std::vector<Item*> plain = board->GetRandomItems(1);
        special->Check(special, plain.empty() ? nullptr : plain.front());
    } else {
        special->DestroyItem(false, true);
    }
    return true;
}

}  // namespace

void LevelManager::CheckStars() {
    if (!levelData) return;
    if (Score >= levelData->star1 && stars < 1) stars = 1;
    if (Score >= levelData->star2 && stars < 2) stars = 2;
    if (Score >= levelData->star3 && stars < 3) stars = 3;
}

Routine LevelManager::PreWinAnimationsCor() {
    // The cap on special pieces made during win animations counts for this level only, not for
    // the whole run of the program.
    ItemDestruction::finishBonusCounter = 0;
    if (pref::InTournament.get() == 1) {
        if (hooks.showTournamentComplete && hooks.showTournamentComplete()) co_return;
        Log::info("IsInTournamanet is 1 but no tournament is being played: the win goes on as usual");
    }
    GameObject& overlay = GameObject::create("TapToSkip", overlayParent());
    tapToSkip = &overlay;
    showSkipHint(overlay);
    if (hooks.addLifeForWin) hooks.addLifeForWin();
    if (CompleteWord) CompleteWord->setActive(true);
    int movesLeft = levelData ? std::clamp(levelData->limit, 0, kMaxWinTrails) : 0;
    if (!skipWin) co_await PreWinLoop(movesLeft);
    if (skipWin) {
        Score += SkipWinScore(movesLeft, levelData ? levelData->colorLimit : 1);
        CheckStars();
        skipWin = false;
    }
    // Its words say what a tap does, and only while it does it.
    if (tapToSkip) destroy(tapToSkip.get());
    StoreWinResults(currentLevel, Score, stars);
    gameStatus(GameState::Win);
}

Routine LevelManager::PreWinLoop(int limit) {
    FieldBoard* board = field();
    bool byMoves = !levelData || levelData->limitType == LIMIT::MOVES;
    std::vector<Handle<Item>> picked;
    if (board)
        for (Item* piece : board->GetRandomItems(byMoves ? limit : kMaxWinTrails)) picked.emplace_back(piece);

    std::vector<Handle<GameObject>> trails;
    Handle<LevelManager> self(this);
    for (const Handle<Item>& piece : picked) {
        if (!piece) continue;
        GameObject& trailObject = winTrail ? winTrail(nullptr) : GameObject::create("WinTrail");
        trailObject.transform().setPosition(movesTransform ? movesTransform->transform().position()
                                                           : transform().position());
        auto* trail = trailObject.getComponent<WinTrail>();
        if (!trail) trail = &trailObject.addComponent<WinTrail>();
        trail->owner = Handle<Component>(this);
        trail->onArrive = [self, byMoves](Item* arrived) {
            if (!self) return;
            if (byMoves && self->levelData) self->levelData->limit -= 1;
            if (arrived && arrived->gameObject().activeInHierarchy()) {
                arrived->NextType(static_cast<ItemsTypes>(Random::range(4, 6)));
                arrived->ChangeType({}, true, true);
            }
        };
        trail->Launch(piece, Random::presentationRange(-WinTrail::kMaxBend, WinTrail::kMaxBend));
        trails.emplace_back(&trailObject);
        WaitAwaiter trailGap = waitUnlessSkipped(this, 0.3);
        co_await trailGap;
        if (skipWin) co_return;
    }
    if (!trails.empty()) {
        const std::vector<Handle<GameObject>>* flying = &trails;
        WaitAwaiter trailsGone = until([this, flying] { return skipWin || !anyAlive(*flying); });
        co_await trailsGone;
        if (skipWin) co_return;
    }
    if (levelData) levelData->limit = 0;

    // Every special piece left goes off, one at a time, until the board is quiet.
    int setOff = 0;
    while (true) {
        if (GameStatus != GameState::Win && setOff < kMaxSpecialsSetOff && setOffFirstSpecial(field())) {
            ++setOff;
            DragBlocked(true);
            WaitAwaiter afterSetOff = waitUnlessSkipped(this, 0.1);
            co_await afterSetOff;
            if (skipWin) co_return;
            FallingDown::FindMatches();
            continue;
        }
        WaitAwaiter searchDone = whileTrue([this] { return findMatchesStarted && !skipWin; });
        co_await searchDone;
        if (skipWin) co_return;
        if (setOff < kMaxSpecialsSetOff && hasSpecials(field())) continue;
        if (setOff >= kMaxSpecialsSetOff) Log::errorf("win sequence: special pieces still left after {}", setOff);
        FallingDown::FindMatches();
        break;
    }
    while (dragBlocked && !skipWin) co_await nextFixedUpdate();
    if (skipWin) co_return;
    WaitAwaiter beforeBanner = waitUnlessSkipped(this, 1.0);
    co_await beforeBanner;
    if (skipWin) co_return;
    bool banner = MenuReference::THIS && MenuReference::show(MenuReference::THIS->PreCompleteBanner);
    WaitAwaiter bannerShown = waitUnlessSkipped(this, 3.0);
    co_await bannerShown;
    if (banner && MenuReference::THIS && MenuReference::THIS->PreCompleteBanner)
        MenuReference::THIS->PreCompleteBanner->setActive(false);
}

}  // namespace orv
