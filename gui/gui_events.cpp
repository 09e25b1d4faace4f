/*
 * Shows popups from the hub: update polls the Escape key each frame and goes through the same
 * Pause as other callers, so its game-state test covers them all.
 */
#include "gui/gui_events.h"

#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "gui/sound_base.h"
#include "platform/cached_instance.h"
#include "platform/input.h"
#include "platform/world.h"

namespace orv {

namespace {
thread_local Handle<GUIEvents> cachedHub;
}

GUIEvents* GUIEvents::Instance() { return cachedInstance(cachedHub); }

void GUIEvents::exitFunction() { World::current().quit(); }

void GUIEvents::Settings() {
    playSound(Sound::click);
    if (MenuReference::THIS) MenuReference::show(MenuReference::THIS->Settings);
}

void GUIEvents::Pause() {
    if (LevelManager::GetGameStatus() != GameState::Playing) return;
    // A scene lacking the canvas or the popup makes this call do nothing.
    if (GameObject* canvas = World::current().findActive("CanvasGlobal"))
        if (GameObject* pause = canvas->find("MenuPause")) pause->setActive(true);
}

void GUIEvents::update() {
    if (Input::current().getKeyUp(Key::Escape)) Pause();
}

}  // namespace orv
