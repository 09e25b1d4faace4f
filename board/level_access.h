// What the board model asks of the level controller: the play state as far as the board cares,
// the boards of the level, the drag block, the win/lose evaluation and the end of a board's
// initial clean-up. Everything goes through here, so that the board can be built and tested
// without a controller: a test installs a LevelAccess::Stand of its own, and with neither a
// controller nor a stand every query answers as on a board being prepared.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace orv {

class FieldBoard;
class LevelData;

class LevelAccess {
public:
    // Stands in for the controller in tests; installed for as long as it lives.
    struct Stand {
        Stand();
        ~Stand();
        Stand(const Stand&) = delete;
        Stand& operator=(const Stand&) = delete;

        bool preparing = true;   // the state is PrepareGame
        bool playing = false;    // the state is Playing or Tutorial
        bool regenerating = false;
        bool dragBlocked = false;
        bool thrivingBlockDestroyed = false;
        int moveID = 0;
        std::vector<FieldBoard*> boards;
        FieldBoard* current = nullptr;
        LevelData* levelData = nullptr;
        int checkWinLoseCalls = 0;
        int cleanupsDone = 0;
        // Turn-end handlers subscribed while the stand is installed; raiseTurnEnd calls them.
        std::vector<std::pair<int, std::function<void()>>> turnEnd;
        int nextTurnEndId = 1;
        void raiseTurnEnd() {
            auto copy = turnEnd;
            for (auto& [id, f] : copy) f();
        }

    private:
        Stand* previous_;
    };

    [[nodiscard]] static bool preparing();
    [[nodiscard]] static bool playingOrTutorial();
    [[nodiscard]] static bool regenerating();
    [[nodiscard]] static bool dragBlocked();
    [[nodiscard]] static int moveID();
    [[nodiscard]] static bool thrivingBlockDestroyed();
    static void thrivingBlockDestroyed(bool value);
    // The win/lose evaluation; nothing without a controller.
    static void checkWinLose();
    // A board's initial clean-up has ended: the controller enters WaitForPopup.
    static void boardCleaned(FieldBoard& board);
    // The boards of the level in sub-level order, and the one being played.
    [[nodiscard]] static std::vector<FieldBoard*> boards();
    [[nodiscard]] static FieldBoard* currentField();
    [[nodiscard]] static LevelData* levelData();

    // Follows the controller's turn-end event; the result ends the subscription.
    [[nodiscard]] static std::function<void()> subscribeTurnEnd(std::function<void()> handler);

    [[nodiscard]] static Stand* stand();
};

}  // namespace orv
