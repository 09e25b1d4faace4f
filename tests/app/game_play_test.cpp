// The player's game scene as it is shipped, played with injected touches on the virtual clock:
// what the board sounds like, the boosts of the start popup and of the bar under the board, the
// targets on screen, the combo words and the striped line's effect. And the scene builders'
// check that every part is connected.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "app/game_wiring.h"
#include "app/scenes.h"
#include "backends/sdl/offscreen.h"
#include "board/field_board.h"
#include "board/game_sounds.h"
#include "board/item.h"
#include "board/level_data.h"
#include "board/square.h"
#include "board/target_counter.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "gui/notice.h"
#include "match/ai.h"
#include "match/swap_input.h"
#include "match/target_checks.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui_pointer.h"
#include "platform/world.h"
#include "play/boost_icon.h"
#include "play/preference_keys.h"
#include "support/test_world.h"

namespace orv {
namespace {

// One swap: the piece at (col, row) goes one square in direction (dc, dr), rows growing down.
struct Move {
    int col, row, dc, dr;
};

struct PlayedGame {
    RecordingAudio audio;  // made first: the world's objects stop their sounds as it goes
    testing::TestWorld tw;
    UIPointer pointer{tw.world};

    explicit PlayedGame(const std::function<void()>& beforeMap = {}) {
        registerScenes(tw.world);
        tw.world.loadScene("game");
        tw.frame();
        if (beforeMap) beforeMap();
    }

    LevelManager& lm() { return *LevelManager::THIS; }
    FieldBoard& board() { return *lm().field(); }

    Vec2 screenOf(Vec3 world) { return Camera::main()->worldToScreenPoint(world); }

    void tapUI(const std::string& path) {
        GameObject* obj = find(path);
        ASSERT_NE(obj, nullptr) << path;
        pointer.tap(obj->getComponent<UIRect>()->center);
        tw.frame();
    }
    [[nodiscard]] GameObject* find(const std::string& path) {
        const auto slash = path.find('/');
        GameObject* root = tw.world.findActive(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->find(path.substr(slash + 1));
    }
    [[nodiscard]] std::string text(const std::string& path) {
        GameObject* obj = find(path);
        auto* label = obj ? obj->getComponent<UIText>() : nullptr;
        return label && label->enabled() ? label->text : "";
    }

    // Taps level 1 on the map and waits for its start popup to finish opening.
    void openStartPopup() {
        GameObject* button = tw.world.findActive("Level1");
        ASSERT_NE(button, nullptr);
        pointer.tap(screenOf(button->transform().position()));
        tw.runFrames(2);
        ASSERT_NE(tw.world.findActive("MenuPlay"), nullptr);
        tw.runFor(0.6);
    }
    // The start popup's Play, then the way to the board until the player may move.
    void startLevel() {
        tapUI("MenuPlay/Image/Play");
        ASSERT_TRUE(tw.runUntil([&] { return lm().gameStatus() == GameState::Playing; }, 20));
        settle();
    }
    void play() {
        openStartPopup();
        startLevel();
    }
    // Waits until the board rests and takes touches.
    void settle() {
        ASSERT_TRUE(tw.runUntil([&] { return !lm().DragBlocked() && !lm().findMatchesStarted; }, 20));
        tw.runFrames(2);
    }

    [[nodiscard]] Item* piece(int col, int row) {
        if (col < 0 || row < 0 || col >= board().maxCols() || row >= board().maxRows()) return nullptr;
        Square* square = board().GetSquare(col, row, true);
        return square ? square->Item() : nullptr;
    }
    // The colour of a plain piece there, -1 for anything else.
    [[nodiscard]] int plain(int col, int row) {
        Item* p = piece(col, row);
        return p && p->currentType == ItemsTypes::NONE ? p->color() : -1;
    }

    // A swap that lines up three of `wanted` (-1: any colour) or, with `matching` false, a swap of
    // two plain pieces of different colours that lines up nothing.
    [[nodiscard]] std::optional<Move> findSwap(bool matching, int wanted = -1) {
        const int cols = board().maxCols(), rows = board().maxRows();
        auto colourAfter = [&](const Move& m, int c, int r) {
            if (c == m.col && r == m.row) return plain(m.col + m.dc, m.row + m.dr);
            if (c == m.col + m.dc && r == m.row + m.dr) return plain(m.col, m.row);
            return plain(c, r);
        };
        auto lineThrough = [&](const Move& m, int c, int r) {
            const int colour = colourAfter(m, c, r);
            if (colour < 0) return -1;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                int n = 1;
                for (int k = 1; colourAfter(m, c + dx * k, r + dy * k) == colour; ++k) ++n;
                for (int k = 1; colourAfter(m, c - dx * k, r - dy * k) == colour; ++k) ++n;
                if (n >= 3) return colour;
            }
            return -1;
        };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    const Move m{c, r, dc, dr};
                    const int a = plain(c, r), b = plain(c + dc, r + dr);
                    if (a < 0 || b < 0 || a == b) continue;
                    const int first = lineThrough(m, c, r), second = lineThrough(m, c + dc, r + dr);
                    const bool matches = first >= 0 || second >= 0;
                    if (!matching && !matches) return m;
                    if (matching && matches && (wanted < 0 || first == wanted || second == wanted)) return m;
                }
        return std::nullopt;
    }

