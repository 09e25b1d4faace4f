/*
 * Carries out what a piece does to itself: it keeps its colour, resets itself for reuse and
 * replaces itself with a piece of another kind, while destruction, matching and the look below go
 * to the board's cycle. The colour, destroying and tutorial setters also refresh the board's flat
 * view. A kind change runs from NextType through ChangeType to ChangeTypeCor, which makes the new
 * piece on the square before the old one is released.
 */
#include "board/item.h"

#include "board/board_cycle.h"
#include "board/color_generator.h"
#include "board/field_board.h"
#include "board/game_sounds.h"
#include "board/item_kinds.h"
#include "board/item_pool.h"
#include "board/level_access.h"
#include "board/level_data.h"
#include "board/square.h"
#include "platform/render.h"

namespace orv {

thread_local Item* Item::usedItem = nullptr;

// ---- IItemInterface ----

void IItemInterface::Destroy(Item* item1, Item* item2) {
    Item* self = GetParentItem();
    if (self) cycleOf(self->field.get()).KindDestroy(*self, item1, item2);
}
bool IItemInterface::IsCombinable() const {
    // Reads the field and not Item::IsCombinable, which asks the kind first and would call back
    // here without end.
    Item* self = GetParentItem();
    return self && self->Combinable;
}
bool IItemInterface::IsExplodable() const { return false; }
void IItemInterface::SetExplodable(bool) {}
bool IItemInterface::IsStaticOnStart() const { return false; }
void IItemInterface::SetOrder(int i) {
    if (auto* sr = getComponent<SpriteRenderer>()) sr->sortingOrder = i;
}
Item* IItemInterface::GetParentItem() const {
    // The walk starts at the component's own object, so a kind beside its Item finds it at once
    // and one on a child finds the nearest Item above.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* item = o->getComponent<Item>()) return item;
    return nullptr;
}

// ---- ColorComponent ----

std::string ColorComponent::SpriteFor(int c) const {
    if (colourless) return spritePrefix;
    // Prefix "item/striped_v" with colour 2 gives "item/striped_v/2".
    return spritePrefix + "/" + std::to_string(c);
}

void ColorComponent::SetColor(int c) {
    color = c;
    if (auto* sr = getComponent<SpriteRenderer>()) sr->sprite = SpriteFor(c);
}

void ColorComponent::RandomizeColor() {
    Item* item = getComponent<Item>();
    // The 5 stands only when there is neither a board nor a current level to give a limit.
    int k = 5;
    if (item && item->field) k = item->field->colorLimit();
    else if (LevelData* level = LevelAccess::levelData()) k = level->colorLimit;
    int c = 0;
    if (item && item->square) c = ColorGenerator::GenColor(*item->square, k);
    else {
        std::array<bool, ColorGenerator::kMaxColors> none{};
        c = ColorGenerator::Draw(k, none);
    }
    // Going through the piece also updates COLOR, its other colour components and the board's
    // cell; SetColor alone changes just this component.
    if (item) item->color(c);
    else SetColor(c);
}

// ---- Item ----

Item::Item() = default;
Item::~Item() {
    // The pointer is raw, so it must not outlive the piece it names; another piece's entry stays.
    if (usedItem == this) usedItem = nullptr;
}

int Item::color() const {
    // The component's colour wins; COLOR answers only for a piece without one.
    if (auto* c = colorableComponent.get()) return c->color;
    return COLOR;
}

void Item::color(int value) {
    COLOR = value;
    COLORView = value;
    for (ColorComponent* c : gameObject().getComponentsInChildren<ColorComponent>(true)) c->SetColor(value);
    // The cell belongs to whatever piece the square names, so it is re-read only when that is this
    // piece.
    if (Square* sq = square.get(); sq && sq->Item() == this && sq->field) sq->field->SyncCell(*sq);
}

void Item::SetDestroying(bool value) {
    destroying = value;
    if (Square* sq = square.get(); sq && sq->Item() == this && sq->field) sq->field->SyncCell(*sq);
}

void Item::SetTutorialItem(bool value) {
    tutorialItem = value;
    if (Square* sq = square.get(); sq && sq->Item() == this && sq->field) sq->field->SyncCell(*sq);
}

void Item::GenColor() {
    if (auto* c = colorableComponent.get()) c->RandomizeColor();
    LevelData* level = field ? field->level() : LevelAccess::levelData();
    // Must follow the draw, so that the level sees the new colour.
    if (level) level->SetItemTarget(*this);
}

void Item::Hide(bool hide) { gameObject().setActive(!hide); }

bool Item::IsCombinable() const {
    if (IItemInterface* top = GetTopItemInterface()) return top->IsCombinable();
    return Combinable;
}

void Item::DestroyItem(bool showScore, bool particles, Item* explodedItemArg, bool explEffect) {
    if (!gameObject().activeInHierarchy()) return;
    cycleOf(field.get()).DestroyItem(*this, showScore, particles, explodedItemArg, explEffect);
}

void Item::Check(Item* item1, Item* item2) { cycleOf(field.get()).Check(*this, item1, item2); }

void Item::CheckSquareBelow() { cycleOf(field.get()).CheckSquareBelow(*this); }

std::vector<IItemInterface*> Item::GetItemInterfaces() const {
    return gameObject().getComponentsInChildren<IItemInterface>(true);
}

IItemInterface* Item::GetTopItemInterface() const { return gameObject().getComponent<IItemInterface>(); }

SpriteRenderer* Item::spriteRenderer() const { return gameObject().getComponent<SpriteRenderer>(); }

std::vector<SpriteRenderer*> Item::GetSpriteRenderers() const {
    return gameObject().getComponentsInChildren<SpriteRenderer>(false);
}

void Item::InitItem() {
    // Needs the old square, as does SetTutorialItem: once square is reset below, neither setter
    // could refresh the cell.
    SetDestroying(false);
    falling = false;
    destroyNext = false;
    globalExplEffect = false;
    SetTutorialItem(false);
    destroycoroutineStarted = false;
    // A reused piece starts as a fresh one: nothing pending from its previous life.
    animationFinished = false;
    // With falling already lowered, this takes the piece off the thread's list of moving pieces.
    needFall = false;
    justCreatedItem = false;
    nextType = ItemsTypes::NONE;
    dontDestroyOnThisMove = false;
    dontDestroyForThisCombine = false;
    tutorialUsableItem = false;
    hasItemForEditor = false;
    itemForEditor = {};
    fallingID = 0;
    square.reset();
    previousSquare.reset();
    explodedItem.reset();
    transform().setLocalScale(Vec3::one());
    transform().setLocalRotation(0);
    debugType = currentType;
    // The marmalade's launch state belongs to one life of the piece.
    if (auto* marmalade = gameObject().getComponent<ItemMarmalade>()) {
        marmalade->noMarmaladeLaunch = false;
        marmalade->destroyStarted = false;
        marmalade->secondItem.reset();
    }
}

void Item::onEnable() {}

void Item::SetType(ItemsTypes newType, bool destroyBlock) {
    // With NONE this only cancels a pending change, since ChangeType then returns at once; a
    // special piece cannot be made plain this way.
    NextType(newType);
    ChangeType({}, false, destroyBlock);
}

void Item::ChangeType(std::function<void(Item*)> callback, bool dontDestroyForThisCombineArg, bool destroyBlock) {
    // The callback is not called in this case.
    if (nextType == ItemsTypes::NONE) return;
    startRoutine(ChangeTypeCor(std::move(callback), dontDestroyForThisCombineArg, destroyBlock));
}

Routine Item::ChangeTypeCor(std::function<void(Item*)> callback, bool dontDestroy, bool destroyBlock) {
    if (!LevelAccess::preparing()) playGameSound(Sound::appearStipedColorBomb);
    // A local copy: dropping it below leaves the piece's own square field alone.
    Handle<Square> sq = square;
    // A piece that left its square before its end (a package clears it while it explodes) finds
    // it refilled by then: the new piece is not made there, over the piece that came in.
    if (sq && sq->Item() && sq->Item() != this) sq.reset();
    Item* newItem = nullptr;
    if (sq) {
        // The old piece may be away from its square's centre, so the new one starts from the same
        // spot.
        Vec3 oldPosition = transform().position();
        newItem = sq->GenItem(false, nextType, color(), nullptr);
        if (newItem) {
            newItem->dontDestroyForThisCombine = dontDestroy;
            newItem->transform().setPosition(oldPosition);
            newItem->debugType = newItem->currentType;
            newItem->CheckSquareBelow();
            // A new piece that found a free square below is on its way there, and that square
            // already names it; naming it here as well would leave a second square holding it.
            if (Square* home = newItem->square.get(); home && !newItem->falling && !newItem->needFall) {
                home->Item(newItem);
                Vec3 target = home->worldPosition();
                // Pieces rest 0.2 lower in z than their square: a square at z 0 puts the piece at
                // -0.2.
                newItem->transform().setPosition({target.x, target.y, target.z - 0.2f});
            }
        }
    }
    NextType(ItemsTypes::NONE);
    if (destroyBlock && sq) sq->DestroyBlock();
    // If no new piece took the square over, it still names this one; it is emptied before the
    // release so that it does not hold a pooled piece.
    if (sq && sq->Item() == this) sq->Item(nullptr);
    // A piece already marked destroying is not handed to the pool here.
    if (!destroying) ItemPool::Instance().Release(*this);
    // Receives null when the square was gone or refilled, or GenItem made nothing; by now the old
    // piece may already be back in the pool.
    if (callback) callback(newItem);
    // The whole change is done before this wait, which only delays the routine's end.
    co_await wait(0.3);
}

}  // namespace orv
