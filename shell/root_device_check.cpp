/*
 * Verifies the game's files once on enable and then polls the back key every frame, the two paths
 * sharing no state.
 */
#include "shell/root_device_check.h"

#include "gui/gui_events.h"
#include "platform/android.h"
#include "platform/input.h"
#include "platform/integrity.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace orv {

void RootDeviceCheck::onEnable() {
    if (checked_) return;
    // Set before the check runs, so disabling and enabling the component again does not verify the
    // files a second time.
    checked_ = true;
    World& world = World::current();
    const std::filesystem::path list = manifest.empty() ? defaultManifest(world.resources().root()) : manifest;
    if (auto problem = verifyManifest(world.resources().root(), list)) {
        Log::errorf("The game's files are damaged or incomplete ({}). Reinstall the game; it will now quit.",
                    *problem);
        world.quit(1);
    }
}

void RootDeviceCheck::update() {
    const RuntimePlatform platform = runningPlatform();
    if (platform != RuntimePlatform::Android && platform != RuntimePlatform::WindowsEditor) return;
    if (!Input::current().getKeyDown(Key::Escape)) return;
    if (World::current().scene().name() != "main") return;
    // A missing hub or an unset exit panel makes the press do nothing.
    if (GUIEvents* hub = GUIEvents::Instance())
        if (GameObject* panel = hub->ExitPanel.get()) panel->setActive(true);
}

}  // namespace orv