    // A finger on the piece, dragged a square's width the swap's way, and lifted.
    void swipe(const Move& m) {
        const Vec2 from = screenOf(piece(m.col, m.row)->transform().position());
        const Vec2 to = screenOf(piece(m.col + m.dc, m.row + m.dr)->transform().position());
        pointer.down(from);
        tw.frame();
        pointer.move(from + (to - from) * 0.8f);
        tw.frame();
        pointer.up(from + (to - from) * 0.8f);
        tw.frame();
    }
    void tapPiece(int col, int row) {
        pointer.tap(screenOf(piece(col, row)->transform().position()));
        tw.runFrames(2);
    }

    // Gives the board's plain pieces the colours of `rows` (top row first, colours by digit).
    template <std::size_t N>
    void paint(const std::array<const char*, N>& rows) {
        for (int r = 0; r < static_cast<int>(N); ++r) {
            const std::string line = rows[static_cast<std::size_t>(r)];
            for (int c = 0; 2 * c < static_cast<int>(line.size()); ++c)
                if (Item* p = piece(c, r)) p->color(line[static_cast<std::size_t>(2 * c)] - '0');
        }
        tw.frame();
    }

    // The colour the swap lines up.
    [[nodiscard]] int matchedColour(const Move& m) {
        for (int colour = 0; colour < 6; ++colour)
            if (auto same = findSwap(true, colour);
                same && same->col == m.col && same->row == m.row && same->dc == m.dc && same->dr == m.dr)
                return colour;
        return -1;
    }

    // The level's first target asks for the colour the swap lines up.
    void targetTheColourOf(const Move& m) {
        TargetCounter& counter = lm().levelData->TargetCounters[0];
        counter.extraObject = "item/" + std::to_string(matchedColour(m));
        counter.extraObjects = {counter.extraObject};
    }

