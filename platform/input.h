// Pointer and key input of the current world. Backends (or tests) inject events between frames;
// at the start of a frame they become this frame's state. The mouse stands for touch, pointer 0;
// Escape is the back key. "Pointer over UI" is true while the pointer is over a UI element.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/math.h"

namespace orv {

// BackTab is Tab with Shift held: the focus moves back.
enum class Key { Escape, Space, Return, W, L, R, S, B, G, Left, Right, Up, Down, Tab, BackTab, Other };

class Input {
public:
    // Injection, from the backend or a test.
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    void keyDown(Key key);
    void keyUp(Key key);
    // Mouse wheel notches, positive away from the player (towards the top of the screen).
    void scroll(float notches) { scrollQueue_ += notches; }
    void setPointerOverUI(bool over) { pointerOverUI_ = over; }
    // Typed characters (UTF-8); "\b" stands for backspace and "\n" for return.
    void typeText(const std::string& text) { typedQueue_ += text; }

    // Called by the World at the start and the end of each frame.
    void beginFrame();
    void endFrame();

    // Queries, for this frame.
    [[nodiscard]] bool getMouseButtonDown(int button = 0) const { return button == 0 && pressedThisFrame_; }
    [[nodiscard]] bool getMouseButton(int button = 0) const { return button == 0 && held_; }
    [[nodiscard]] bool getMouseButtonUp(int button = 0) const { return button == 0 && releasedThisFrame_; }
    [[nodiscard]] Vec2 mousePosition() const { return position_; }
    [[nodiscard]] bool getKeyDown(Key key) const { return keysDown_.contains(key); }
    [[nodiscard]] bool getKey(Key key) const { return keysHeld_.contains(key); }
    [[nodiscard]] bool getKeyUp(Key key) const { return keysUp_.contains(key); }
    // Wheel notches turned since the last frame.
    [[nodiscard]] float mouseScrollDelta() const { return scroll_; }
    [[nodiscard]] bool isPointerOverUI() const { return pointerOverUI_; }
    // What was typed since the last frame.
    [[nodiscard]] const std::string& inputString() const { return typed_; }

    // Static access to the current world's input, for game code.
    static Input& current();

private:
    struct Event {
        enum Kind { Down, Move, Up, KeyDown, KeyUp } kind;
        Vec2 position;
        Key key = Key::Other;
    };
    std::vector<Event> queue_;
    Vec2 position_{};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool pointerOverUI_ = false;
    float scrollQueue_ = 0;
    float scroll_ = 0;
    std::string typedQueue_;
    std::string typed_;
    std::set<Key> keysDown_;
    std::set<Key> keysHeld_;
    std::set<Key> keysUp_;
};

}  // namespace orv
