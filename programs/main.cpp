// The game's command. `orvanta` itself links no video, audio, font or network library, so the
// help, the store's listing, headless runs and the bot start fast: it runs on the headless front
// end. A run that needs a window or a picture is handed to `orvanta-window` (window_main.cpp),
// the same game on the SDL front end, found beside this binary (a build) or where the install
// settings put it (libexec/orvanta, or lib/games/orvanta in a Debian layout), relative to this
// binary. Both carry the level editor's scene (`--edit N`, and the map's button when the debug
// settings show it).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "app/command_line.h"
#include "backends/headless/headless_front_end.h"
#include "editor/editor_scene.h"
#include "platform/resources.h"

#ifndef ORVANTA_INSTALLED_WINDOW
#define ORVANTA_INSTALLED_WINDOW "../libexec/orvanta/orvanta-window"
#endif

namespace {

// Whether the command line asks for a window (no --headless) or a picture.
bool needsFrontEnd(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "prefs") return false;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--version") return false;
        if (arg.starts_with("--screenshot") || arg.starts_with("--shown")) return true;
        if (arg == "--headless" || arg == "--autoplay") headless = true;
    }
    return !headless;
}

// Replaces this process with the window's front end when there is one; returns when there is not.
void handToFrontEnd(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    for (const std::filesystem::path& candidate :
         {self.parent_path() / "orvanta-window", self.parent_path() / ORVANTA_INSTALLED_WINDOW}) {
        if (::access(candidate.c_str(), X_OK) != 0) continue;
        // The front end finds the content where this command does.
        if (!std::getenv("ORVANTA_ASSETS_DIR"))
            ::setenv("ORVANTA_ASSETS_DIR", orv::Resources::defaultRoot().c_str(), 1);
        ::execv(candidate.c_str(), argv);
        return;  // exec failed: this command runs without a window
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (needsFrontEnd(argc, argv)) handToFrontEnd(argv);
    orv::HeadlessFrontEnd frontEnd;
    return orv::orvantaMain(
        argc, argv, std::cout, std::cerr, frontEnd,
        [](orv::World& world, const orv::GameOptions& options) { orv::registerEditorScene(world, options); });
}
