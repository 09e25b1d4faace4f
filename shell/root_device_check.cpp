#include "shell/root_device_check.h"

#include <fmt/format.h>

#include "gui/gui_events.h"
#include "platform/android.h"
#include "platform/input.h"
#include "platform/integrity.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace orv {

std::optional<std::string> DamagedGameFiles(const std::filesystem::path& assetsRoot,
                                            const std::filesystem::path& manifest, bool media) {
    const std::filesystem::path list = manifest.empty() ? defaultManifest(assetsRoot) : manifest;
    if (auto problem = verifyManifest(assetsRoot, list, media ? std::vector<std::string>{} : kMediaFolders))
        return fmt::format("The game's files are damaged or incomplete ({}). Reinstall the game; it will now quit.",
                           *problem);
    return std::nullopt;
}

void RootDeviceCheck::onEnable() {
    if (checked_) return;
    checked_ = true;
    World& world = World::current();
    if (auto damaged = DamagedGameFiles(world.resources().root(), manifest)) {
        Log::error(*damaged);
        world.quit(1);
    }
}

void RootDeviceCheck::update() {
    const RuntimePlatform platform = runningPlatform();
    if (platform != RuntimePlatform::Android && platform != RuntimePlatform::WindowsEditor) return;
    if (!Input::current().getKeyDown(Key::Escape)) return;
    if (World::current().scene().name() != "main") return;
    if (GUIEvents* hub = GUIEvents::Instance())
        if (GameObject* panel = hub->ExitPanel.get()) panel->setActive(true);
}

}  // namespace orv
