#include "gui/lifes_add_counter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "gui/init_script.h"
#include "gui/server_time.h"
#include "platform/texts.h"
#include "platform/time.h"

namespace orv {

void LIFESAddCounter::start() {
    if (InitScript::Instance) TotalTimeForRestLife = InitScript::Instance->regenerationPeriod();
}

// Makes update() settle the time away again before it counts frames.
void LIFESAddCounter::onEnable() { startTimer = false; }

void LIFESAddCounter::update() {
    InitScript* economy = InitScript::Instance;
    if (!economy) return;
    if (!startTimer) {
        if (ServerTime::THIS && ServerTime::THIS->dateReceived && InitScript::lifes < economy->CapOfLife &&
            CheckPassedTime())
            startTimer = true;
    } else {
        TimeCount(Time::deltaTime());
    }
    if (text) text->text = labelText();
}

bool LIFESAddCounter::CheckPassedTime() {
    InitScript* economy = InitScript::Instance;
    if (!economy || !ServerTime::THIS) return false;
    DateTime now = ServerTime::THIS->now();
    if (InitScript::DateOfExit.empty() || InitScript::DateOfExit == zeroDateTimeText())
        InitScript::DateOfExit = dateTimeText(now);
    // An exit date that cannot be read counts as no time away.
    DateTime exit = parseDateTime(InitScript::DateOfExit).value_or(now);
    // An exit date after now (a clock set back) counts as no time away, not as time owed.
    auto passed = static_cast<double>(std::max<DateTime>(now - exit, 0));
    const double missing = static_cast<double>(economy->CapOfLife) - InitScript::lifes;
    // With a 900 s period and 2 lives missing, more than 1800 s away brings back the full set at
    // once.
    if (passed > static_cast<double>(TotalTimeForRestLife) * missing) {
        economy->RestoreLifes();
        InitScript::RestLifeTimer = 0;
        return false;
    }
    TimeCount(static_cast<float>(passed));
    return true;
}

void LIFESAddCounter::TimeCount(float seconds) {
    InitScript* economy = InitScript::Instance;
    if (InitScript::RestLifeTimer <= 0) InitScript::RestLifeTimer = TotalTimeForRestLife;
    // A timer longer than a period (a store of a game with a longer period, or a damaged one) would
    // count down for ever, or not at all where a float is too coarse to lose a frame's time.
    if (!(InitScript::RestLifeTimer <= TotalTimeForRestLife)) InitScript::RestLifeTimer = TotalTimeForRestLife;
    InitScript::RestLifeTimer -= seconds;
    if (InitScript::RestLifeTimer <= 1 && economy && InitScript::lifes < economy->CapOfLife) {
        economy->AddLife(1);
        InitScript::RestLifeTimer = TotalTimeForRestLife;
    }
}

std::string LIFESAddCounter::labelText() const {
    InitScript* economy = InitScript::Instance;
    if (!economy || InitScript::lifes >= economy->CapOfLife) return "   " + tr("Full");
    // The time left is shown within one period, whatever the timer holds (not a number included).
    const float period = std::isfinite(TotalTimeForRestLife) ? std::max(0.0f, TotalTimeForRestLife) : 0.0f;
    const float left =
        std::isnan(InitScript::RestLifeTimer) ? 0.0f : std::clamp(InitScript::RestLifeTimer, 0.0f, period);
    auto whole = static_cast<long>(std::floor(left));
    long hours = whole / 3600, minutes = whole / 60 % 60, seconds = whole % 60;
    if (economy->TotalTimeForRestLifeHours > 0) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

}  // namespace orv