    [[nodiscard]] int played(const std::string& prefix) {
        int n = 0;
        for (const auto& p : audio.output().played()) n += !p.music && p.clip.rfind(prefix, 0) == 0;
        return n;
    }
};

// ---- Every part connected ----

TEST(GameWiring, EveryRealSceneBuildsWithEveryHookSet) {
    for (const char* name : {"main", "game", "gameStatic"}) {
        PlayedGame g;
        g.tw.world.loadScene(name);
        ASSERT_NO_THROW(g.tw.frame()) << name;
        EXPECT_EQ(g.tw.world.scene().name(), name);
        if (LevelManager::THIS) EXPECT_EQ(unsetGameHooks(*LevelManager::THIS), std::vector<std::string>{}) << name;
    }
}

TEST(GameWiring, AHookLeftUnsetIsNamedAndStopsTheScene) {
    struct Case {
        const char* unset;
        std::function<void()> clear;
    };
    const Case cases[] = {
        {"GameSounds (the sound bank)", [] { GameSounds::use(nullptr); }},
        {"LevelHooks::addLifeForWin", [] { LevelManager::THIS->hooks.addLifeForWin = {}; }},
        {"SwapInput::boostOnPiece", [] { LevelManager::THIS->getComponent<SwapInput>()->boostOnPiece = {}; }},
        {"LevelHooks::targetPosition", [] { LevelManager::THIS->hooks.targetPosition = {}; }},
        {"LevelManager::gratzWords", [] { LevelManager::THIS->gratzWords.clear(); }},
        {"LevelManager::InGameBoosts (tappable)",
         [] { LevelManager::THIS->InGameBoosts.front()->getComponent<UIButton>()->onClick.clear(); }},
        {"MenuPlay Image/Boosters/Boost2 (tappable)",
         [] { orv::destroy(MenuReference::THIS->MenuPlay->find("Image/Boosters/Boost2")->getComponent<UIButton>()); }},
    };
    for (const Case& c : cases) {
        PlayedGame g;
        c.clear();
        g.tw.frame();
        try {
            requireGameHooks("game", g.lm());
            ADD_FAILURE() << c.unset << " was not reported";
        } catch (const SceneWiringError& e) {
            EXPECT_NE(std::string(e.what()).find(c.unset), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("scene \"game\""), std::string::npos) << e.what();
        }
    }
}

// ---- The board's sounds and feedback ----

TEST(GamePlay, AMatchPlaysDestroyAndARefusedSwapPlaysWrongMatch) {
    PlayedGame g;
    g.play();
    auto refused = g.findSwap(false);
    ASSERT_TRUE(refused);
    g.swipe(*refused);
    g.tw.runFor(0.6);
    EXPECT_EQ(g.played("wrongMatch"), 1);
    EXPECT_EQ(g.played("destroy"), 0);

    g.settle();
    auto match = g.findSwap(true);
    ASSERT_TRUE(match);
    const int movesBefore = g.lm().levelData->limit;
    g.swipe(*match);
    g.tw.runFor(1);
    EXPECT_GE(g.played("destroy"), 3);
    EXPECT_EQ(g.played("wrongMatch"), 1);
    EXPECT_EQ(g.lm().levelData->limit, movesBefore - 1);
}

TEST(GamePlay, TheSoundSwitchSilencesTheBoard) {
    PlayedGame g([] { pref::SoundVolume.set(-80); });
    g.play();
    g.swipe(*g.findSwap(true));
    g.tw.runFor(1);
    EXPECT_GE(g.played("destroy"), 3);  // asked for, through the bank's silenced group
    EXPECT_EQ(g.audio.output().gain("Sound"), 0);
}

TEST(GamePlay, AMatchShowsScorePopupsInThePiecesColour) {
    PlayedGame g;
    g.play();
    const auto match = g.findSwap(true);
    ASSERT_TRUE(match);
    const int colour = g.matchedColour(*match);
    g.swipe(*match);
    ASSERT_TRUE(g.tw.runUntil([&] { return g.tw.world.findActive("PopupScore") != nullptr; }, 1));
    GameObject* popup = g.tw.world.findActive("PopupScore");
    EXPECT_EQ(popup->parent(), g.tw.world.findActive("CanvasScore"));
    auto* text = popup->getComponent<TextMesh>();
    EXPECT_EQ(text->text, "10");
    const Color want = g.lm().scoresColors.at(static_cast<std::size_t>(colour));
    EXPECT_EQ(std::tie(text->color.r, text->color.g, text->color.b), std::tie(want.r, want.g, want.b));
    EXPECT_FALSE(want.r == 1 && want.g == 1 && want.b == 1);
}

// Level 1's board painted for a chain: the swap lines up three 0s in the bottom row; the three
// columns above fall by one square and line up 1s, 2s and 3s with the fourth column.
constexpr std::array<const char*, 7> kChainBoard{
    "0 1 2 3 4 0 1", "2 3 4 0 1 2 3", "4 0 1 2 3 4 0", "1 3 3 4 0 1 2",
    "4 2 2 3 2 3 4", "2 1 1 2 4 0 1", "0 0 1 0 3 2 3",
};
constexpr Move kChainSwap{3, 6, -1, 0};

TEST(GamePlay, AStripedPieceInAMatchPlaysItsBlastAndShowsItsLine) {
    PlayedGame g;
    g.play();
    g.paint(kChainBoard);
    // The piece that moves into the bottom line is striped.
    Item* mover = g.piece(kChainSwap.col, kChainSwap.row);
    mover->NextType(ItemsTypes::HORIZONTAL_STRIPED);
    mover->ChangeType({}, false, false);
    g.tw.runFrames(2);
    ASSERT_EQ(g.piece(kChainSwap.col, kChainSwap.row)->currentType, ItemsTypes::HORIZONTAL_STRIPED);
    g.swipe(kChainSwap);
    GameObject* line = nullptr;
    for (int frame = 0; frame < 90 && !line; ++frame) {
        g.tw.frame();
        line = g.tw.world.findActive("StripesEffect");
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->transform().localRotation(), 0);  // along the row
    EXPECT_NEAR(line->transform().position().y, g.board().GetSquare(0, 6)->worldPosition().y, 0.01f);
    EXPECT_EQ(g.played("strippedExplosion"), 1);
    g.tw.runFor(1.5);
    EXPECT_EQ(g.tw.world.findActive("StripesEffect"), nullptr);  // gone after its second
}

// The board's frame on the screen, in pixels from the top left: left, top, right, bottom.
std::array<float, 4> boardFrame(PlayedGame& g) {
    FieldBoard& board = g.board();
    const float halfW = board.squareWidth / 2, halfH = board.squareHeight / 2;
    const Vec3 first = board.GetSquare(0, 0)->worldPosition();
    const Vec3 last = board.GetSquare(board.maxCols() - 1, board.maxRows() - 1)->worldPosition();
    const Vec2 topLeft = g.screenOf({first.x - halfW, first.y + halfH, 0});
    const Vec2 bottomRight = g.screenOf({last.x + halfW, last.y - halfH, 0});
    return {topLeft.x, 1280 - topLeft.y, bottomRight.x, 1280 - bottomRight.y};
}

// A striped line's beam and the pieces that drop in from above are cut at the board's frame:
// outside it, the screen shows what it showed before the move wherever they pass. (Pieces that
// fly to the target counters leave the board on purpose; the strip over the board is looked at
// while none flies.)
TEST(GamePlay, TheBoardsPiecesAndEffectsAreDrawnInsideItsFrameOnly) {
    PlayedGame g;
    g.play();
    g.paint(kChainBoard);
    Item* mover = g.piece(kChainSwap.col, kChainSwap.row);
    mover->NextType(ItemsTypes::HORIZONTAL_STRIPED);
    mover->ChangeType({}, false, false);
    g.tw.runFrames(2);
    const auto [left, top, right, bottom] = boardFrame(g);
    Offscreen screen(720, 1280);
    screen.draw(g.tw.world);
    const int beamRow = static_cast<int>(1280 - g.screenOf(g.board().GetSquare(0, 6)->worldPosition()).y);
    // Beside the board along the beam's row, and the strip just over the board's top edge.
    std::vector<std::pair<int, int>> beside, over;
    for (int x = 4; x < static_cast<int>(left) - 3; x += 6) beside.emplace_back(x, beamRow);
    for (int x = static_cast<int>(right) + 3; x < 716; x += 6) beside.emplace_back(x, beamRow);
    for (int x = static_cast<int>(left) + 10; x < static_cast<int>(right) - 10; x += 6)
        over.emplace_back(x, static_cast<int>(top) - 8);
    const auto colours = [&](const std::vector<std::pair<int, int>>& at) {
        std::vector<std::tuple<float, float, float>> out;
        for (auto [x, y] : at) {
            const Color c = screen.pixel(x, y);
            out.emplace_back(c.r, c.g, c.b);
        }
        return out;
    };
    const auto besideBefore = colours(beside), overBefore = colours(over);

    g.swipe(kChainSwap);
    int beamFrames = 0, dropFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        g.tw.frame();
        screen.draw(g.tw.world);
        if (g.tw.world.findActive("StripesEffect")) {
            ++beamFrames;
            ASSERT_EQ(colours(beside), besideBefore) << "frame " << frame << ": the beam is drawn beside the board";
        }
        bool above = false;
        for (int c = 0; c < g.board().maxCols(); ++c)
            if (Item* p = g.piece(c, 0); p && 1280 - g.screenOf(p->transform().position()).y < top) above = true;
        if (!above) continue;
        ++dropFrames;
        const auto now = colours(over);
        for (std::size_t i = 0; i < over.size(); ++i) {
            bool nearFlight = false;
            for (AnimateItems* flight : AnimateItems::All()) {
                const Vec2 at = g.screenOf(flight->transform().position());
                nearFlight =
                    nearFlight || Vec2::distance({at.x, 1280 - at.y}, Vec2{static_cast<float>(over[i].first),
                                                                           static_cast<float>(over[i].second)}) < 80;
            }
            if (!nearFlight)
                ASSERT_EQ(now[i], overBefore[i])
                    << "frame " << frame << ": a piece is drawn over the board at x " << over[i].first;
        }
    }
    EXPECT_GT(beamFrames, 0);
    EXPECT_GT(dropFrames, 0) << "no piece dropped in from above the board";
}

