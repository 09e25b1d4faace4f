/*
 * Parses timed taps, keys and wheel turns from text and plays them into an input sink in order of
 * time. The actions form a queue: afterFrame looks only at the front, so a tap still waiting for
 * its object holds back everything behind it. A press or key down is remembered and let go on the
 * following call, which is why afterFrame has to run once per frame. What the queue still holds at
 * the end is what notDone lists.
 */
#include "app/scripted_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/camera.h"
#include "platform/char_conv.h"
#include "platform/render.h"
#include "platform/ui_pointer.h"
#include "platform/world.h"

namespace orv {
namespace {

std::optional<Key> keyNamed(const std::string& name) {
    if (name == "Escape") return Key::Escape;
    if (name == "Space") return Key::Space;
    if (name == "Return") return Key::Return;
    if (name == "Tab") return Key::Tab;
    if (name == "BackTab") return Key::BackTab;
    if (name == "Left") return Key::Left;
    if (name == "Right") return Key::Right;
    if (name == "Up") return Key::Up;
    if (name == "Down") return Key::Down;
    return std::nullopt;
}

}  // namespace

std::optional<ScriptedAction> parseScriptedAction(const std::string& text, bool isKey, std::string& error) {
    // The last @ divides the two parts, so a name may contain one: "a@b@2" is the target "a@b" at
    // 2 s.
    const auto at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == text.size()) {
        error = fmt::format("\"{}\" is not {}@SECONDS", text, isKey ? "KEY" : "NAME");
        return std::nullopt;
    }
    ScriptedAction action;
    action.target = text.substr(0, at);
    const std::string when = text.substr(at + 1);
    const char* end = when.data() + when.size();
    auto [ptr, ec] = fromChars(when.data(), end, action.seconds);
    // The whole rest must be the number, so "2s" fails; the finite test turns away infinity and
    // NaN, and a NaN would break the sort by time.
    if (ec != std::errc{} || ptr != end || !std::isfinite(action.seconds) || action.seconds < 0) {
        error = fmt::format("\"{}\": \"{}\" is not a number of seconds", text, when);
        return std::nullopt;
    }
    if (isKey) {
        action.key = keyNamed(action.target);
        if (!action.key) {
            error =
                fmt::format("\"{}\": the keys are Escape, Space, Return, Tab, BackTab, Left, Right, Up and Down", text);
            return std::nullopt;
        }
    }
    return action;
}

std::optional<ScriptedAction> parseWheelAction(const std::string& text, std::string& error) {
    const auto at = text.rfind('@');
    std::optional<ScriptedAction> action;
    if (at != std::string::npos && at > 0) action = parseScriptedAction(text, false, error);
    float notches = 0;
    if (action) {
        const std::string& n = action->target;
        // The @ was found past the first character, so the target has at least one to look at. A
        // leading plus is stepped over: "+3@2" gives 3 notches.
        auto [ptr, ec] = fromChars(n.data() + (n[0] == '+' ? 1 : 0), n.data() + n.size(), notches);
        if (ec != std::errc{} || ptr != n.data() + n.size() || !std::isfinite(notches)) action.reset();
    }
    if (!action) {
        error = fmt::format("\"{}\" is not NOTCHES@SECONDS (\"-3@2\": three notches towards the player at 2 s)", text);
        return std::nullopt;
    }
    action->wheel = notches;
    return action;
}

std::optional<Vec2> tapPoint(World& world, const std::string& target) {
    const auto slash = target.find('/');
    // Only the first slash splits: for "MenuPlay/Play" the active MenuPlay is looked up in the
    // world, then "Play" is sought from it. Without a slash the whole target is the name.
    GameObject* obj = world.findActive(target.substr(0, slash));
    if (obj && slash != std::string::npos) obj = obj->find(target.substr(slash + 1));
    if (!obj || !obj->activeInHierarchy()) return std::nullopt;
    if (auto* rect = obj->getComponent<UIRect>()) {
        // The finger lands on what is on top there: the object, or one of its own parts.
        const Vec2 at = rect->onScreen().center;
        // Walking up from the topmost element accepts a hit on a child, such as a button's label;
        // anything else over the centre leaves the tap with no point.
        const UIElement hit = uiElementAt(world, at);
        for (const GameObject* o = hit.rect ? &hit.rect->gameObject() : nullptr; o; o = o->parent())
            if (o == obj) return at;
        return std::nullopt;
    }
    Camera* camera = world.mainCamera();
    if (!camera) return std::nullopt;
    const Vec2 at = camera->worldToScreenPoint(obj->transform().position());
    if (uiElementAt(world, at).rect) return std::nullopt;  // under a popup or an ad
    return at;
}

ScriptedInput::ScriptedInput(std::vector<ScriptedAction> actions) : actions_(std::move(actions)) {
    // Stability keeps actions of equal time in the order given: times 2, 1, 2 play as the second,
    // the first, the third.
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const ScriptedAction& a, const ScriptedAction& b) { return a.seconds < b.seconds; });
}

void ScriptedInput::afterFrame(World& world, InputSink& sink) {
    if (held_) {
        if (held_->at) sink.release(*held_->at);
        if (held_->key) sink.key(*held_->key, false);
        held_.reset();
        return;  // one action a frame, so that each is seen on a frame of its own
    }
    // The small tolerance lets an action due at 2 s run on a frame whose summed time falls a hair
    // short of 2.
    if (next_ == actions_.size() || world.time().unscaledTime < actions_[next_].seconds - 1e-9) return;
    const ScriptedAction& action = actions_[next_];
    if (action.wheel) {
        sink.wheel(*action.wheel);
        ++next_;
        return;
    }
    if (action.key) {
        sink.key(*action.key, true);
        held_ = Held{std::nullopt, action.key};
        ++next_;
        return;
    }
    // A tap waits for its object to be shown, and the actions after it wait with it. An object
    // that came up while the tap waited is given the time a popup takes to open, as a player's
    // eye would.
    std::optional<Vec2> at = tapPoint(world, action.target);
    const double now = world.time().unscaledTime;
    if (!at) {
        waited_ = true;
        // Vanishing again forgets the sighting, so the settling time starts over at the next
        // appearance.
        seenAt_.reset();
        return;
    }
    // An object found on the first try skips the settling time and is pressed at once.
    if (waited_) {
        if (!seenAt_) seenAt_ = now;
        if (now < *seenAt_ + kSettleSeconds - 1e-9) return;
    }
    waited_ = false;
    seenAt_.reset();
    sink.press(*at);
    // The release reuses this point, even if the object moves in between.
    held_ = Held{at, std::nullopt};
    ++next_;
}

std::vector<std::string> ScriptedInput::notDone() const {
    std::vector<std::string> left;
    for (std::size_t i = next_; i < actions_.size(); ++i)
        left.push_back(
            fmt::format("{}{}@{:g}", actions_[i].wheel ? "wheel " : "", actions_[i].target, actions_[i].seconds));
    return left;
}

void WorldInputSink::press(Vec2 screen) { pointer_.down(screen); }
void WorldInputSink::release(Vec2 screen) { pointer_.up(screen); }
void WorldInputSink::wheel(float notches) { world_.input().scroll(notches); }
void WorldInputSink::key(Key key, bool down) {
    if (down) world_.input().keyDown(key);
    else world_.input().keyUp(key);
}

}  // namespace orv
