// The level editor's scene, "editor": the level's boards drawn with the game's pictures, brushes
// for squares, blockers and their layers, holes, designer pieces, spawners, walls and entry
// squares, the level's numbers and targets, several boards, undo and redo, saving through the
// game's validator, playing the level at once in the game's own scene (and coming back), and an
// estimate of how the bot profiles fare on it from the balance simulator, run in the background.
// `orvanta --edit N` opens it; so does the map's editor button when the debug settings show it.
#pragma once

#include <filesystem>

namespace orv {

class World;
struct GameOptions;

struct EditorSettings {
    // Seeds per bot profile that "Estimate" plays.
    int estimateSeeds = 100;
    // Threads the estimate plays on; 0: every core.
    int estimateThreads = 0;
};

// Registers "editor" on the world, for the level `options.edit` (or the one the map asks for),
// saving into `options.editFolder`, else the data folder's assets-overlay (none for a headless
// run without a data folder: saving then says so).
void registerEditorScene(World& world, const GameOptions& options);
void registerEditorScene(World& world, const GameOptions& options, EditorSettings settings);

// Where the editor saves for these options; empty when there is nowhere.
[[nodiscard]] std::filesystem::path editorFolder(const GameOptions& options);

}  // namespace orv
