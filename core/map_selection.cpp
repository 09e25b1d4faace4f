/*
 * Decides what a tap on a map level does, moves the avatar along the path and opens a level's
 * start popup. A tap runs from MapLevel::OnTap to OnLevelSelected, which checks the day's wins and
 * the lock, raises LevelSelected and, without confirmation, calls GoToLevel. A walk is held as two
 * path positions, walkAt_ and walkTo_: GoToLevel sets the target and update() closes the gap frame
 * by frame. Locks, stars and wins are read from the preferences when asked for, while the buttons
 * keep the copy made by the last UpdateMapLevels.
 */
#include "core/map_selection.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "board/game_sounds.h"
#include "core/crossscene_data.h"
#include "core/level_flow.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "core/win_sequence.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/texts.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "play/preference_keys.h"

namespace orv {

Vec3 PathPoint(const std::vector<Vec3>& stops, float at) {
    if (stops.empty()) return {};
    const int last = static_cast<int>(stops.size()) - 1;
    at = std::clamp(at, 0.f, static_cast<float>(last));
    // The index stops one short of the last stop so that stops[i + 1] exists even at the path's
    // end: with 5 stops and at = 4, i is 3 and t is 1, which gives the fifth stop exactly.
    const int i = std::min(static_cast<int>(at), std::max(last - 1, 0));
    // A single stop has no stretch to blend, and reading stops[i + 1] would run past the end.
    if (last == 0) return stops[0];
    const float t = at - static_cast<float>(i);
    // Catmull-Rom through the stops: the curve passes through every button and bends smoothly
    // between them; the ends repeat their stop.
    const Vec3 p0 = stops[std::max(i - 1, 0)], p1 = stops[i], p2 = stops[i + 1], p3 = stops[std::min(i + 2, last)];
    const float t2 = t * t, t3 = t2 * t;
    auto blend = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
    };
    return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y), blend(p0.z, p1.z, p2.z, p3.z)};
}

// Both statics exist once per thread, so subscribing and raising must happen on the same thread to
// meet.
thread_local LevelsMap* LevelsMap::instance = nullptr;
thread_local LevelSelectedEvent LevelsMap::LevelSelected;