// The hint stops as soon as the player makes a move: its glow goes and its pieces are back at
// their size while they slide, and no hint shows again until the board rests.
TEST(GamePlay, TheHintStopsWhenItsMoveBegins) {
    PlayedGame g;
    g.play();
    g.paint(kChainBoard);
    const Vec3 rest = g.piece(0, 0)->transform().localScale();
    const int before = AI::THIS->tipsShown;
    ASSERT_TRUE(g.tw.runUntil([&] { return AI::THIS->tipsShown > before; }, 10));
    g.tw.runFrames(3);  // the pieces are swelling
    ASSERT_NE(g.tw.world.findActive("Hint"), nullptr);
    Item* mover = AI::THIS->TipItem();
    ASSERT_NE(mover, nullptr);
    const Vec3 way = AI::THIS->vDirection;
    const Move hinted{mover->square->col, mover->square->row,
                      way.x > 0.5f    ? 1
                      : way.x < -0.5f ? -1
                                      : 0,
                      way.y > 0.5f    ? -1
                      : way.y < -0.5f ? 1
                                      : 0};
    const int shown = AI::THIS->tipsShown;
    g.swipe(hinted);
    EXPECT_EQ(g.tw.world.findActive("Hint"), nullptr);
    for (const Handle<Item>& piece : AI::THIS->lastTip)
        if (piece && !piece->destroying) EXPECT_NEAR(piece->transform().localScale().x, rest.x, 1e-4f);
    ASSERT_TRUE(g.tw.runUntil([&] { return g.tw.world.findActive("Hint") != nullptr || !g.lm().DragBlocked(); }, 10));
    EXPECT_EQ(g.tw.world.findActive("Hint"), nullptr) << "a hint showed during the move";
    EXPECT_EQ(AI::THIS->tipsShown, shown);
}

