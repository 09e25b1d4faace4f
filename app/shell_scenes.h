// The app shell's parts of the scenes: the splash screen, and on the start screen the exit panel,
// the connectivity panel, the share and wallet buttons and the wallet screen with its withdraw and
// install panels and the coin icon choice.
#pragma once

namespace orv {

class GameObject;
class Scene;

void buildSplashScene(Scene& scene);
// Adds the shell's controls and panels to the start screen's canvas.
void addShellToStartScreen(GameObject& canvas);

}  // namespace orv
