#include "app/keyboard_play.h"

#include <algorithm>
#include <cmath>

#include "board/field_board.h"
#include "board/item.h"
#include "board/square.h"
#include "core/level_manager.h"
#include "core/map_selection.h"
#include "match/swap_input.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/world.h"
#include "play/game_state.h"

namespace orv {
namespace {

// The cursor and the focus are drawn above everything, in a colour no piece has.
constexpr Color kMark{0.2f, 1, 1, 1};
constexpr int kFocusOrder = 1'000'000;

std::string pathOf(const GameObject& obj) {
    std::string path = obj.name;
    for (const GameObject* p = obj.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

FieldBoard* boardInPlay() {
    LevelManager* lm = LevelManager::THIS;
    if (!lm) return nullptr;
    const GameState state = lm->gameStatus();
    if (state != GameState::Playing && state != GameState::Tutorial) return nullptr;
    return lm->field();
}

bool isSquare(const FieldBoard& board, int col, int row) {
    const Square* sq = board.GetSquare(col, row, true);
    return sq && !sq->IsNone();
}

}  // namespace

bool KeyboardPlay::onBoard() const {
    FieldBoard* board = boardInPlay();
    if (!board) return false;
    // A popup over the board (pause, a shop) takes the keys.
    Camera* camera = world_.mainCamera();
    if (!camera) return false;
    const Vec2 centre = camera->worldToScreenPoint(board->transform().position());
    return uiElementAt(world_, centre).rect == nullptr;
}

std::optional<KeyboardPlay::Cell> KeyboardPlay::cursor() const {
    if (!boardInPlay() || !cursorPlaced_) return std::nullopt;
    return cursor_;
}

std::optional<Vec2> KeyboardPlay::squarePoint(Cell cell) const {
    FieldBoard* board = boardInPlay();
    Camera* camera = world_.mainCamera();
    if (!board || !camera) return std::nullopt;
    const Square* sq = board->GetSquare(cell.col, cell.row, true);
    if (!sq) return std::nullopt;
    return camera->worldToScreenPoint(sq->worldPosition());
}

std::vector<KeyboardPlay::Target> KeyboardPlay::targets() const {
    std::vector<Target> out;
    for (UIRect* rect : uiRectsInDrawingOrder(world_)) {
        auto* button = rect->getComponent<UIButton>();
        if (!button || !button->enabled() || !button->interactable) continue;
        // Only what a finger would press there: the button itself, or a part of it, is on top.
        const ScreenRect placed = rect->onScreen();
        const UIElement hit = uiElementAt(world_, placed.center);
        bool reachable = false;
        for (const GameObject* o = hit.rect ? &hit.rect->gameObject() : nullptr; o && !reachable; o = o->parent())
            reachable = o == &rect->gameObject();
        if (reachable) out.push_back({Handle<UIButton>(button), {}, placed.center, placed.size});
    }
    // Reading order: top to bottom (the screen counts from the bottom), then left to right; the
    // ads' own controls (a banner over a popup) after the game's.
    std::stable_sort(out.begin(), out.end(), [](const Target& a, const Target& b) {
        if (std::fabs(a.at.y - b.at.y) > 8) return a.at.y > b.at.y;
        return a.at.x < b.at.x;
    });
    std::stable_partition(out.begin(), out.end(), [](const Target& t) {
        for (const GameObject* o = &t.button->gameObject(); o; o = o->parent())
            if (o->name == "AdNetwork") return false;
        return true;
    });
    LevelManager* lm = LevelManager::THIS;
    Camera* camera = world_.mainCamera();
    if (LevelsMap::instance && camera && (!lm || lm->gameStatus() == GameState::Map)) {
        std::vector<MapLevel*> levels;
        for (const Handle<MapLevel>& h : LevelsMap::instance->MapLevels)
            if (MapLevel* level = h.get(); level && !level->IsLocked && level->gameObject().activeInHierarchy())
                levels.push_back(level);
        std::sort(levels.begin(), levels.end(),
                  [](const MapLevel* a, const MapLevel* b) { return a->Number < b->Number; });
        const float pixelsPerUnit = static_cast<float>(world_.screenHeight()) / (2 * camera->orthographicSize);
        for (MapLevel* level : levels) {
            const Vec2 at = camera->worldToScreenPoint(level->transform().position());
            if (at.x < 0 || at.y < 0 || at.x > static_cast<float>(world_.screenWidth()) ||
                at.y > static_cast<float>(world_.screenHeight()))
                continue;
            if (uiElementAt(world_, at).rect) continue;  // under the top bar or a popup
            const float size = pixelsPerUnit * level->transform().lossyScale().x;
            out.push_back({{}, Handle<MapLevel>(level), at, {size, size}});
        }
    }
    return out;
}

std::optional<KeyboardPlay::Target> KeyboardPlay::focusedTarget() const {
    if (!focusButton_ && !focusLevel_) return std::nullopt;
    for (const Target& t : targets())
        if ((focusButton_ && t.button.get() == focusButton_.get()) ||
            (focusLevel_ && t.level.get() == focusLevel_.get()))
            return t;
    return std::nullopt;  // gone, covered or disabled
}

std::string KeyboardPlay::focused() const {
    const std::optional<Target> t = focusedTarget();
    if (!t) return {};
    if (UIButton* b = t->button.get()) return pathOf(b->gameObject());
    return t->level->gameObject().name;
}

void KeyboardPlay::moveFocus(int step) {
    const std::vector<Target> all = targets();
    if (all.empty()) return;
    int index = -1;
    for (std::size_t i = 0; i < all.size(); ++i)
        if ((focusButton_ && all[i].button.get() == focusButton_.get()) ||
            (focusLevel_ && all[i].level.get() == focusLevel_.get()))
            index = static_cast<int>(i);
    const int n = static_cast<int>(all.size());
    // With nothing focused yet, the first step lands on the first (or, backwards, the last) one.
    index = index < 0 ? (step > 0 ? 0 : n - 1) : ((index + step) % n + n) % n;
    focusButton_ = all[static_cast<std::size_t>(index)].button;
    focusLevel_ = all[static_cast<std::size_t>(index)].level;
}

bool KeyboardPlay::moveAlongMap(int step) {
    std::vector<Target> levels;
    for (Target& t : targets())
        if (t.level) levels.push_back(std::move(t));
    if (levels.empty()) return false;  // not the map, or a popup over it
    // Up the map (right or up) is the next level; the first press lands on the last open one,
    // the level to play.
    std::size_t index = levels.size() - 1;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (focusLevel_ && levels[i].level.get() == focusLevel_.get())
            index = step > 0 ? std::min(i + 1, levels.size() - 1) : (i == 0 ? 0 : i - 1);
    focusButton_.reset();
    focusLevel_ = levels[index].level;
    return true;
}

bool KeyboardPlay::skipWinSequence() {
    // The moves left turning into bonus pieces: a tap on the board hurries them, as a finger's does.
    LevelManager* lm = LevelManager::THIS;
    Camera* camera = world_.mainCamera();
    if (!lm || lm->gameStatus() != GameState::PreWinAnimations || !lm->field() || !camera) return false;
    pointer_.tap(camera->worldToScreenPoint(lm->field()->transform().position()));
    return true;
}

void KeyboardPlay::press() {
    const std::optional<Target> t = focusedTarget();
    if (!t) {
        moveFocus(1);  // the first Return shows where the focus is; the next one presses
        return;
    }
    pointer_.tap(t->at);
}

void KeyboardPlay::moveCursor(int dc, int dr) {
    FieldBoard* board = boardInPlay();
    if (!board) return;
    // The cursor jumps over holes in the board and stops at its edge.
    for (Cell c{cursor_.col + dc, cursor_.row + dr};
         c.col >= 0 && c.row >= 0 && c.col < board->maxCols() && c.row < board->maxRows(); c = {c.col + dc, c.row + dr})
        if (isSquare(*board, c.col, c.row)) {
            cursor_ = c;
            return;
        }
}

void KeyboardPlay::pick() {
    if (const std::optional<Vec2> at = squarePoint(cursor_)) pointer_.tap(*at);
}

void KeyboardPlay::swapTowards(int dc, int dr) {
    FieldBoard* board = boardInPlay();
    Item* selected = SwapInput::THIS ? SwapInput::THIS->Selected() : nullptr;
    Square* from = selected ? selected->square.get() : nullptr;
    if (!board || !from) return;
    const Cell to{from->col + dc, from->row + dr};
    if (!isSquare(*board, to.col, to.row)) return;
    // A tap on the neighbour of the selected piece moves it there, as a finger's second tap does.
    if (const std::optional<Vec2> at = squarePoint(to)) pointer_.tap(*at);
    cursor_ = to;
}

void KeyboardPlay::afterFrame() {
    const Input& in = world_.input();
    // A new board puts the cursor in its middle, on a square.
    FieldBoard* board = boardInPlay();
    if (board && (board != board_ || !cursorPlaced_)) {
        board_ = board;
        cursorPlaced_ = true;
        cursor_ = {board->maxCols() / 2, board->maxRows() / 2};
        if (!isSquare(*board, cursor_.col, cursor_.row))
            for (int r = 0; r < board->maxRows(); ++r)
                for (int c = 0; c < board->maxCols(); ++c)
                    if (isSquare(*board, c, r) && !isSquare(*board, cursor_.col, cursor_.row)) cursor_ = {c, r};
    }
    if (!board) board_ = nullptr;

    struct Arrow {
        Key key;
        int dc, dr;
    };
    static constexpr Arrow kArrows[] = {{Key::Left, -1, 0}, {Key::Right, 1, 0}, {Key::Up, 0, -1}, {Key::Down, 0, 1}};
    const bool boardKeys = onBoard();
    for (const Arrow& a : kArrows) {
        if (!in.getKeyDown(a.key)) continue;
        used_ = true;
        if (boardKeys) {
            focusButton_.reset();
            focusLevel_.reset();
            if (SwapInput::THIS && SwapInput::THIS->Selected()) swapTowards(a.dc, a.dr);
            else moveCursor(a.dc, a.dr);
        } else if (!moveAlongMap(a.dc - a.dr)) {
            moveFocus(a.dc + a.dr > 0 ? 1 : -1);
        }
    }
    if (in.getKeyDown(Key::Tab)) {
        used_ = true;
        moveFocus(1);
    }
    if (in.getKeyDown(Key::BackTab)) {
        used_ = true;
        moveFocus(-1);
    }
    for (Key k : {Key::Return, Key::Space}) {
        if (!in.getKeyDown(k)) continue;
        used_ = true;
        if (skipWinSequence()) continue;
        if (focusedTarget() || !boardKeys) press();
        else pick();
    }
    draw();
}

void KeyboardPlay::draw() {
    if (!used_) return;
    // The cursor: a frame around its square, on the square so that it moves with the board.
    FieldBoard* board = boardInPlay();
    Square* sq = board && onBoard() && !focusedTarget() ? board->GetSquare(cursor_.col, cursor_.row, true) : nullptr;
    GameObject* mark = cursorMark_.get();
    if (sq && (!mark || mark->parent() != &sq->gameObject())) {
        if (mark) destroy(mark);
        mark = &GameObject::create("KeyboardCursor", &sq->gameObject());
        mark->transform().setLocalPosition({0, 0, -0.2f});
        auto& frame = mark->addComponent<SpriteRenderer>();
        frame.sprite = "ui/frame";
        frame.size = {1.08f, 1.08f};
        frame.color = kMark;
        frame.sortingOrder = 500;
        cursorMark_ = mark;
    }
    if (mark && !sq) {
        destroy(mark);
        cursorMark_.reset();
    }

    // The focus: a frame around the focused button or level, over everything.
    const std::optional<Target> t = focusedTarget();
    GameObject* focus = focusMark_.get();
    if (t && !focus) {
        focus = &GameObject::create("KeyboardFocus");
        focus->addComponent<UIRect>().order = kFocusOrder;
        // The frame is placed on the screen as it is, whatever its shape.
        auto& asPlaced = focus->addComponent<LandscapePlacement>();
        asPlaced.from = asPlaced.to = {0, 0};
        auto& image = focus->addComponent<UIImage>();
        image.sprite = "ui/frame";
        image.color = kMark;
        focusMark_ = focus;
    }
    if (focus) {
        focus->setActive(t.has_value());
        if (t) {
            auto* rect = focus->getComponent<UIRect>();
            rect->center = t->at;
            rect->size = t->size + Vec2{14, 14};
        }
    }
}

}  // namespace orv