// A package moved into the gap of a line of 0s makes five: its blast goes off and a colour bomb is
// left where it stood, as one is for a plain piece.
constexpr std::array<const char*, 7> kGapBoard{
    "1 2 3 4 1 2 3", "2 3 4 1 2 3 4", "3 4 1 2 3 4 1", "4 1 2 3 4 1 2",
    "1 2 3 0 1 2 3", "2 0 0 4 0 0 3", "3 4 1 2 3 4 1",
};

TEST(GamePlay, APackageMovedIntoALineOfFiveLeavesAColourBomb) {
    for (const bool package : {false, true}) {
        SCOPED_TRACE(package ? "a package" : "a plain piece");
        PlayedGame g;
        g.play();
        g.paint(kGapBoard);
        if (package) {
            Item* mover = g.piece(3, 4);
            mover->NextType(ItemsTypes::PACKAGE);
            mover->ChangeType({}, false, false);
            g.tw.runFrames(2);
            ASSERT_EQ(g.piece(3, 4)->currentType, ItemsTypes::PACKAGE);
        }
        g.swipe({3, 4, 0, 1});
        g.settle();
        int bombs = 0;
        for (Square* sq : g.board().squaresArray)
            if (sq && sq->Item() && sq->Item()->currentType == ItemsTypes::MULTICOLOR) ++bombs;
        EXPECT_EQ(bombs, 1);
    }
}

TEST(GamePlay, AChainOfThreeMatchesShowsAComboWord) {
    PlayedGame g;
    g.play();
    g.paint(kChainBoard);
    auto wordShown = [&] {
        for (const char* w : {"gratzWord1", "gratzWord2", "gratzWord3"})
            if (g.tw.world.findActive(w)) return true;
        return false;
    };
    int combos = 0;
    bool shownWithTheCombo = false;
    const auto id = LevelManager::OnCombo.subscribe([&] {
        ++combos;
        shownWithTheCombo = wordShown();
    });
    g.swipe(kChainSwap);
    g.settle();
    LevelManager::OnCombo.unsubscribe(id);
    EXPECT_EQ(combos, 1);
    EXPECT_TRUE(shownWithTheCombo);
    EXPECT_TRUE(g.tw.runUntil([&] { return !wordShown(); }, 3));  // the word goes again

    // A move of one match shows none.
    combos = 0;
    g.swipe(*g.findSwap(true));
    g.settle();
    EXPECT_FALSE(wordShown());
}

