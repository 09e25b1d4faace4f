// Panels that show something for a limited time or once: the two-minute countdown of the
// tournament variant (Timer), a 4.5 s toast (TurnOnToasterScript), the level score written into a
// label once (ShowScoreScript), and StartTimer, whose one operation does nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"

namespace orv {

// "mm:ss" of a remainder in seconds; a remainder below zero reads "00:00".
[[nodiscard]] std::string countdownText(float secondsLeft);

class Timer : public Component {
public:
    Timer();
    ~Timer() override;
    static thread_local Timer* instance;

    Handle<UIText> timerText;
    Handle<GameObject> com;  // shown once when the time is up
    std::vector<Handle<GameObject>> tutorialObj;
    Handle<GameObject> TopPanel;

    [[nodiscard]] float timeRemaining() const { return timeRemaining_; }

protected:
    void start() override;
    void update() override;

private:
    Routine invokeLater(double seconds, void (Timer::*what)());
    void FindTop();
    void RemovePanel();
    void DisplayTime(float t);
    float timeRemaining_ = 120;
    bool once_ = false;
};

class TurnOnToasterScript : public Component {
public:
    Handle<GameObject> Toaster;
    // Shows the toast; each call hides it 4.5 s later, the first to finish hides it.
    void turnontoaster();

private:
    Routine turnon();
};

class ShowScoreScript : public Component {
public:
    Handle<UIText> ScoreText;

protected:
    void start() override;
};

class StartTimer : public Component {
public:
    void TimerStart() {}
};

}  // namespace orv
