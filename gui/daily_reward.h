// The daily reward and the bonus wheel. Once a calendar day the map opens the daily panel: the
// day's gift of a seven-day streak (day 1 again after a missed day), then one spin of the bonus
// wheel. `DailyReward` keeps the days in the preference store and grants; `DailyPanel` is the
// popup's controller ("Daily"); `DailyPanelOpener` on the map opens it when it is due.
//
// Each grant and the mark of its day are one save of the store, so that a game killed at any
// moment has either both or neither: a gift is never lost and never given twice. A clock set
// back finds a later day marked and grants nothing until that day has passed.
#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string>

#include "gui/server_time.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/random.h"
#include "play/settings_records.h"

namespace orv {

class UIText;
class UIImage;

// Whole days since 1970-01-01 (UTC), counted from 1, so that 0 stands for "never".
[[nodiscard]] int dayNumber(DateTime date);

class DailyReward {
public:
    explicit DailyReward(DailyRewardRecord record) : record_(std::move(record)) {}
    [[nodiscard]] const DailyRewardRecord& record() const { return record_; }

    // The day's gift is there: no gift was given on `today` or on a later day.
    [[nodiscard]] bool giftDue(int today) const;
    // The streak day today's gift is: the one after yesterday's (day 1 after day 7), else day 1.
    [[nodiscard]] int streakDayFor(int today) const;
    // The streak day of the last gift given, while the streak goes on today; else 0.
    [[nodiscard]] int streakDayClaimed(int today) const;
    // Grants the day's gift; its streak day, or nothing when it is not due.
    std::optional<int> claimGift(int today);
    // The wheel may spin: today's gift is given and the wheel has not spun today.
    [[nodiscard]] bool spinDue(int today) const;
    // Draws a sector with `random` and grants it; its index, or nothing when no spin is due.
    std::optional<std::size_t> spin(int today, Random& random);
    // A sector drawn by weight.
    [[nodiscard]] std::size_t drawSector(Random& random) const;

private:
    // The gift's writes and the day's mark (written by the caller before) go in one save.
    static void grant(const DailyGift& gift, const std::string& kind);
    DailyRewardRecord record_;
};

// The daily popup's controller: shows the streak, grants the day's gift on "Claim", then spins
// the wheel on "Spin" and lands on the sector drawn, which was granted before the wheel turned.
class DailyPanel : public Component {
public:
    std::optional<DailyReward> reward;
    Handle<GameObject> streakGroup;  // "Day1".."Day7", each with "Gift", "Done" and its picture
    Handle<GameObject> wheelGroup;   // "Sector1".., each with "Gift"; "Pointer" over the drawn one
    Handle<GameObject> claimButton, spinButton, closeButton;
    Handle<UIText> title, result;
    // The wheel's own random stream: the board's generator is never drawn from here, so a spin
    // changes nothing of a replayed level.
    Random spinRandom{std::random_device{}()};
    float spinSeconds = 3;

    // The day by the remote time when it has come (the device clock when it says nothing), the
    // device clock when there is no time service; 0 while the remote time is awaited.
    [[nodiscard]] static int today();
    // What the result line says of a day's claimed gift ("Day 2: 1 Extra moves boost") and of the
    // wheel's ("You win 25 gems!"), in the language in use.
    [[nodiscard]] static std::string ClaimedText(int day, const DailyGift& gift);
    [[nodiscard]] static std::string WonText(const DailyGift& gift);
    // Fills the panel for `day` and shows it, at the gift or at the wheel.
    void Open(int day);
    void Claim();
    void Spin();
    [[nodiscard]] bool Spinning() const { return spinning_; }

protected:
    void update() override;

private:
    void showStreak(int claimedThrough);
    void showWheel();
    void light(std::size_t sector);
    int day_ = 0;
    bool spinning_ = false;
    std::size_t landing_ = 0;
    float spinElapsed_ = 0;
    int steps_ = 0;  // sectors the light passes on its way to the drawn one
};

// On the map: once a map visit, when the day is known, the player has reached the record's first
// level and no other popup is up, opens the daily panel if a gift or a spin is due.
class DailyPanelOpener : public Component {
public:
    Handle<DailyPanel> panel;

protected:
    void onEnable() override { checked_ = false; }
    void update() override;

private:
    bool checked_ = false;
};

}  // namespace orv