TEST(GamePlay, AWonLevelShowsTheCompleteWordAndSendsTrailsFromTheMovesLabel) {
    PlayedGame g;
    g.play();
    g.lm().levelData->TargetCounters[0].count = 1;  // one more piece of the target's colour wins
    const auto match = g.findSwap(true);
    ASSERT_TRUE(match);
    g.targetTheColourOf(*match);
    g.swipe(*match);
    ASSERT_TRUE(g.tw.runUntil([&] { return g.lm().gameStatus() == GameState::PreWinAnimations; }, 10));
    EXPECT_NE(g.tw.world.findActive("CompleteWord"), nullptr);
    ASSERT_TRUE(g.tw.runUntil([&] { return g.tw.world.findActive("WinTrail") != nullptr; }, 2));
    // The first trail leaves from under the moves label.
    const Vec2 label = g.find("Level/Canvas/Hud/Limit")->getComponent<UIRect>()->center;
    const Vec2 from = g.screenOf(g.lm().movesTransform->transform().position());
    EXPECT_NEAR(from.x, label.x, 1);
    EXPECT_NEAR(from.y, label.y, 1);
    EXPECT_NE(g.tw.world.findActive("WinTrail")->getComponent<SpriteRenderer>(), nullptr);
    EXPECT_TRUE(g.tw.runUntil([&] { return g.tw.world.findActive("CompleteWord") == nullptr; }, 3));
}

// A winning move that also earns a praise word: "Complete!" takes its place, and the two are never
// on the screen together.
TEST(GamePlay, ThePraiseWordGivesWayToCompleteWhenTheMoveWins) {
    PlayedGame g;
    g.play();
    g.paint(kChainBoard);
    bool praised = false;
    const auto id = LevelManager::OnCombo.subscribe([&] { praised = true; });
    g.lm().levelData->TargetCounters[0].count = 1;
    g.swipe(kChainSwap);
    bool together = false, complete = false;
    for (int frame = 0; frame < 600 && g.lm().gameStatus() != GameState::Win; ++frame) {
        g.tw.frame();
        const bool word = g.tw.world.findActive("gratzWord1") || g.tw.world.findActive("gratzWord2") ||
                          g.tw.world.findActive("gratzWord3");
        const bool done = g.tw.world.findActive("CompleteWord") != nullptr;
        complete = complete || done;
        together = together || (word && done);
    }
    LevelManager::OnCombo.unsubscribe(id);
    EXPECT_TRUE(praised);
    EXPECT_TRUE(complete);
    EXPECT_FALSE(together);
}

// ---- Targets ----

TEST(GamePlay, TheTargetCountOnScreenGoesDownWhenACollectedPieceLands) {
    PlayedGame g;
    g.openStartPopup();
    // Level 1 asks for 15 red pieces: the start popup shows them, and so does the board's display.
    EXPECT_EQ(g.text("MenuPlay/Image/Targets/Target1/Count"), "15");
    EXPECT_EQ(g.find("MenuPlay/Image/Targets/Target1/Picture")->getComponent<UIImage>()->sprite, "item/0");
    EXPECT_FALSE(g.find("MenuPlay/Image/Targets/Target2/Picture")->getComponent<UIImage>()->enabled());
    g.startLevel();
    const std::string slot = "Level/Canvas/Targets/Target1";
    EXPECT_EQ(g.text(slot + "/Count"), "15");

    // The level asks for the colour of a swap the board has.
    const auto match = g.findSwap(true);
    ASSERT_TRUE(match);
    g.targetTheColourOf(*match);
    g.swipe(*match);
    ASSERT_TRUE(g.tw.runUntil([] { return !AnimateItems::All().empty(); }, 1));
    // The pieces fly to the slot and are only counted there.
    EXPECT_EQ(g.text(slot + "/Count"), "15");
    ASSERT_TRUE(g.tw.runUntil([] { return AnimateItems::All().empty(); }, 5));
    const int left = std::stoi(g.text(slot + "/Count"));
    EXPECT_LE(left, 12);
    EXPECT_EQ(left, g.lm().levelData->TargetCounters[0].count);
    EXPECT_FALSE(g.find(slot + "/Tick")->activeSelf());

    // A counter that reaches 0 shows its tick instead of a number.
    g.lm().levelData->TargetCounters[0].count = 0;
    g.tw.frame();
    EXPECT_TRUE(g.find(slot + "/Tick")->activeSelf());
    EXPECT_EQ(g.text(slot + "/Count"), "");
}

