// The real scenes driven as a player drives them, on the virtual clock: taps on buttons and on
// the map's levels, keys, and the way from the map into a level.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/scenes.h"
#include "core/level_manager.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui_pointer.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace orv::testing {

struct Game {
    TestWorld tw;
    UIPointer pointer{tw.world};

    explicit Game(const std::string& first) {
        registerScenes(tw.world);
        tw.world.loadScene(first);
        tw.frame();
    }
    [[nodiscard]] std::string scene() { return tw.world.scene().name(); }
    [[nodiscard]] GameState state() const { return LevelManager::GetGameStatus(); }
    // The active object of that name, or null.
    [[nodiscard]] GameObject* shown(const std::string& name) { return tw.world.findActive(name); }
    // Taps the middle of the named button, as a player would.
    void tapButton(const std::string& name) {
        GameObject* obj = tw.world.findActive(name);
        ASSERT_NE(obj, nullptr) << name;
        ASSERT_NE(obj->getComponent<UIButton>(), nullptr) << name;
        pointer.tap(obj->getComponent<UIRect>()->onScreen().center);
        tw.frame();
    }
    // Taps the middle of a UI element; whatever is drawn on top there takes the tap.
    void tapAt(GameObject& element) {
        pointer.tap(element.getComponent<UIRect>()->onScreen().center);
        tw.frame();
    }
    // Taps the screen where the world point shows: the press is read in one frame, the release
    // in the next.
    void tapWorld(Vec3 at) {
        pointer.tap(Camera::main()->worldToScreenPoint(at));
        tw.runFrames(2);
    }
    // Presses and releases a key over two frames.
    void key(Key k) {
        tw.world.input().keyDown(k);
        tw.frame();
        tw.world.input().keyUp(k);
        tw.frame();
    }
};

// Taps a level button of the map where the camera shows it; `drag` moves the finger in between.
inline void tapLevel(Game& g, int number, Vec2 drag = {}) {
    GameObject* button = g.tw.world.findActive("Level" + std::to_string(number));
    ASSERT_NE(button, nullptr);
    Vec2 at = Camera::main()->worldToScreenPoint(button->transform().position());
    g.pointer.down(at);
    g.tw.frame();
    g.pointer.move(at + drag);
    g.tw.frame();
    g.pointer.up(at + drag);
    g.tw.runFrames(2);
}

// From the map into level `number`: its start popup, play, and on until the player may move.
inline void playLevel(Game& g, int number) {
    tapLevel(g, number);
    ASSERT_NE(g.shown("MenuPlay"), nullptr);
    g.tapButton("Play");
    ASSERT_TRUE(g.tw.runUntil([] { return LevelManager::GetGameStatus() == GameState::Playing; }, 20));
}

}  // namespace orv::testing
