// `orvanta-window`: the game's command on the SDL front end, with the level editor's scene. It runs
// everything itself, the window's game as well as what `orvanta` runs headless.
#include <iostream>

#include "app/command_line.h"
#include "backends/sdl/sdl_front_end.h"
#include "editor/editor_scene.h"

int main(int argc, char** argv) {
    orv::SdlFrontEnd frontEnd;
    return orv::orvantaMain(
        argc, argv, std::cout, std::cerr, frontEnd,
        [](orv::World& world, const orv::GameOptions& options) { orv::registerEditorScene(world, options); });
}
