/*
 * Guides the player through a level's prepared moves by dimming the board around the pieces
 * concerned, looping a hand over the move and showing a text panel. onWaitForTutorial loads the
 * steps and shows the first; update() watches for the move, calls finish() and, once the board
 * rests, sets the Tutorial status again for the next step. holding_ is true while a step is on
 * show, and next_ is the index after it. The controller's tutorialTime, tutorialFrom and
 * tutorialTo are set by show() and must be released through finish().
 */
#include "core/tutorial.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "board/field_board.h"
#include "board/item.h"
#include "board/level_data.h"
#include "board/square.h"
#include "core/level_manager.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/texts.h"
#include "platform/time.h"
#include "platform/world.h"
#include "play/preference_keys.h"

namespace orv {

namespace {

constexpr int kDimOrder = 40;   // over the pieces, their blockers and their counters
constexpr int kHandOrder = 50;  // over the dimming
constexpr int kPanelOrder = 60;
constexpr int kTextSize = 28;

// Eases in and out: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp lets callers pass times before
// the start or after the end of a movement.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The piece on the square is still the designer's piece the level file places there.
bool asPlaced(const FieldData& description, const FieldBoard& board, Vector2Int at) {
    const SquareBlocks* cell = description.GetBlock(at.x, at.y);
    Square* square = board.GetSquare(at.x, at.y);
    Item* piece = square ? square->Item() : nullptr;
    if (!cell || !piece || piece->destroying || !piece->tutorialItem) return false;
    if (piece->currentType != cell->item.ItemType) return false;
    // Pieces of these two types are matched by type alone; for the others the colour must agree as
    // well.
    const bool coloured = cell->item.ItemType != ItemsTypes::MULTICOLOR && cell->item.ItemType != ItemsTypes::SPIRAL;
    return !coloured || piece->COLOR == cell->item.Color;
}

}  // namespace

const TutorialStep* TutorialManager::Holding() const {
    // next_ already points past the step on show, hence the minus one; the range check also covers
    // next_ being 0 after clear().
    return holding_ && next_ >= 1 && next_ <= steps_.size() ? &steps_[next_ - 1] : nullptr;
}

void TutorialManager::onEnable() {
    waitForTutorial_ = EventSubscription(LevelManager::OnWaitForTutorial, [this] { onWaitForTutorial(); });
    startPlay_ = EventSubscription(LevelManager::OnStartPlay, [this] { onStartPlay(); });
    mapState_ = EventSubscription(LevelManager::OnMapState, [this] { clear(); });
    // A board made anew (no move left) has none of the designer's pieces: the steps end.
    levelLoaded_ = EventSubscription(LevelManager::OnLevelLoaded, [this] {
        // The check spares the steps while none is on show, so a load that comes between two steps
        // does not drop the remaining ones.
        if (holding_) clear();
    });
}

void TutorialManager::onDisable() {
    waitForTutorial_.reset();
    startPlay_.reset();
    mapState_.reset();
    levelLoaded_.reset();
    // Comes after the subscriptions are dropped and hands the controller back, so that no tutorial
    // restriction outlives this component.
    clear();
}

// Serves two cases told apart by resuming_: the next step of a running tutorial, and the start of
// a level. When there is nothing to show, both set the status to Playing, since otherwise the game
// would stay in Tutorial.
void TutorialManager::onWaitForTutorial() {
    LevelManager* controller = LevelManager::THIS;
    if (!controller) return;
    if (resuming_) {
        // The board is still after a step's move: the next step whose pieces are in place.
        resuming_ = false;
        // A step whose pieces are no longer in place is skipped for good. On success show() moves
        // next_ on itself; if none fits, next_ reaches the end and update() stops asking.
        while (next_ < steps_.size())
            if (show(*controller, next_)) return;
            else ++next_;
        controller->gameStatus(GameState::Playing);
        return;
    }
    clear();
    // Remembered because the seen mark is written later, after the first move, and has to go under
    // the level the steps came from.
    level_ = controller->currentLevel;
    if (controller->levelData && controller->currentSubLevel == 1 && !pref::TutorialSeen(level_).has())
        steps_ = controller->levelData->tutorialSteps;
    // Unlike when resuming, a first step that cannot be shown drops all the steps: the later ones
    // build on its move.
    if (steps_.empty() || !show(*controller, 0)) {
        steps_.clear();
        controller->gameStatus(GameState::Playing);
    }
}

void TutorialManager::onStartPlay() {
    LevelManager* controller = LevelManager::THIS;
    if (!controller) return;
    // The finger is on the hand's piece: the hand steps aside until it is lifted.
    if (GameObject* hand = hand_.get()) hand->setActive(false);
    // Only the status changes; holding_ stays true, so update() still waits for the move or for
    // the finger to lift.
    if (controller->gameStatus() == GameState::Tutorial) controller->gameStatus(GameState::Playing);
}

// Makes every check before it changes anything, so a false result leaves the controller and this
// component as they were and the caller may try another index.
bool TutorialManager::show(LevelManager& controller, std::size_t index) {
    FieldBoard* board = controller.field();
    if (!board || !controller.levelData || controller.levelData->fields.empty() || index >= steps_.size()) return false;
    const FieldData& description = controller.levelData->fields.front();
    const TutorialStep& step = steps_[index];
    std::vector<Vector2Int> lit = TutorialSteps::MatchOf(description, step);
    if (lit.empty()) return false;
    for (Vector2Int v : lit)
        if (!asPlaced(description, *board, v)) return false;
    Square* from = board->GetSquare(step.from.x, step.from.y);
    Square* to = board->GetSquare(step.to.x, step.to.y);
    // The marks sit on the pieces, not on the squares, and travel with them when they are
    // switched; finish() has to look for them in both places.
    from->Item()->tutorialUsableItem = true;
    to->Item()->tutorialUsableItem = true;
    controller.tutorialTime = true;
    controller.tutorialFrom = from;
    controller.tutorialTo = to;
    lit_ = std::move(lit);
    fromAt_ = from->worldPosition();
    toAt_ = to->worldPosition();
    // next_ and holding_ must be set before buildOverlay(), which gets the panel's text through
    // Holding() and would leave the panel out if that were null.
    next_ = index + 1;
    holding_ = true;
    // update() takes a change of moveID from this value as the sign that the move was made.
    moveAtShow_ = controller.moveID;
    handClock_ = 0;
    buildOverlay(controller, *board);
    placeHand(0);
    return true;
}

void TutorialManager::update() {
    LevelManager* controller = LevelManager::THIS;
    if (!controller) return;
    if (holding_) {
        if (controller->moveID != moveAtShow_) {
            // The hand's move was made: a later play of the level shows no hand.
            if (next_ == 1) {
                pref::TutorialSeen(level_).set(1);
                // A failed save must not stop the game: it is logged and the tutorial goes on.
                try {
                    Prefs::save();
                } catch (const std::exception& e) {
                    Log::errorf("preferences not saved after the tutorial of level {}: {}", level_, e.what());
                }
            }
            // Leaves steps_ and next_ alone, so the branch below can bring up the following step
            // once the board is still.
            finish(*controller);
            return;
        }
        Item* touched = controller->lastTouchedItem.get();
        const bool fingerDown = touched && touched->dragThis;
        if (!controller->tutorialTime && !controller->DragBlocked() && !fingerDown) {
            // Lifted without the move: touches are held to the hand's pieces again.
            controller->tutorialTime = true;
            // Restarts the loop, so the hand fades in again on the first square instead of
            // reappearing midway.
            handClock_ = 0;
            if (GameObject* hand = hand_.get()) hand->setActive(true);
        }
        // The screen turned (or the camera framed the board anew): the panel goes where the board
        // now shows.
        if (FieldBoard* board = controller->field(); board && boardOnScreen(*board) != builtFor_)
            buildOverlay(*controller, *board);
        // Unscaled time keeps the hand moving when the game's time scale is changed or stopped.
        handClock_ += Time::unscaledDeltaTime();
        placeHand(std::fmod(handClock_, kHandLoopSeconds));
        return;
    }
    if (next_ < steps_.size() && controller->gameStatus() == GameState::Playing && resting(*controller)) {
        // Must be set before onWaitForTutorial runs for this status; without it the handler would
        // take this for a new level and clear the steps.
        resuming_ = true;
        controller->gameStatus(GameState::Tutorial);
    }
}

bool TutorialManager::resting(LevelManager& controller) const {
    FieldBoard* board = controller.field();
    if (!board || controller.findMatchesStarted || controller.DragBlocked()) return false;
    // One piece still falling or being destroyed is enough to wait: show() compares the pieces
    // with the level file, and a board in motion could make it skip a step that would fit.
    for (Item* it : board->GetItems(false, nullptr, true))
        if (it->falling || it->destroying) return false;
    return true;
}

// Ends the step on show and gives the controller back its freedom, but keeps the list of steps and
// the position in it; clear() is what forgets those.
void TutorialManager::finish(LevelManager& controller) {
    for (Square* sq : {controller.tutorialFrom.get(), controller.tutorialTo.get()})
        if (Item* piece = sq ? sq->Item() : nullptr) piece->tutorialUsableItem = false;
    // The pieces have changed squares by now; whichever holds the mark lets go of it.
    if (Item* a = controller.lastDraggedItem.get()) a->tutorialUsableItem = false;
    if (Item* b = controller.lastSwitchedItem.get()) b->tutorialUsableItem = false;
    controller.tutorialFrom.reset();
    controller.tutorialTo.reset();
    controller.tutorialTime = false;
    holding_ = false;
    lit_.clear();
    if (GameObject* o = overlay_.get()) destroy(o);
    if (GameObject* p = panel_.get()) destroy(p);
    overlay_.reset();
    hand_.reset();
    panel_.reset();
}

void TutorialManager::clear() {
    if (LevelManager* controller = LevelManager::THIS; controller && holding_) finish(*controller);
    // Repeats part of finish() for the case where no step is held or the controller is already
    // gone, so the overlay and panel are removed then too. A second call finds nothing left to do.
    holding_ = false;
    resuming_ = false;
    steps_.clear();
    next_ = 0;
    if (GameObject* o = overlay_.get()) destroy(o);
    if (GameObject* p = panel_.get()) destroy(p);
    overlay_.reset();
    hand_.reset();
    panel_.reset();
}

void TutorialManager::buildOverlay(LevelManager& controller, FieldBoard& board) {
    // The hand is a child of the overlay and goes with it, whereas the panel hangs under the
    // level's canvas and has to be destroyed separately.
    if (GameObject* o = overlay_.get()) destroy(o);
    if (GameObject* p = panel_.get()) destroy(p);
    // Recorded even if the panel cannot be made below; otherwise update() would see a difference
    // and rebuild the overlay every frame.
    builtFor_ = boardOnScreen(board);
    GameObject& root = GameObject::create("Tutorial");
    overlay_ = &root;
    // The distance between the move's two squares serves as the size of one square, which relies
    // on them being direct neighbours.
    const float side = std::hypot(toAt_.x - fromAt_.x, toAt_.y - fromAt_.y);
    // Every square of the board but the step's is dimmed.
    float top = -1e9f, bottom = 1e9f, litTop = -1e9f, litBottom = 1e9f;
    for (int r = 0; r < board.maxRows(); ++r)
        for (int c = 0; c < board.maxCols(); ++c) {
            Square* sq = board.GetSquare(c, r);
            // Gaps in the board get no dimming and do not count towards its top and bottom edges.
            if (!sq || sq->IsNone()) continue;
            const Vec3 at = sq->worldPosition();
            top = std::max(top, at.y);
            bottom = std::min(bottom, at.y);
            if (std::find(lit_.begin(), lit_.end(), Vector2Int{c, r}) != lit_.end()) {
                litTop = std::max(litTop, at.y);
                litBottom = std::min(litBottom, at.y);
                continue;
            }
            GameObject& dim = GameObject::create("Dim", &root);
            dim.transform().setPosition(at);
            auto& shade = dim.addComponent<SpriteRenderer>();
            shade.sprite = "shape/rect";
            shade.size = {side, side};
            shade.color = {0.02f, 0.0f, 0.08f, 0.62f};
            shade.sortingOrder = kDimOrder;
        }
    GameObject& hand = GameObject::create("Hand", &root);
    auto& picture = hand.addComponent<SpriteRenderer>();
    picture.sprite = "ui/hand";
    picture.size = {side * 1.15f, side * 1.15f};
    picture.sortingOrder = kHandOrder;
    hand_ = &hand;

    // The panel sits over the dimmed half of the board, away from the lit squares.
    GameObject* canvas = controller.Level ? controller.Level->find("Canvas") : nullptr;
    Camera* camera = Camera::main();
    const TutorialStep* step = Holding();
    // Without a canvas, a camera or a step, the dimming and the hand still show and only the text
    // is left out.
    if (!canvas || !camera || !step) return;
    // Compares the middle of the lit squares with the middle of the board: with rows from y = -4
    // to 4 and lit squares from -3 to -2, -2.5 is below 0 and the panel goes to the top edge.
    const bool litBelow = (litTop + litBottom) / 2 < (top + bottom) / 2;
    const float edge = litBelow ? top + side / 2 : bottom - side / 2;
    const Vec2 edgeOnScreen = camera->worldToScreenPoint({fromAt_.x, edge, 0});
    const Vec2 centreOnScreen = camera->worldToScreenPoint(board.transform().position());
    // Taking the difference of two projected points cancels the camera's position and leaves the
    // width of a square in pixels.
    const float squarePx = camera->worldToScreenPoint({side, 0, 0}).x - camera->worldToScreenPoint({0, 0, 0}).x;
    const float boardWidth = squarePx * static_cast<float>(board.maxCols());
    // Reaches 20 pixels past the board on each side but stays 20 off the screen's edges: a 540
    // pixel board wants 580, and a 600 pixel screen limits it to 560.
    const float width = std::min(boardWidth + 40, static_cast<float>(World::current().screenWidth()) - 40);
    // Room for the lines the text wraps onto (a letter is about half the font size wide).
    const std::string words = tr(step->text);
    const float perLine = std::max(1.0f, (width - 40) / (kTextSize * 0.55f));
    const float lines = std::ceil(static_cast<float>(words.size()) / perLine);
    // At a width of 560 about 33.8 letters fit a line, so 100 take 3 lines: 3 * 35 + 28 = 133
    // pixels. The size counts bytes, so letters stored in several bytes make the panel taller, not
    // too small.
    const float height = std::max({110.0f, squarePx * 1.5f, lines * kTextSize * 1.25f + 28});
    // The panel's near side lies 8 pixels inside the board's edge and the rest extends inwards,
    // over the dimmed squares.
    const float y = edgeOnScreen.y + (litBelow ? -height / 2 - 8 : height / 2 + 8);
    GameObject& panel = GameObject::create("TutorialPanel", canvas);
    auto& rect = panel.addComponent<UIRect>();
    rect.center = {centreOnScreen.x, y};
    rect.size = {width, height};
    rect.order = kPanelOrder;
    // Placed in screen pixels, where the board is: on a lying screen too, unscaled.
    auto& placement = panel.addComponent<LandscapePlacement>();
    placement.from = placement.to = rect.center;
    placement.scale = 1;
    auto& back = panel.addComponent<UIImage>();
    back.sprite = "ui/panel";
    back.color = {0.2f, 0.14f, 0.4f, 1};
    GameObject& line = GameObject::create("Text", &panel);
    auto& lineRect = line.addComponent<UIRect>();
    lineRect.center = rect.center;
    lineRect.size = {rect.size.x - 40, rect.size.y - 16};
    lineRect.order = kPanelOrder + 1;
    auto& text = line.addComponent<UIText>();
    text.text = words;
    text.fontSize = kTextSize;
    panel_ = &panel;
}

// A fingerprint of how the board appears: its centre in pixels and the width of one world unit.
// Rounding to whole pixels keeps tiny camera differences from causing a rebuild; without a camera
// it is all zeros.
std::array<int, 3> TutorialManager::boardOnScreen(const FieldBoard& board) {
    Camera* camera = Camera::main();
    if (!camera) return {};
    const Vec3 centre = board.transform().position();
    const Vec2 at = camera->worldToScreenPoint(centre);
    const Vec2 unit = camera->worldToScreenPoint(centre + Vec3{1, 0, 0});
    return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)),
            static_cast<int>(std::lround(unit.x - at.x))};
}

