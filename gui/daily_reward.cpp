/*
 * Decides by day numbers in the preference store whether a gift or a spin is due, grants it, and
 * shows it. The opener asks each frame until it can decide, then hands the day to the panel, which
 * keeps it for its Claim and Spin buttons. The claim has to come first, because a spin is due only
 * when the stored gift day is that same day. Granting is finished inside DailyReward; the panel's
 * turning wheel merely plays out a result already fixed.
 */
#include "gui/daily_reward.h"

#include <algorithm>
#include <cmath>

#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "gui/animation_event_manager.h"
#include "gui/init_script.h"
#include "gui/preference_writes.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/texts.h"
#include "platform/time.h"
#include "platform/world.h"
#include "play/preference_keys.h"

namespace orv {
namespace {

// A gift as the player reads it: "25 gems", "1 life", "1 Colour bomb boost".
std::string giftText(const DailyGift& gift) {
    // The count goes in twice: first to pick the singular or plural form, then to fill the
    // placeholder. One kind is named, gems before lives before boosts.
    if (gift.gems > 0) return trnf("{} gem", "{} gems", gift.gems, gift.gems);
    if (gift.lives > 0) return trnf("{} life", "{} lives", gift.lives, gift.lives);
    return trnf("{0} {1} boost", "{0} {1} boosts", gift.boosts, gift.boosts, tr(boostDisplayName(gift.boost)));
}

void setActive(GameObject* obj, bool active) {
    if (obj) obj->setActive(active);
}

}  // namespace

int dayNumber(DateTime date) {
    // Rounds down for dates before 1970 too, where plain division would round toward zero: -1
    // second gives day -1, not 0. Such days return 0, while 86400 seconds gives 2. The upper bound
    // keeps the cast within an int.
    const DateTime days = date >= 0 ? date / 86400 : -((-date + 86399) / 86400);
    return days < 0 ? 0 : static_cast<int>(std::min<DateTime>(days + 1, 1'000'000'000));
}

// ---- the days ----

bool DailyReward::giftDue(int today) const { return today > 0 && today > pref::DailyRewardDay.get(); }

int DailyReward::streakDayFor(int today) const {
    const int last = pref::DailyRewardDay.get();
    // The stored streak is clamped to 0..7, so that a stray value cannot lead to an index outside
    // the seven gifts.
    const int streak = std::clamp(pref::DailyRewardStreak.get(), 0, static_cast<int>(DailyRewardRecord::kStreakDays));
    // The remainder brings day 7 back to 1: a streak of 3 gives 3 % 7 + 1 = 4, and 7 gives 7 % 7 +
    // 1 = 1.
    if (last > 0 && today == last + 1) return streak % static_cast<int>(DailyRewardRecord::kStreakDays) + 1;
    return 1;
}

int DailyReward::streakDayClaimed(int today) const {
    const int last = pref::DailyRewardDay.get();
    const int streak = std::clamp(pref::DailyRewardStreak.get(), 0, static_cast<int>(DailyRewardRecord::kStreakDays));
    if (last == today) return streak;
    // A full streak of 7 from yesterday counts as 0 here, since today starts a new round with no
    // day claimed. A streak of 3 from yesterday stays 3, and after a missed day the result is 0.
    if (last > 0 && today == last + 1 && streak < static_cast<int>(DailyRewardRecord::kStreakDays)) return streak;
    return 0;
}

std::optional<int> DailyReward::claimGift(int today) {
    // The size check keeps the index day - 1 valid, since day runs from 1 to 7.
    if (!giftDue(today) || record_.streak.size() != DailyRewardRecord::kStreakDays) return std::nullopt;
    // Worked out before the day is marked: once the stored day is today, streakDayFor no longer
    // sees yesterday and would answer 1.
    const int day = streakDayFor(today);
    pref::DailyRewardDay.set(today);
    pref::DailyRewardStreak.set(day);
    grant(record_.streak[static_cast<std::size_t>(day - 1)], "daily_reward: day " + std::to_string(day));
    return day;
}

bool DailyReward::spinDue(int today) const {
    return today > 0 && pref::DailyRewardDay.get() == today && pref::BonusSpinDay.get() < today;
}

std::size_t DailyReward::drawSector(Random& random) const {
    long long total = 0;
    // Negative weights count as 0, here and in the loop below alike; the two sums must agree for
    // the roll to fall inside the wheel. With no positive weight the first sector is taken, which
    // also avoids a division by zero.
    for (const DailyGift& s : record_.wheel) total += std::max(s.weight, 0);
    if (total <= 0) return 0;
    // Two draws make a number well past any sum of weights, so every weight counts as written.
    const auto roll = static_cast<long long>(((static_cast<std::uint64_t>(random.next()) << 32) | random.next()) %
                                             static_cast<std::uint64_t>(total));
    // Walks the running sum until it passes the roll. With weights 5, 0 and 3, rolls 0 to 4 give
    // sector 0 and rolls 5 to 7 give sector 2; a sector of weight 0 never raises the sum and is
    // never drawn.
    long long below = 0;
    for (std::size_t i = 0; i < record_.wheel.size(); ++i) {
        below += std::max(record_.wheel[i].weight, 0);
        if (roll < below) return i;
    }
    return record_.wheel.size() - 1;
}

std::optional<std::size_t> DailyReward::spin(int today, Random& random) {
    if (!spinDue(today) || record_.wheel.empty()) return std::nullopt;
    const std::size_t sector = drawSector(random);
    // Marked before grant, whose save then writes the mark together with the gift.
    pref::BonusSpinDay.set(today);
    grant(record_.wheel[sector], "bonus_spin");
    return sector;
}

void DailyReward::grant(const DailyGift& gift, const std::string& kind) {
    if (gift.gems > 0) {
        const int balance = saturatingAdd(pref::Gems.get(), gift.gems);
        pref::Gems.set(balance);
        // Both keys get the same balance, so that they agree after a grant.
        pref::ServerScore.set(balance);
    }
    if (gift.lives > 0) {
        // As a bought life: the lives stop at the cap.
        const int cap = InitScript::Instance ? InitScript::Instance->CapOfLife : 5;
        // Lives already above the cap are kept, not cut: with a cap of 5, 4 lives plus 3 make 5,
        // while 7 plus 1 stay 7.
        const int lives = std::min(saturatingAdd(pref::Lives.get(), gift.lives), std::max(cap, pref::Lives.get()));
        pref::Lives.set(lives);
        // The economy's own count follows the stored one, else it would go on with the old number.
        if (InitScript::Instance) InitScript::lifes = lives;
    }
    if (gift.boosts > 0 && gift.boost != BoostType::None) {
        const PrefKey<int> key = pref::BoostCount(gift.boost);
        key.set(saturatingAdd(key.get(), gift.boosts));
    }
    recordTransaction(gift.gems, kind);
    Prefs::save();
    Log::infof("{}: {}", kind, gift.text());
}

// ---- the panel ----

int DailyPanel::today() {
    if (ServerTime* clock = ServerTime::THIS) return clock->dateReceived ? dayNumber(clock->now()) : 0;
    return dayNumber(deviceClockNow());
}

std::string DailyPanel::ClaimedText(int day, const DailyGift& gift) { return trf("Day {0}: {1}", day, giftText(gift)); }

std::string DailyPanel::WonText(const DailyGift& gift) { return trf("You win {}!", giftText(gift)); }

void DailyPanel::Open(int day) {
    if (!reward) return;
    // Kept for Claim and Spin, so that a panel left open past midnight still works on the day it
    // was opened for.
    day_ = day;
    spinning_ = false;
    if (result) result->text.clear();
    if (reward->giftDue(day)) {
        showStreak(reward->streakDayClaimed(day));
        if (title) title->text = tr("Daily reward");
        setActive(claimButton.get(), true);
        setActive(spinButton.get(), false);
        setActive(wheelGroup.get(), false);
        setActive(streakGroup.get(), true);
    } else {
        showWheel();
    }
    MenuReference::show(Handle<GameObject>(&gameObject()));
}

void DailyPanel::Claim() {
    if (!reward || spinning_) return;
    const std::optional<int> day = reward->claimGift(day_);
    // A second tap ends here, because the first one marked the day and the gift is no longer due.
    if (!day) return;
    showStreak(*day);
    if (result) result->text = ClaimedText(*day, reward->record().streak[static_cast<std::size_t>(*day - 1)]);
    setActive(claimButton.get(), false);
    setActive(spinButton.get(), reward->spinDue(day_));
}

void DailyPanel::Spin() {
    if (!reward || spinning_) return;
    // After a claim the first press only turns the panel from the streak to the wheel; the next
    // press spins.
    if (!wheelGroup || !wheelGroup->activeSelf()) {
        showWheel();
        return;
    }
    const std::optional<std::size_t> sector = reward->spin(day_, spinRandom);
    if (!sector) return;
    // The gift is saved; the wheel only shows it.
    const std::size_t sectors = reward->record().wheel.size();
    landing_ = *sector;
    // Three full rounds and then on to the drawn sector: with 8 sectors and sector 5 drawn, 3 * 8
    // + 5 = 29 steps, and 29 % 8 = 5.
    steps_ = static_cast<int>(3 * sectors + *sector);
    spinElapsed_ = 0;
    spinning_ = true;
    setActive(spinButton.get(), false);
    if (result) result->text.clear();
}

void DailyPanel::update() {
    if (!spinning_ || !reward) return;
    // Unscaled time keeps the wheel turning even when the game's time scale is 0.
    spinElapsed_ += Time::unscaledDeltaTime();
    const float t = std::min(spinElapsed_ / std::max(spinSeconds, 0.01f), 1.f);
    const float eased = 1 - std::pow(1 - t, 3.f);  // fast at first, slowing to a stop
    const auto sectors = static_cast<int>(reward->record().wheel.size());
    // Of 29 steps, half the time has passed 0.875 * 29, rounded to 25, which lights sector 25 % 8
    // = 1. The divisor is not 0, since spin refuses an empty wheel and spinning_ is then not set.
    light(static_cast<std::size_t>(static_cast<int>(std::round(eased * static_cast<float>(steps_))) % sectors));
    if (t < 1) return;
    spinning_ = false;
    light(landing_);
    if (result) result->text = WonText(reward->record().wheel[landing_]);
}

void DailyPanel::showStreak(int claimedThrough) {
    GameObject* group = streakGroup.get();
    if (!group) return;
    // The tile after the last claimed one is marked as current. With 0 claimed that is Day1; with
    // 7 claimed it would be Day7 again, which is done, so no tile is current.
    const int next = std::min(claimedThrough + 1, static_cast<int>(DailyRewardRecord::kStreakDays));
    for (int d = 1; d <= static_cast<int>(DailyRewardRecord::kStreakDays); ++d) {
        GameObject* tile = group->find("Day" + std::to_string(d));
        if (!tile) continue;
        const bool done = d <= claimedThrough, current = d == next && !done;
        if (auto* img = tile->getComponent<UIImage>())
            img->color = done      ? Color{0.3f, 0.62f, 0.36f, 1}
                         : current ? Color{0.95f, 0.68f, 0.2f, 1}
                                   : Color{0.34f, 0.26f, 0.58f, 1};
        setActive(tile->find("Done"), done);
    }
}

void DailyPanel::showWheel() {
    if (title) title->text = tr("Bonus wheel");
    setActive(streakGroup.get(), false);
    setActive(claimButton.get(), false);
    setActive(wheelGroup.get(), true);
    setActive(spinButton.get(), reward && reward->spinDue(day_));
    // While a spin is due the line stays, so the gift just claimed can still be read beside the
    // wheel.
    if (result && reward && !reward->spinDue(day_)) result->text.clear();
}

void DailyPanel::light(std::size_t sector) {
    GameObject* group = wheelGroup.get();
    if (!group || !reward) return;
    // Sectors count from 0 in the record but from 1 in the object names.
    for (std::size_t i = 0; i < reward->record().wheel.size(); ++i)
        if (GameObject* s = group->find("Sector" + std::to_string(i + 1)))
            if (auto* img = s->getComponent<UIImage>())
                img->color = i == sector ? Color{1, 0.82f, 0.3f, 1} : Color{0.34f, 0.26f, 0.58f, 1};
}

// ---- opening it ----

void DailyPanelOpener::update() {
    // Returns that leave checked_ false try again next frame; once it is set, the opener rests
    // until it is enabled again.
    if (checked_) return;
    DailyPanel* daily = panel.get();
    if (!daily || !daily->reward) {
        checked_ = true;
        return;
    }
    const int day = DailyPanel::today();
    if (day == 0) return;  // the remote time is on its way
    if (LevelManager::THIS && LevelManager::THIS->gameStatus() != GameState::Map) return;
    // Another popup first: the panel waits until it is closed.
    if (GameObject* canvas = daily->gameObject().parent())
        for (const auto& child : canvas->children())
            if (child->activeSelf() && child->getComponent<AnimationEventManager>()) return;
    checked_ = true;
    // Comes after checked_ is set, so a level reached later counts only from the next enabling.
    if (pref::ReachedLevel.get() < daily->reward->record().fromLevel) return;
    if (daily->reward->giftDue(day) || daily->reward->spinDue(day)) daily->Open(day);
}

}  // namespace orv
