/*
 * Checks the game's files against a manifest when first enabled and quits the program with code 1
 * if they do not agree. Content roots reported through GameFilesChecked() are remembered for the
 * whole process, so the component can skip a check already made. Apart from that, update() opens
 * the exit panel on Escape.
 */
#include "shell/root_device_check.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "gui/gui_events.h"
#include "platform/android.h"
#include "platform/input.h"
#include "platform/integrity.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace orv {

// Empty when the files agree with the manifest; otherwise the finished message for the player,
// with the problem found put into it. An empty `manifest` selects the default one for the root.
std::optional<std::string> DamagedGameFiles(const std::filesystem::path& assetsRoot,
                                            const std::filesystem::path& manifest, bool media) {
    const std::filesystem::path list = manifest.empty() ? defaultManifest(assetsRoot) : manifest;
    if (auto problem = verifyManifest(assetsRoot, list, media ? std::vector<std::string>{} : kMediaFolders))
        return fmt::format("The game's files are damaged or incomplete ({}). Reinstall the game; it will now quit.",
                           *problem);
    return std::nullopt;
}

namespace {

std::mutex checkedMutex;
// Read and written only under checkedMutex. Paths are compared as spelled, so "assets" and
// "./assets" are two entries.
std::vector<std::filesystem::path> checkedRoots;  // content that passed the check in this process

bool checkedBefore(const std::filesystem::path& assetsRoot) {
    const std::lock_guard lock(checkedMutex);
    return std::find(checkedRoots.begin(), checkedRoots.end(), assetsRoot) != checkedRoots.end();
}

}  // namespace

// Takes the caller's word: it checks no files itself, so call it only after a check has passed. A
// root already listed is not added twice.
void GameFilesChecked(const std::filesystem::path& assetsRoot) {
    const std::lock_guard lock(checkedMutex);
    if (std::find(checkedRoots.begin(), checkedRoots.end(), assetsRoot) == checkedRoots.end())
        checkedRoots.push_back(assetsRoot);
}

void RootDeviceCheck::onEnable() {
    if (checked_) return;
    checked_ = true;
    World& world = World::current();
    // A manifest set on the component forces the check, because the list does not record which
    // manifest a root passed against.
    if (manifest.empty() && checkedBefore(world.resources().root())) return;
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
    // Without a hub or its panel the key press has no effect.
    if (GUIEvents* hub = GUIEvents::Instance())
        if (GameObject* panel = hub->ExitPanel.get()) panel->setActive(true);
}

}  // namespace orv
