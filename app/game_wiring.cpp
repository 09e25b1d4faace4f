/*
 * Fills the level controller with the templates, colours, words, boost buttons and callbacks that
 * a game scene supplies, then checks that nothing the controller relies on is still empty. Wiring
 * comes first and the check after it, because the check also looks at fields the wiring sets. It
 * covers hooks and menus that are not set here too, so those have to be in place by then. A gap
 * becomes a SceneWiringError naming what is unset; thrown while frames run, it makes runGame print
 * the message and return 1.
 */
#include "app/game_wiring.h"

#include <functional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "board/field_board.h"
#include "board/game_sounds.h"
#include "core/level_manager.h"
#include "core/menu_reference.h"
#include "core/win_sequence.h"
#include "gui/game_menus.h"
#include "gui/level_hud.h"
#include "gui/menu_settings.h"
#include "gui/popup_builders.h"
#include "gui/sound_base.h"
#include "match/swap_input.h"
#include "match/target_checks.h"
#include "platform/log.h"
#include "platform/piece_colours.h"
#include "platform/render.h"
#include "platform/texts.h"

namespace orv {

namespace {

// Kept untranslated; wireGameScene passes each through tr(), so the language has to be chosen
// before the scene is wired. The order gives the objects their numbers, gratzWord1 for the first.
constexpr std::string_view kComboWords[] = {N_("Sweet!"), N_("Great!"), N_("Wonderful!")};

// A template that shows an object the scene already holds, or a plain one once that is gone.
ObjectTemplate existing(GameObject& obj) {
    // A handle, not a reference, because the template may be called after the object is destroyed;
    // the handle then tests false. While the object lives, each call returns that same object and
    // ignores `parent`.
    Handle<GameObject> held(&obj);
    return [held](GameObject* parent) -> GameObject& {
        if (held) return *held;
        return GameObject::create("Word", parent);
    };
}

// Sets only the size and the drawing order; the text and its colour are left to whoever uses the
// template.
GameObject& scorePopup(GameObject* parent) {
    GameObject& popup = GameObject::create("PopupScore", parent);
    auto& text = popup.addComponent<TextMesh>();
    text.fontSize = 0.55f;
    text.sortingOrder = 30;
    return popup;
}

GameObject& stripesEffect(GameObject* parent) {
    GameObject& fx = GameObject::create("StripesEffect", parent);
    auto& beam = fx.addComponent<SpriteRenderer>();
    beam.sprite = "fx/beam";
    beam.size = {14, 0.9f};
    beam.color = {1, 1, 0.85f, 0.85f};
    beam.sortingOrder = 8;
    return fx;
}

GameObject& winTrail(GameObject* parent) {
    GameObject& trail = GameObject::create("WinTrail", parent);
    auto& spark = trail.addComponent<SpriteRenderer>();
    spark.sprite = "fx/star";
    spark.size = {0.7f, 0.7f};
    spark.color = {1, 0.9f, 0.35f, 1};
    spark.sortingOrder = 12;
    trail.addComponent<WinTrail>();
    return trail;
}

// "Complete!" takes the place of a praise word still on show: the two are never drawn over
// each other.
class WordsGiveWay : public Component {
public:
    // Handles, so a word destroyed before "Complete!" appears is skipped instead of being followed
    // to a dead object.
    std::vector<Handle<GameObject>> words;

protected:
    // Runs whenever the object is enabled, so the praise words are hidden at the moment
    // "Complete!" comes up.
    void onEnable() override {
        for (const Handle<GameObject>& w : words)
            if (w && w->activeSelf()) w->setActive(false);
    }
};

// Builds the word from default menu settings. The text is set only if the built object itself
// carries a UIText.
GameObject& word(GameObject& canvas, const std::string& name, const std::string& shown) {
    GameObject& obj = popups::build(canvas, name, MenuSettingsRecord{});
    if (auto* label = obj.getComponent<UIText>()) label->text = shown;
    return obj;
}

// One line of the check: the name as the error message prints it, and whether that thing is in
// place.
struct Entry {
    std::string name;
    bool set;
};

void add(std::vector<Entry>& out, std::string name, bool set) { out.push_back({std::move(name), set}); }

// Boost buttons that a tap would not reach are as good as missing.
bool tappable(const Handle<BoostIcon>& icon) {
    if (!icon) return false;
    auto* button = icon->getComponent<UIButton>();
    // The button needs at least one click listener; an icon without a UIButton, or with an empty
    // onClick, counts as missing.
    return button && !button->onClick.empty();
}

}  // namespace

// Parts of the screen that are absent are skipped here without an error; unsetGameHooks reports
// the fields that stay empty as a result. Lists are cleared before they are filled, so entries
// from an earlier wiring do not pile up.
void wireGameScene(LevelManager& controller, const GameMenus& menus, const LevelScreen& screen) {
    controller.showPopupScores = true;
    controller.popupScore = scorePopup;
    controller.scoresColors.assign(kPieceColours.begin(), kPieceColours.end());
    controller.scoresColorsOutline.clear();
    // Outlines go in the same order as scoresColors, so one index fits both lists. Each is the
    // piece colour darkened to 45% and fully opaque: a red of 1.0 becomes 0.45.
    for (Color c : kPieceColours) controller.scoresColorsOutline.push_back({c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1});
    controller.stripesEffect = stripesEffect;
    controller.winTrail = winTrail;
    if (screen.movesLabel) {
        GameObject& anchor = GameObject::create("MovesAnchor", screen.scoreCanvas);
        // The anchor is an object of its own under the score canvas, tied to the label's UIRect;
        // the controller is given this anchor and not the label.
        anchor.addComponent<ScreenAnchor>().rect = screen.movesLabel->getComponent<UIRect>();
        controller.movesTransform = &anchor;
    }

    if (GameObject* canvas = menus.canvas.get()) {
        controller.gratzWords.clear();
        std::vector<Handle<GameObject>> praise;
        int n = 0;
        for (std::string_view text : kComboWords) {
            GameObject& shown = word(*canvas, fmt::format("gratzWord{}", ++n), tr(text));
            praise.emplace_back(&shown);
            // The template and the handle in `praise` refer to the same object, which is why
            // hiding the handle's object hides the word the controller shows.
            controller.gratzWords.push_back(existing(shown));
        }
        GameObject& complete = word(*canvas, "CompleteWord", tr("Complete!"));
        // Stays 0.6 s longer than popups::wordSeconds.
        complete.addComponent<ShownFor>().seconds = popups::wordSeconds + 0.6f;
        // Has to follow the loop, which fills `praise`; the list is moved out here and is not used
        // again.
        complete.addComponent<WordsGiveWay>().words = std::move(praise);
        controller.CompleteWord = &complete;
    }

    // Cleared even when there is no boost bar, so that the check sees an empty list and reports
    // it.
    controller.InGameBoosts.clear();
    if (screen.boostBar)
        for (const Handle<BoostIcon>& button : screen.boostBar->buttons) controller.InGameBoosts.push_back(button);

    // Captures nothing and looks up the current controller when called, so it holds no reference
    // to the one being wired.
    controller.hooks.targetPosition = [](const TargetCounter& counter) {
        if (auto at = TargetGUI::GetTargetGUIPosition(counter)) return *at;
        // A target the display has no slot for (more targets than slots) ends above the board.
        FieldBoard* board = LevelManager::THIS ? LevelManager::THIS->field() : nullptr;
        // Without a controller or a board the origin is used, giving (0, 8); a board at (1, 2)
        // gives (1, 10).
        Vec2 at = board ? board->GetPosition() : Vec2{};
        return Vec2{at.x, at.y + 8};
    };
    // The desktop game has no offer-wall service: the request is logged.
    controller.hooks.requestOfferWall = [] { Log::info("offer wall requested"); };
}

// Gathers every entry first, then keeps the names that are not set, in the order they were added.
// Besides `controller` it reads the current sound bank and MenuReference::THIS, so the answer
// holds for the scene that is live now. A new hook needs its own entry here, or its absence goes
// unreported.
std::vector<std::string> unsetGameHooks(const LevelManager& controller) {
    std::vector<Entry> e;
    const LevelHooks& h = controller.hooks;
    add(e, "LevelHooks::startPossibleMoveSearch", bool(h.startPossibleMoveSearch));
    add(e, "LevelHooks::idleHint", bool(h.idleHint));
    add(e, "LevelHooks::winSequence", bool(h.winSequence));
    add(e, "LevelHooks::setFailed", bool(h.setFailed));
    add(e, "LevelHooks::setBombFailed", bool(h.setBombFailed));
    add(e, "LevelHooks::playCompleteSound", bool(h.playCompleteSound));
    add(e, "LevelHooks::showGemsReward", bool(h.showGemsReward));
    add(e, "LevelHooks::initScoreBar", bool(h.initScoreBar));
    add(e, "LevelHooks::setPreBoosts", bool(h.setPreBoosts));
    add(e, "LevelHooks::storeExitDate", bool(h.storeExitDate));
    add(e, "LevelHooks::requestOfferWall", bool(h.requestOfferWall));
    add(e, "LevelHooks::startGameCheck", bool(h.startGameCheck));

    add(e, "LevelHooks::addLifeForWin", bool(h.addLifeForWin));
    add(e, "LevelHooks::openBoostShop", bool(h.openBoostShop));
    add(e, "LevelHooks::spendBoost", bool(h.spendBoost));
    add(e, "LevelHooks::setOpenLevel", bool(h.setOpenLevel));
    add(e, "LevelHooks::targetPosition", bool(h.targetPosition));
    add(e, "LevelHooks::showTournamentComplete", bool(h.showTournamentComplete));

    const SwapInput* swap = controller.gameObject().getComponent<SwapInput>();
    add(e, "SwapInput::boostOnPiece", swap && swap->boostOnPiece);

    // The null test matters: with no bank at all both pointers could be null and would compare
    // equal. A current bank other than SoundBase::Instance counts as unset.
    add(e, "GameSounds (the sound bank)",
        GameSounds::current() != nullptr && GameSounds::current() == SoundBase::Instance);

    add(e, "LevelManager::Level", bool(controller.Level));
    add(e, "LevelManager::LevelsMap", bool(controller.LevelsMap));
    add(e, "LevelManager::FieldsParent", bool(controller.FieldsParent));
    add(e, "LevelManager::orientationGameCameraHandle", bool(controller.orientationGameCameraHandle));
    add(e, "LevelManager::mapCamera", bool(controller.mapCamera));
    add(e, "LevelManager::lifeShop", bool(controller.lifeShop));
    add(e, "LevelManager::NoMoreMatches", bool(controller.NoMoreMatches));
    add(e, "LevelManager::FailedWord", bool(controller.FailedWord));
    add(e, "LevelManager::CompleteWord", bool(controller.CompleteWord));
    add(e, "LevelManager::popupScore", bool(controller.popupScore));
    add(e, "LevelManager::scoresColors", !controller.scoresColors.empty());
    add(e, "LevelManager::stripesEffect", bool(controller.stripesEffect));
    add(e, "LevelManager::winTrail", bool(controller.winTrail));
    add(e, "LevelManager::movesTransform", bool(controller.movesTransform));
    // An empty list counts as unset, and so does a list with even one empty template.
    bool words = !controller.gratzWords.empty();
    for (const ObjectTemplate& w : controller.gratzWords) words = words && bool(w);
    add(e, "LevelManager::gratzWords", words);
    // One button that cannot be tapped fails the whole bar, which is reported as a single entry.
    bool bar = !controller.InGameBoosts.empty();
    for (const Handle<BoostIcon>& b : controller.InGameBoosts) bar = bar && tappable(b);
    add(e, "LevelManager::InGameBoosts (tappable)", bar);

    const MenuReference* menus = MenuReference::THIS;
    add(e, "MenuReference::THIS", menus != nullptr);
    // With no MenuReference only that one entry is reported, not each menu it would have held.
    if (menus) {
        add(e, "MenuReference::MenuPlay", bool(menus->MenuPlay));
        add(e, "MenuReference::PrePlay", bool(menus->PrePlay));
        add(e, "MenuReference::MenuComplete", bool(menus->MenuComplete));
        add(e, "MenuReference::MenuFailed", bool(menus->MenuFailed));
        add(e, "MenuReference::PreFailed", bool(menus->PreFailed));
        add(e, "MenuReference::PreCompleteBanner", bool(menus->PreCompleteBanner));
        add(e, "MenuReference::BoostShop", bool(menus->BoostShop));
        add(e, "MenuReference::LiveShop", bool(menus->LiveShop));
        add(e, "MenuReference::GemsShop", bool(menus->GemsShop));
        add(e, "MenuReference::Settings", bool(menus->Settings));
        add(e, "MenuReference::Reward", bool(menus->Reward));
        // Without MenuPlay its boost slots are not listed as well; the entry for MenuPlay already
        // tells of the gap.
        if (GameObject* play = menus->MenuPlay.get())
            for (const char* path : {"Image/Boosters/Boost1", "Image/Boosters/Boost2", "Image/Boosters/Boost3"}) {
                GameObject* slot = play->find(path);
                // A path that finds nothing counts as unset; `slot` is tested before its component
                // is fetched.
                add(e, fmt::format("MenuPlay {} (tappable)", path),
                    slot && tappable(Handle<BoostIcon>(slot->getComponent<BoostIcon>())));
            }
    }

    std::vector<std::string> unset;
    for (const Entry& entry : e)
        if (!entry.set) unset.push_back(entry.name);
    return unset;
}

// Returns quietly when all is set. If only lifeShop were missing in a scene called "game", the
// message would read: scene "game" is built with a hook unset: LevelManager::lifeShop. With two or
// more gaps it says "hooks" and joins the names with commas.
void requireGameHooks(const std::string& scene, const LevelManager& controller) {
    const std::vector<std::string> unset = unsetGameHooks(controller);
    if (unset.empty()) return;
    throw SceneWiringError(fmt::format("scene \"{}\" is built with {} unset: {}", scene,
                                       unset.size() == 1 ? "a hook" : "hooks", fmt::join(unset, ", ")));
}

}  // namespace orv
