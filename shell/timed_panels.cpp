/*
 * Runs the timed panels in two ways: Timer counts down frame by frame in update, while delayed
 * steps are routines that wait and then act. Handles are resolved at the moment of use and a null
 * one skips its step, so an unset widget is tolerated.
 */
#include "shell/timed_panels.h"

#include <cmath>

#include "core/level_manager.h"
#include "platform/log.h"
#include "platform/number_format.h"
#include "platform/time.h"
#include "platform/world.h"

namespace orv {

std::string countdownText(float secondsLeft) {
    const float t = std::max(secondsLeft, 0.f);
    // Both parts are rounded down: 75.9 s gives 1 and 15, hence "01:15".
    const auto minutes = static_cast<long long>(std::floor(t / 60));
    const auto seconds = static_cast<long long>(std::floor(std::fmod(t, 60.f)));
    return formatZeroPadded(minutes, 2) + ":" + formatZeroPadded(seconds, 2);
}

thread_local Timer* Timer::instance = nullptr;

Timer::Timer() { instance = this; }

Timer::~Timer() {
    // A newer Timer may have taken the pointer since, and its entry must survive this one's end.
    if (instance == this) instance = nullptr;
}

void Timer::start() {
    for (const auto& obj : tutorialObj)
        if (GameObject* o = obj.get()) o->setActive(false);
    startRoutine(invokeLater(0.5, &Timer::FindTop));
    // Runs half a second after FindTop, whose result RemovePanel needs.
    startRoutine(invokeLater(1, &Timer::RemovePanel));
}

Routine Timer::invokeLater(double seconds, void (Timer::*what)()) {
    co_await wait(seconds);
    (this->*what)();
}

void Timer::FindTop() {
    if (!TopPanel) TopPanel = World::current().findActive("TopPanel");
}

void Timer::RemovePanel() {
    GameObject* top = TopPanel.get();
    if (!top) return;
    for (int index : {0, 1, 5, 6})
        if (GameObject* child = top->child(index)) child->setActive(false);
}

void Timer::update() {
    if (timeRemaining_ > 0) {
        // The frame that reaches zero still draws "00:00" and returns, so com appears one update
        // later.
        timeRemaining_ -= Time::deltaTime();
        DisplayTime(timeRemaining_);
        return;
    }
    if (!once_) {
        if (GameObject* c = com.get()) c->setActive(true);
        once_ = true;
    }
    Log::info("Timer finished!");
}

void Timer::DisplayTime(float t) {
    if (UIText* text = timerText.get()) text->text = countdownText(t);
}

void TurnOnToasterScript::turnontoaster() {
    if (GameObject* t = Toaster.get()) t->setActive(true);
    startRoutine(turnon());
}

Routine TurnOnToasterScript::turnon() {
    co_await wait(4.5);
    if (GameObject* t = Toaster.get()) t->setActive(false);
}

void ShowScoreScript::start() {
    if (UIText* t = ScoreText.get()) t->text = std::to_string(LevelManager::Score);
}

}  // namespace orv
