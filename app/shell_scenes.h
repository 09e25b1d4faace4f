// The app shell's parts of the scenes: the splash screen, and on the start screen the exit panel,
// the connectivity panel, the share and wallet buttons and the wallet screen with its withdraw and
// install panels and the coin icon choice.
#pragma once

namespace orv {

class GameObject;
class LevelManager;
class Scene;

void buildSplashScene(Scene& scene);
// Adds the shell's controls and panels to the start screen's canvas.
void addShellToStartScreen(GameObject& canvas);
// Adds the tournament's countdown panel ("Tournament", hidden) to the game scene's menus canvas,
// with its completion panel (the level's score and the button that submits it), and lets the win
// sequence show that completion panel while the countdown is up. No screen of this game starts a
// tournament: a stored tournament flag with the panel hidden leaves the win as it is.
void addTournamentPanel(GameObject& canvas, LevelManager& controller);

}  // namespace orv
