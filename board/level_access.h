// What the board model asks of the level in play (PlayState::THIS, the level controller): the play state as far
// as the board cares, the boards of the level, the drag block, the win/lose evaluation, the end of
// a board's initial clean-up, the turn-end event and the chocolate spawners' registry. Everything
// goes through here, so that the board can be built and tested without a controller: a test
// installs a LevelAccess::Stand, which answers instead of the controller for as long as it lives;
// with neither, every query answers as on a board being prepared.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/handle.h"

namespace orv {

class FieldBoard;
class LevelData;
class Square;

class LevelAccess {
public:
    // Stands in for the controller in tests; installed for as long as it lives.
    struct Stand {
        Stand();
        ~Stand();
        Stand(const Stand&) = delete;
        Stand& operator=(const Stand&) = delete;

        bool preparing = true;  // the state is PrepareGame
        bool playing = false;   // the state is Playing or Tutorial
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
        bool thrivingBlockMachine = false;
        std::map<std::string, std::vector<Handle<Square>>> IfanythrivingBlock;
        int Res = 0;
        void raiseTurnEnd() {
            auto copy = turnEnd;
            for (auto& [id, f] : copy) f();
        }

        [[nodiscard]] Stand* previous() const { return previous_; }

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

    // The chocolate spawners: registering hands out the keys "1", "2", … and switches growth to
    // the spawners; GenerateRandom draws the key that grows this turn.
    [[nodiscard]] static std::string SubScribeChocoSpread();
    static void UnSubscribeChocoSpread(const std::string& key);
    [[nodiscard]] static bool thrivingBlockMachine();
    static void GenerateRandom();
    [[nodiscard]] static int Res();
    // The chocolate a spawner made, by its key; null for an unknown key.
    [[nodiscard]] static std::vector<Handle<Square>>* chocolateOf(const std::string& key);

    [[nodiscard]] static Stand* stand();
};

}  // namespace orv
