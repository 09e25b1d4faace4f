/*
 * Builds the target row and the boost buttons, then keeps them in step with the level by polling.
 * The build functions create the UI objects and store handles to their parts in TargetGUI,
 * BoostIcon and BoostBar; from then on the per-frame methods reread the level through
 * LevelManager::THIS and switch pictures, counts and marks. A target slot with flightEnd set also
 * writes itself into its counter. Two small components at the end tie a transform to a UI
 * rectangle and hide an object after a delay.
 */
#include "gui/level_hud.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/level_data.h"
#include "board/target_counter.h"
#include "core/boosts.h"
#include "core/level_manager.h"
#include "gui/play_view.h"
#include "platform/camera.h"
#include "platform/world.h"

namespace orv {

// The centre is in the whole screen's layout coordinates, not relative to the parent, so callers
// add the parent's centre themselves.
GameObject& uiElement(GameObject& parent, const std::string& name, Vec2 center, Vec2 size, int order) {
    GameObject& obj = GameObject::create(name, &parent);
    auto& rect = obj.addComponent<UIRect>();
    rect.center = center;
    rect.size = size;
    rect.order = order;
    return obj;
}

namespace {

LevelData* playedLevel() { return LevelManager::THIS ? LevelManager::THIS->levelData.get() : nullptr; }

UIImage& uiImage(GameObject& obj, const std::string& sprite) {
    auto& img = obj.addComponent<UIImage>();
    img.sprite = sprite;
    return img;
}

UIText& uiText(GameObject& obj, const std::string& value, int fontSize) {
    auto& t = obj.addComponent<UIText>();
    t.text = value;
    t.fontSize = fontSize;
    return t;
}

}  // namespace

// ---- Targets ----

std::string TargetGUI::pictureOf(const TargetCounter& counter) {
    // A counter without a picture of its own falls back to the star too, so the sprite name is not
    // left empty.
    if (counter.IsTargetStars() || counter.extraObject.empty()) return "ui/star";
    return counter.extraObject;
}

std::optional<Vec2> TargetGUI::GetTargetGUIPosition(const TargetCounter& counter) {
    Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    for (TargetGUI* slot : World::current().findObjectsOfType<TargetGUI>()) {
        if (!slot->flightEnd || slot->index < 0) continue;
        LevelData* level = playedLevel();
        if (!level || slot->index >= static_cast<int>(level->TargetCounters.size())) continue;
        // Counters are matched by address: the argument must be the element in the level's own
        // TargetCounters, and a copy with equal values finds no slot.
        if (&level->TargetCounters[static_cast<std::size_t>(slot->index)] != &counter) continue;
        const UIRect* rect = slot->getComponent<UIRect>();
        if (!rect) continue;
        Vec3 at = camera->screenToWorldPoint(rect->onScreen().center);
        return Vec2{at.x, at.y};
    }
    return std::nullopt;
}

void TargetGUI::lateUpdate() {
    LevelData* level = playedLevel();
    TargetCounter* counter = nullptr;
    // Targets beyond kTargetSlots get no slot, and the cap also keeps the row centred on those
    // that are shown.
    const int shown = level ? std::min(static_cast<int>(level->TargetCounters.size()), popups::kTargetSlots) : 0;
    if (level && index >= 0 && index < shown) counter = &level->TargetCounters[static_cast<std::size_t>(index)];
    placeFor(shown);
    show(counter);
}

void TargetGUI::placeFor(int shown) {
    auto* rect = getComponent<UIRect>();
    if (!rect || shown <= 0) return;
    // The shown slots are centred on rowCenterX: with two, slots 0 and 1 stand half a step to
    // either side; with three, slot 1 is in the middle.
    const float x = rowCenterX + (static_cast<float>(index) - static_cast<float>(shown - 1) / 2) * step;
    const float dx = x - rect->center.x;
    if (dx == 0) return;
    // Children hold screen-wide centres, so the picture, count and tick must be shifted along with
    // the slot. As dx is measured from the current centre, calling this every frame does not add
    // up.
    for (UIRect* r : gameObject().getComponentsInChildren<UIRect>(true)) r->center.x += dx;
}

void TargetGUI::show(TargetCounter* counter) {
    if (picture) {
        picture->setEnabled(counter != nullptr);
        if (counter) picture->sprite = pictureOf(*counter);
    }
    const int left = counter ? PlayView::targetLeft(*counter) : 0;
    // An unused slot also has left at 0; the counter test keeps it from showing a tick.
    const bool reached = counter && left <= 0;
    if (countText) {
        countText->setEnabled(counter != nullptr && !reached);
        if (counter) countText->text = std::to_string(left);
    }
    if (tick && tick->activeSelf() != reached) tick->setActive(reached);
    // Renewed every frame, so the counters of a newly loaded level are linked as well. Rows built
    // without flightEnd leave the link alone.
    if (counter && flightEnd) counter->TargetGui = this;
}

GameObject& popups::buildTargets(GameObject& parent, Vec2 center, float slotSize, int order, bool flightEnd) {
    const float step = slotSize * 1.45f;
    GameObject& row = uiElement(parent, "Targets", center, {step * kTargetSlots, slotSize}, order);
    for (int i = 0; i < kTargetSlots; ++i) {
        // Places are spread for a full row; TargetGUI::placeFor closes the row up once the number
        // of targets is known. Dividing by 2.0f keeps the half step an even number of slots needs.
        const Vec2 at{center.x + (static_cast<float>(i) - (kTargetSlots - 1) / 2.0f) * step, center.y};
        GameObject& slot = uiElement(row, fmt::format("Target{}", i + 1), at, {slotSize, slotSize}, order);
        auto& gui = slot.addComponent<TargetGUI>();
        gui.index = i;
        gui.flightEnd = flightEnd;
        gui.rowCenterX = center.x;
        gui.step = step;
        gui.picture = &uiImage(
            uiElement(slot, "Picture", at + Vec2{0, slotSize * 0.12f}, {slotSize * 0.8f, slotSize * 0.8f}, order + 1),
            "ui/star");
        const Vec2 corner = at + Vec2{slotSize * 0.42f, -slotSize * 0.36f};
        gui.countText = &uiText(uiElement(slot, "Count", corner, {slotSize, slotSize * 0.45f}, order + 2), "",
                                static_cast<int>(slotSize * 0.4f));
        GameObject& tick = uiElement(slot, "Tick", corner, {slotSize * 0.45f, slotSize * 0.45f}, order + 2);
        uiImage(tick, "ui/check");
        tick.setActive(false);
        gui.tick = &tick;
    }
    return row;
}

// ---- Boost buttons ----

BoostIcon& popups::boostButton(GameObject& parent, const std::string& name, BoostType type, Vec2 center, float size,
                               int order) {
    GameObject& slot = uiElement(parent, name, center, {size, size}, order);
    uiImage(slot, "ui/boost/" + std::string(boostTypeName(type))).raycastTarget = true;
    auto& icon = slot.addComponent<BoostIcon>();
    icon.type = type;
    const Vec2 corner = center + Vec2{size / 3, -size / 3};
    const Vec2 badge{size / 3, size / 3};
    GameObject& check = uiElement(slot, "Check", corner, badge, order + 2);
    uiImage(check, "ui/check");
    check.setActive(false);
    GameObject& plus = uiElement(slot, "Plus", corner, badge, order + 2);
    uiImage(plus, "ui/plus");
    GameObject& lock = uiElement(slot, "Lock", center, {size, size}, order + 3);
    uiImage(lock, "ui/lock");
    lock.setActive(false);
    // The owned count stands in the other corner, clear of the check mark of a chosen boost.
    GameObject& count =
        uiElement(slot, "Count", center + Vec2{size / 3, size / 3}, {size * 0.36f, size * 0.3f}, order + 2);
    uiImage(count, "ui/bar").color = {0.1f, 0.06f, 0.2f, 0.95f};  // a dark badge, legible over any picture
    uiText(count, "0", static_cast<int>(size * 0.19f));
    icon.check = &check;
    icon.plus = &plus;
    icon.lockObject = &lock;
    icon.countLabel = &count;
    Handle<BoostIcon> tapped(&icon);
    // The callback outlives this function, so it holds a handle and tests it, and the level
    // manager, at each tap.
    slot.addComponent<UIButton>().onClick.push_back([tapped] {
        if (tapped && LevelManager::THIS) Boosts::Tap(*LevelManager::THIS, *tapped);
    });
    return icon;
}

BoostBar& popups::buildBoostBar(GameObject& parent) {
    constexpr float size = 112, step = 150, y = 96;
    constexpr int order = 20;
    GameObject& bar = uiElement(parent, "BoostBar", {360, y}, {680, 150}, order);
    uiImage(bar, "ui/panel").color = {0.24f, 0.17f, 0.42f, 0.9f};
    auto& view = bar.addComponent<BoostBar>();
    int place = 0;
    for (BoostType type : kInGameBoosts) {
        // Stepping back gives ExtraTime the place just used, so it has to come directly after
        // ExtraMoves in kInGameBoosts.
        if (type == BoostType::ExtraTime) --place;  // shares ExtraMoves' place
        // Places 0 to 3 give x = 135, 285, 435 and 585. landscape::layOutLevel works the place
        // back out of x with the same 150 and 1.5, so the two must change together.
        const float x = 360 + (static_cast<float>(place) - 1.5f) * step;
        view.buttons.emplace_back(&boostButton(bar, std::string(boostTypeName(type)), type, {x, y}, size, order + 1));
        ++place;
    }
    return view;
}

void BoostBar::update() {
    const BoostIcon* armed = LevelManager::THIS ? LevelManager::THIS->activatedBoost.get() : nullptr;
    for (const Handle<BoostIcon>& h : buttons) {
        BoostIcon* button = h.get();
        // A hidden button is skipped and keeps its old count and marks until it is active again.
        if (!button || !button->gameObject().activeInHierarchy()) continue;
        const int owned = Boosts::Owned(button->type);
        if (button->countLabel) {
            if (auto* label = button->countLabel->getComponent<UIText>()) label->text = std::to_string(owned);
            // The count and the plus exclude each other: the count shows from one owned boost up,
            // the plus at none. Comparing with activeSelf first limits setActive to real changes.
            if (button->countLabel->activeSelf() != (owned > 0)) button->countLabel->setActive(owned > 0);
        }
        if (button->plus && button->plus->activeSelf() != (owned <= 0)) button->plus->setActive(owned <= 0);
        // The mark has two sources: the button's own checkOn, or being the level's activated
        // boost. The button is not null here, so a null armed matches nothing.
        const bool checked = button->checkOn || button == armed;
        if (button->check && button->check->activeSelf() != checked) button->check->setActive(checked);
    }
}

// ---- Anchors and words ----

void ScreenAnchor::lateUpdate() {
    Camera* camera = Camera::main();
    if (!camera || !rect) return;
    // Recomputed every frame, so the object follows when the camera or the rectangle moves.
    transform().setPosition(camera->screenToWorldPoint(rect->onScreen().center));
}

// Each time the object is enabled a new countdown starts, so showing it again is enough to have it
// hidden again.
void ShownFor::onEnable() { startRoutine(hideLater()); }

Routine ShownFor::hideLater() {
    co_await wait(seconds);
    gameObject().setActive(false);
}

}  // namespace orv