int LevelSelectedEvent::subscribe(Handler handler) {
    int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void LevelSelectedEvent::unsubscribe(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

// Because the copy is what runs, a handler unsubscribed during the round can still be called in
// it, and one added meanwhile waits for the next raise.
void LevelSelectedEvent::raise(LevelsMap* sender, const LevelReachedEventArgs& args) {
    auto copy = handlers_;  // a handler may unsubscribe while the event is raised
    for (auto& [id, handler] : copy) handler(sender, args);
}

void MapLevel::OnTap() {
    LevelsMap* map = LevelsMap::instance;
    if (!map || !map->IsClickEnabled) return;
    transform().setLocalScale(normalScale);
    map->OnLevelSelected(Number);
}

LevelsMap::LevelsMap() { instance = this; }

LevelsMap::~LevelsMap() {
    // Another map may have registered itself before this one is destroyed; its pointer must stay.
    if (instance == this) instance = nullptr;
}

std::string LevelsMap::LocalDateText() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void LevelsMap::onEnable() {
    // A walk cut short by leaving the map ends where it was going.
    if (Walking()) placeAvatar(walkTo_);
    // The play day: wins are counted under it, so the three-wins cap starts again each day.
    pref::TodayDate.set(LocalDateText());
    Prefs::save();
    UpdateMapLevels();
}

std::string LevelsMap::CappedText(int level, std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int sinceMidnight = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // Rounds up to whole minutes: at 22:30:30 there are 5370 seconds left, (5370 + 59) / 60 gives
    // 90, shown as 1 h 30 min. The floor of 1 keeps a leap second from showing zero.
    const int minutesLeft = std::max((24 * 3600 - sinceMidnight + 59) / 60, 1);
    return trf("Level {0} was won 3 times today. It opens again at midnight, in {1} h {2:02} min.", level,
               minutesLeft / 60, minutesLeft % 60);
}

int LevelsMap::LoadLevelStarsCount(int level) { return pref::LevelStars(level).get(); }

int LevelsMap::WinsToday(int level) { return pref::LevelWinsOn(level, PlayDateText()).get(); }

// Level 1 is never locked. With ReachedLevel at 5 and no stars on levels 4 and 5, level 5 is open
// and level 6 is locked.
bool LevelsMap::IsLevelLocked(int number) {
    // A win below the first star stores no stars; the level it reached ("ReachedLevel", written
    // by every win) still opens the next one.
    return number >= 2 && LoadLevelStarsCount(number - 1) == 0 && pref::ReachedLevel.get() < number;
}

void LevelsMap::OnLevelSelected(int number) {
    // The cap comes first, so after the third win of the day a tap neither raises the event nor
    // moves the avatar.
    if (WinsToday(number) > 2) {
        if (tellPlayer) tellPlayer(CappedText(number, std::chrono::system_clock::now()));
        return;
    }
    if (LevelSelected.hasSubscribers() && !IsLevelLocked(number)) LevelSelected.raise(this, {number});
    // Also for a locked level, which then only moves the avatar.
    if (!IsConfirmationEnabled) GoToLevel(number);
}

MapLevel* LevelsMap::levelButton(int number) const {
    for (const auto& button : MapLevels)
        if (button && button->Number == number) return button.get();
    return nullptr;
}

void LevelsMap::GoToLevel(int number) {
    MapLevel* button = levelButton(number);
    if (!avatar || !button) return;
    avatarLevel = number;
    const auto stop = static_cast<float>(number - 1);
    if (TranslationType == orv::TranslationType::Teleportation || pathStops.size() < 2) {
        // Equal positions also end a walk still under way, which update() would otherwise carry on
        // from the old place.
        walkAt_ = walkTo_ = stop;
        avatar->transform().setPosition(button->transform().position());
        return;
    }
    // Only the target changes here; a walk already running turns towards it from wherever the
    // avatar is.
    walkTo_ = stop;
}

void LevelsMap::placeAvatar(float at) {
    walkAt_ = at;
    if (avatar) avatar->transform().setLocalPosition(PathPoint(pathStops, at));
}

void LevelsMap::update() {
    if (!Walking() || !avatar) return;
    // The step along the path is measured on the curve, so the avatar keeps its pace round bends.
    float left = std::max(walkSpeed, 0.01f) * Time::deltaTime();
    float at = walkAt_;
    const float direction = walkTo_ > at ? 1.f : -1.f;
    constexpr float kStep = 0.02f;  // of a stop-to-stop stretch
    while (left > 0 && at != walkTo_) {
        float next = at + direction * kStep;
        // Landing exactly on walkTo_ matters: the loop and Walking() compare the floats for
        // equality, so an overshoot would keep the avatar walking back and forth.
        if ((direction > 0 && next > walkTo_) || (direction < 0 && next < walkTo_)) next = walkTo_;
        const Vec3 a = PathPoint(pathStops, at), b = PathPoint(pathStops, next);
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        if (length > left) {
            // The last piece is cut in proportion: with 0.03 units left and a piece 0.1 long, the
            // avatar advances 30 percent of it.
            next = at + (next - at) * (left / length);
            left = 0;
        } else {
            // A piece of no length, as between two stops at one place, uses up nothing, and the
            // loop still moves on.
            left -= length;
        }
        at = next;
    }
    placeAvatar(at);
}

int LevelsMap::NextLevelToPlay(int levels) {
    // Stops at the first locked level, so an open level beyond a locked one is not found. With
    // stars on levels 1 to 3 and ReachedLevel at 3, the result is 4.
    int open = 1;
    while (open < levels && !IsLevelLocked(open + 1)) ++open;
    return open;
}

void LevelsMap::UpdateMapLevels() {
    for (const auto& button : MapLevels) {
        if (!button) continue;
        bool locked = IsLevelLocked(button->Number);
        button->StarsCount = LoadLevelStarsCount(button->Number);  // drawn as 0 while locked
        button->IsLocked = locked;
        if (button->Lock) button->Lock->setActive(locked);
    }
}

// ---- Start popup ----

void StartPopupOpener::OnLevelClicked(LevelsMap*, const LevelReachedEventArgs& args) {
    if (Input::current().isPointerOverUI()) return;
    if (GameObject* canvas = World::current().findActive("CanvasGlobal"))
        for (const char* popup : {"MenuPlay", "GemsShop", "LiveShop"})
            if (GameObject* open = canvas->find(popup); open && open->activeInHierarchy()) return;
    playGameSound(Sound::click);
    OpenMenuPlay(args.Number);
}

void StartPopupOpener::OpenMenuPlay(int num) {
    pref::OpenLevel.set(num);
    Prefs::save();
    if (LevelManager::THIS) {
        LevelManager::THIS->MenuPlayEvent();
        // On the map this loads the description only, for the popup to show the targets.
        LevelManager::THIS->LoadLevel();
    }
    if (LevelManager::THIS && LevelManager::THIS->hooks.setOpenLevel) LevelManager::THIS->hooks.setOpenLevel(num);
    // Opening any start popup settles a pending request for the next level, so it cannot open a
    // second one later.
    CrosssceneData::openNextLevel = false;
    if (MenuReference::THIS) MenuReference::show(MenuReference::THIS->MenuPlay);
}

void StartPopupOpener::OpenNextLevelIfAsked() {
    if (!CrosssceneData::openNextLevel) return;
    // Cleared before the checks, so a request for a missing or locked level is dropped, not tried
    // again.
    CrosssceneData::openNextLevel = false;
    const int next = LevelManager::openLevelNumber();
    if (!LevelManager::levelAvailable(next) || LevelsMap::IsLevelLocked(next)) return;
    OpenMenuPlay(next);
}

}  // namespace orv
