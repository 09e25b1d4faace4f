// Taps and key presses at set moments of game time, from the command line ("Play@2.5",
// "Escape@8"), so that a headless run, the bot or a window under test reaches any screen without
// a player. A tap names what it taps: a button (or a path from it, "MenuPlay/Play") is tapped in
// the middle of its rectangle, a world object (a map level) where the camera shows it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/ui_pointer.h"

namespace orv {

class World;

// Where scripted input goes: the pointer and the keys of a headless world, or a window's events.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void press(Vec2 screen) = 0;
    virtual void release(Vec2 screen) = 0;
    virtual void key(Key key, bool down) = 0;
    virtual void wheel(float notches) = 0;
};

struct ScriptedAction {
    double seconds = 0;          // game time at which it happens
    std::string target;          // a tap's object name or path
    std::optional<Key> key;      // set for a key press
    std::optional<float> wheel;  // set for a turn of the mouse wheel: notches, + towards the top
};

// Parses "NAME@SECONDS" (a tap) or, with `isKey`, "KEY@SECONDS"; says why not in `error`.
[[nodiscard]] std::optional<ScriptedAction> parseScriptedAction(const std::string& text, bool isKey,
                                                                std::string& error);

// Parses "NOTCHES@SECONDS", a turn of the mouse wheel ("-3@2": three notches towards the player).
[[nodiscard]] std::optional<ScriptedAction> parseWheelAction(const std::string& text, std::string& error);

// The screen point where a tap on `target` lands, if the world shows it now and nothing covers
// it there (a popup over a map level, an ad over a button).
[[nodiscard]] std::optional<Vec2> tapPoint(World& world, const std::string& target);

class ScriptedInput {
public:
    explicit ScriptedInput(std::vector<ScriptedAction> actions);

    // Called once a frame, after it ran: presses what is due, releases what was pressed the frame
    // before (a tap is a press and, a frame later, a release at the same point). A tap that is due
    // while its object is not shown waits until it is, and the actions after it wait too: a script
    // reads "at 5 s or once the popup is up, tap Next". An object that came up while its tap
    // waited is tapped a second after it appeared, once its popup has opened.
    void afterFrame(World& world, InputSink& sink);

    // The actions the run never got to, as "NAME@SECONDS".
    [[nodiscard]] std::vector<std::string> notDone() const;

private:
    std::vector<ScriptedAction> actions_;
    std::size_t next_ = 0;
    struct Held {
        std::optional<Vec2> at;
        std::optional<Key> key;
    };
    std::optional<Held> held_;
    static constexpr double kSettleSeconds = 1;
    bool waited_ = false;           // the next tap's object was not shown when it was due
    std::optional<double> seenAt_;  // ... and has been shown since then
};

// Scripted input into a headless world: through the UI pointer, as the window's mouse goes.
class WorldInputSink : public InputSink {
public:
    explicit WorldInputSink(World& world) : world_(world), pointer_(world) {}
    void press(Vec2 screen) override;
    void release(Vec2 screen) override;
    void key(Key key, bool down) override;
    void wheel(float notches) override;

private:
    World& world_;
    UIPointer pointer_;
};

}  // namespace orv
