// The start of a level from its start popup or a restart: a level takes a life, so with none
// left the life shop opens instead.
#pragma once

namespace orv {

struct GUIUtils {
    // PrepareGame with at least one life (or the developer's automatic play); else the life shop.
    static void StartGame();
    // Shows the life shop while lives are below the cap.
    static void BuyLifeShop();
};

}  // namespace orv