TEST(GamePlay, ACollectedPieceFliesToItsTargetsSlot) {
    PlayedGame g;
    g.play();
    const Vec2 slotCentre = g.find("Level/Canvas/Targets/Target1")->getComponent<UIRect>()->center;
    const Vec2 end = TargetChecks::FlightEnd(g.lm().levelData->TargetCounters[0]);
    const Vec2 onScreen = g.screenOf({end.x, end.y, 0});
    EXPECT_NEAR(onScreen.x, slotCentre.x, 1);
    EXPECT_NEAR(onScreen.y, slotCentre.y, 1);
}

// ---- Boosts ----

TEST(GamePlay, APreGameBoostTappedOnTheStartPopupIsSpentWhenTheLevelStarts) {
    PlayedGame g([] { pref::BoostCount(BoostType::Packages).set(3); });
    g.openStartPopup();
    EXPECT_EQ(g.text("MenuPlay/Image/Boosters/Boost1/Count"), "3");
    g.tapUI("MenuPlay/Image/Boosters/Boost1");
    EXPECT_TRUE(g.find("MenuPlay/Image/Boosters/Boost1/Check")->activeSelf());
    EXPECT_EQ(g.lm().BoostPackage, 2);
    // A second tap disarms it, a third arms it again.
    g.tapUI("MenuPlay/Image/Boosters/Boost1");
    EXPECT_EQ(g.lm().BoostPackage, 0);
    g.tapUI("MenuPlay/Image/Boosters/Boost1");
    g.startLevel();
    EXPECT_EQ(pref::BoostCount(BoostType::Packages).get(), 2);
    int packages = 0;
    for (Item* item : g.tw.world.findObjectsOfType<Item>()) packages += item->currentType == ItemsTypes::PACKAGE;
    EXPECT_EQ(packages, 2);
}

TEST(GamePlay, APreGameBoostNoneOfWhichIsOwnedOpensTheShop) {
    PlayedGame g;
    g.openStartPopup();
    EXPECT_TRUE(g.find("MenuPlay/Image/Boosters/Boost2/Plus")->activeSelf());
    g.tapUI("MenuPlay/Image/Boosters/Boost2");
    EXPECT_NE(g.tw.world.findActive("BoostShop"), nullptr);
    EXPECT_EQ(g.lm().BoostStriped, 0);
}