void TutorialManager::placeHand(float t) {
    GameObject* hand = hand_.get();
    if (!hand) return;
    auto* picture = hand->getComponent<SpriteRenderer>();
    // In over 0.3 s on the first square, across in 0.8 s, a rest, and out over the last 0.5 s.
    const float across = smooth((t - 0.3f) / 0.8f);
    // Full strength between the two fades; 0.15 s into the loop and 0.25 s before its end the hand
    // is half visible.
    float alpha = 1;
    if (t < 0.3f) alpha = t / 0.3f;
    if (t > kHandLoopSeconds - 0.5f) alpha = (kHandLoopSeconds - t) / 0.5f;
    // The hand shrinks to nine tenths while it fades in, like a finger pressing down, and keeps
    // that size for the rest of the loop.
    const float press = t < 0.3f ? 1.0f - 0.1f * (t / 0.3f) : 0.9f;
    const float side = std::hypot(toAt_.x - fromAt_.x, toAt_.y - fromAt_.y);
    // The picture's fingertip (above and left of its middle) rests on the square's centre.
    const Vec3 tip{fromAt_.x + (toAt_.x - fromAt_.x) * across, fromAt_.y + (toAt_.y - fromAt_.y) * across, fromAt_.z};
    // The offsets are fractions of the square's size, as is the picture, so the fingertip stays on
    // its point at any board scale.
    hand->transform().setPosition({tip.x + side * 0.17f, tip.y - side * 0.48f, tip.z - 0.5f});
    hand->transform().setLocalScale({press, press, 1});
    if (picture) picture->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace orv
