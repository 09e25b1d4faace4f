#include "platform/input.h"

#include "platform/world.h"

namespace orv {

void Input::pointerDown(Vec2 screen) { queue_.push_back({Event::Down, screen}); }
void Input::pointerMove(Vec2 screen) { queue_.push_back({Event::Move, screen}); }
void Input::pointerUp(Vec2 screen) { queue_.push_back({Event::Up, screen}); }
void Input::keyDown(Key key) { queue_.push_back({Event::KeyDown, {}, key}); }
void Input::keyUp(Key key) { queue_.push_back({Event::KeyUp, {}, key}); }

void Input::beginFrame() {
    // This frame's presses and releases replace the last frame's, which stay readable until now.
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    keysDown_.clear();
    keysUp_.clear();
    scroll_ = scrollQueue_;
    scrollQueue_ = 0;
    typed_ = std::move(typedQueue_);
    typedQueue_.clear();
    // A press and a release within one frame both show: the press this frame, the release the next.
    // Once a pointer event waits for the next frame, every later one waits behind it, so that the
    // presses and releases keep their order however many arrive between two frames.
    std::vector<Event> later;
    bool waiting = false;
    for (const Event& e : queue_) {
        const bool pointer = e.kind == Event::Down || e.kind == Event::Move || e.kind == Event::Up;
        if (pointer && waiting) {
            later.push_back(e);
            continue;
        }
        switch (e.kind) {
            case Event::Down:
                if (pressedThisFrame_ || releasedThisFrame_) {
                    later.push_back(e);
                    waiting = true;
                    break;
                }
                // A press while the pointer is still held from an earlier frame: its release was
                // lost (it happened outside the window); this is a new press where it is.
                position_ = e.position;
                held_ = true;
                pressedThisFrame_ = true;
                break;
            case Event::Move:
                if (releasedThisFrame_) {  // the release's place stays this frame's
                    later.push_back(e);
                    waiting = true;
                    break;
                }
                position_ = e.position;
                break;
            case Event::Up:
                if (pressedThisFrame_) {
                    later.push_back(e);
                    waiting = true;
                    break;
                }
                position_ = e.position;
                held_ = false;
                releasedThisFrame_ = true;
                break;
            case Event::KeyDown:
                keysDown_.insert(e.key);
                keysHeld_.insert(e.key);
                break;
            case Event::KeyUp:
                // A key pressed and released between two frames shows both this frame.
                keysHeld_.erase(e.key);
                keysUp_.insert(e.key);
                break;
        }
    }
    queue_ = std::move(later);
}

void Input::endFrame() {}

Input& Input::current() { return World::current().input(); }

}  // namespace orv
