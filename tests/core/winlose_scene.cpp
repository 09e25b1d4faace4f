/*
 * Puts a controller in charge of a board that already exists, in place of loading a level. The
 * board is built first, then the controller gets one frame for its first enable, and only
 * afterwards is it handed the board and the level description. The fixture owns both throughout;
 * the controller borrows them and has to let go before the fixture is destroyed.
 */
#include "winlose_scene.h"

#include "board/item.h"
#include "platform/render.h"

namespace orv::testing {

LevelScene::LevelScene(std::vector<std::string> rows, std::vector<std::string> pieces, BoardFixtureOptions options) {
    fixture = std::make_unique<BoardFixture>(std::move(rows), std::move(pieces), options);
    GameObject& camera = GameObject::create("Main Camera");
    controller = &camera.addComponent<LevelManager>();
    tw.frame();  // first enable: settings, then the map
    // The empty deleter keeps this shared pointer from deleting a description that belongs to the
    // fixture.
    controller->levelData = std::shared_ptr<LevelData>(&fixture->level(), [](LevelData*) {});
    controller->fieldBoards = {Handle<FieldBoard>(&fixture->board())};
    controller->currentSubLevel = 1;
}

LevelScene::~LevelScene() {
    // Members are destroyed after this body, the fixture before the world. Without these two lines
    // the controller, still alive in the world, would hold pointers to a board and a level that
    // are gone.
    controller->levelData.reset();
    controller->fieldBoards.clear();
}

BoostIcon& LevelScene::addBarButton(BoostType type) {
    GameObject& obj = GameObject::create(std::string("Boost") + std::string(boostTypeName(type)));
    auto& button = obj.addComponent<BoostIcon>();
    button.type = type;
    button.lockObject = &GameObject::create("Lock", &obj);
    button.lockObject->setActive(false);
    button.check = &GameObject::create("Check", &obj);
    button.check->setActive(false);
    button.plus = &GameObject::create("Plus", &obj);
    GameObject& label = GameObject::create("Count", &obj);
    label.addComponent<UIText>();
    button.countLabel = &label;
    controller->InGameBoosts.emplace_back(&button);
    return button;
}

int LevelScene::countKind(ItemsTypes kind) const {
    int n = 0;
    for (Item* item : board().GetItems())
        if (item->currentType == kind) ++n;
    return n;
}

}  // namespace orv::testing