// A boost bought from the shop its empty button opened is what the tap asked for: armed on the
// bar, chosen on the start popup (its button shows the count and the check, not the plus), and
// the notice names it as the shop does.
TEST(GamePlay, ABoostBoughtFromItsEmptyButtonIsTakenAsTheTapAsked) {
    struct Case {
        const char* name;
        const char* button;
        BoostType type;
        const char* named;
        bool inPlay;
    };
    const Case cases[] = {
        {"the bar's bomb, in play", "Level/Canvas/BoostBar/Bomb", BoostType::Bomb, "Bomb", true},
        {"the start popup's colour bomb", "MenuPlay/Image/Boosters/Boost3", BoostType::MulticolorCandy, "Colour bomb",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayedGame g([] { pref::Gems.set(1000); });
        if (c.inPlay) g.play();
        else g.openStartPopup();
        const std::string button = c.button;
        ASSERT_TRUE(g.find(button + "/Plus")->activeSelf());
        g.tapUI(button);
        g.tw.runFor(0.6);  // the shop's opening
        ASSERT_NE(g.tw.world.findActive("BoostShop"), nullptr);
        g.tapUI("BoostShop/Image/BuyBoost");
        g.tw.runFor(0.6);
        EXPECT_EQ(g.tw.world.findActive("BoostShop"), nullptr);
        EXPECT_EQ(pref::BoostCount(c.type).get(), 3);
        ASSERT_NE(Notice::THIS, nullptr);
        EXPECT_EQ(Notice::THIS->text(),
                  fmt::format("Bought 3 x {} for {} gems", c.named, c.type == BoostType::Bomb ? 50 : 80));
        if (c.inPlay) {
            ASSERT_NE(g.lm().ActivatedBoost(), nullptr);
            EXPECT_EQ(g.lm().ActivatedBoost()->type, c.type);
            EXPECT_EQ(g.lm().gameStatus(), GameState::Playing);
        } else {
            EXPECT_EQ(g.lm().BoostColorfullBomb, 1);
        }
        EXPECT_TRUE(g.find(button + "/Check")->activeSelf());
        EXPECT_FALSE(g.find(button + "/Plus")->activeSelf());
        EXPECT_EQ(g.text(button + "/Count"), "3");
    }
}

TEST(GamePlay, AnInGameBoostArmedOnTheBarIsUsedOnTheTappedPiece) {
    PlayedGame g([] { pref::BoostCount(BoostType::Bomb).set(3); });
    g.play();
    const std::string bar = "Level/Canvas/BoostBar/";
    EXPECT_EQ(g.text(bar + "Bomb/Count"), "3");
    EXPECT_TRUE(g.find(bar + "FreeMove/Plus")->activeSelf());
    g.tapUI(bar + "Bomb");
    ASSERT_EQ(g.lm().ActivatedBoost()->type, BoostType::Bomb);
    EXPECT_TRUE(g.find(bar + "FreeMove/Lock")->activeSelf());
    EXPECT_TRUE(g.find(bar + "Bomb/Check")->activeSelf());

    Handle<Item> target(g.piece(3, 3));
    g.tapPiece(3, 3);
    EXPECT_EQ(g.played("boostColorReplace"), 1);
    EXPECT_TRUE(g.tw.runUntil([&] { return !target || target->destroying; }, 3));
    EXPECT_EQ(pref::BoostCount(BoostType::Bomb).get(), 2);
    EXPECT_EQ(g.lm().ActivatedBoost()->type, BoostType::None);
    EXPECT_FALSE(g.find(bar + "FreeMove/Lock")->activeSelf());
    g.tw.runFrames(1);
    EXPECT_EQ(g.text(bar + "Bomb/Count"), "2");
}

TEST(GamePlay, TheBarShowsTheLimitsOwnBoostOnly) {
    PlayedGame g;
    g.play();  // level 1 counts moves
    EXPECT_NE(g.find("Level/Canvas/BoostBar/ExtraMoves"), nullptr);
    EXPECT_TRUE(g.find("Level/Canvas/BoostBar/ExtraMoves")->activeSelf());
    EXPECT_FALSE(g.find("Level/Canvas/BoostBar/ExtraTime")->activeSelf());
}

// ---- What a level in play looks like ----

TEST(GamePlay, AScreenshotOfALevelInPlayShowsTargetsMovesScoreAndBoosts) {
    PlayedGame g([] { pref::BoostCount(BoostType::Bomb).set(2); });
    g.play();
    Offscreen screen(g.tw.world.screenWidth(), g.tw.world.screenHeight());
    screen.draw(g.tw.world);
    const std::string file = std::string(ORVANTA_BINARY_DIR) + "/level_in_play.png";
    ASSERT_TRUE(screen.savePng(file, nullptr)) << file;
    auto pixelAt = [&](const std::string& path, Vec2 offset = {}) {
        const Vec2 at = g.find(path)->getComponent<UIRect>()->center + offset;
        return screen.pixel(static_cast<int>(at.x), g.tw.world.screenHeight() - 1 - static_cast<int>(at.y));
    };
    // The red piece of the target, the bomb on the bar: bright, coloured pictures over the panels.
    const Color target = pixelAt("Level/Canvas/Targets/Target1/Picture");
    EXPECT_GT(target.r, 0.7f);
    EXPECT_LT(target.g, 0.4f);
    EXPECT_EQ(g.text("Level/Canvas/Targets/Target1/Count"), "15");
    EXPECT_EQ(g.text("Level/Canvas/Hud/Limit"), std::to_string(g.lm().levelData->limit));  // no move made yet
    EXPECT_EQ(g.text("Level/Canvas/Hud/Score"), "0");
    EXPECT_NE(g.find("Level/Canvas/Hud/ProgressBar"), nullptr);
    for (const char* boost : {"ExtraMoves", "Bomb", "FreeMove", "ExplodeArea"}) {
        GameObject* button = g.find(std::string("Level/Canvas/BoostBar/") + boost);
        ASSERT_NE(button, nullptr) << boost;
        EXPECT_TRUE(button->activeInHierarchy()) << boost;
    }
}

}  // namespace
}  // namespace orv
