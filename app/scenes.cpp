#include "app/scenes.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "app/startup_splash.h"
#include "app/ui_build.h"
#include "platform/camera.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/world.h"

namespace orv {
namespace {

constexpr Color kBackground{0.14f, 0.09f, 0.27f, 1};
constexpr Color kPlayGreen{0.25f, 0.78f, 0.35f, 1};
constexpr Color kBackBlue{0.25f, 0.5f, 0.9f, 1};

Camera& mainCamera(float orthographicSize) {
    GameObject& obj = GameObject::create("Main Camera");
    obj.tag = "MainCamera";
    obj.transform().localPosition = {0, 0, -10};
    auto& camera = obj.addComponent<Camera>();
    camera.orthographicSize = orthographicSize;
    camera.backgroundColor = kBackground;
    return camera;
}

SpriteRenderer& sprite(GameObject* parent, std::string name, std::string id, Vec3 at, float size, int order) {
    GameObject& obj = GameObject::create(std::move(name), parent);
    obj.transform().localPosition = at;
    auto& s = obj.addComponent<SpriteRenderer>();
    s.sprite = std::move(id);
    s.size = {size, size};
    s.sortingOrder = order;
    return s;
}

void buildSplash(Scene&) {
    mainCamera(5);
    GameObject& canvas = GameObject::create("Canvas");
    GameObject& title = ui::element(&canvas, "Title", {360, 760}, {680, 140});
    ui::text(title, "Orvanta", 110);
    GameObject& back = ui::element(&canvas, "BarBack", {360, 420}, {520, 44}, 1);
    ui::image(back, "ui/bar", {0.08f, 0.05f, 0.16f, 1});
    GameObject& bar = ui::element(&canvas, "Bar", {360, 420}, {512, 36}, 2);
    auto& barImage = ui::image(bar, "ui/bar", {1, 0.78f, 0.2f, 1});
    GameObject& percent = ui::element(&canvas, "BarText", {360, 360}, {300, 50}, 3);
    auto& percentText = ui::text(percent, "%", 34);
    auto& splash = canvas.addComponent<StartupSplash>();
    splash.bar = barImage;
    splash.barText = percentText;
    splash.sceneName = "main";
}

void buildMain(Scene&) {
    Camera& camera = mainCamera(8);
    (void)camera;
    GameObject& decoration = GameObject::create("Pieces");
    for (int colour = 0; colour < 6; ++colour) {
        float x = (static_cast<float>(colour) - 2.5f) * 1.25f;
        sprite(&decoration, fmt::format("Piece{}", colour), fmt::format("item/{}", colour), {x, 1.2f, 0}, 1.1f, 0);
    }
    GameObject& canvas = GameObject::create("Canvas");
    GameObject& title = ui::element(&canvas, "Title", {360, 980}, {680, 160});
    ui::text(title, "Orvanta", 120);
    GameObject& tagline = ui::element(&canvas, "Tagline", {360, 870}, {680, 60});
    ui::text(tagline, "Line up three or more", 36, {0.85f, 0.8f, 1, 1});
    ui::labelledButton(&canvas, "Play", "Play", {360, 420}, {380, 130}, kPlayGreen,
                       [] { World::current().loadScene("game"); });
}

// The board half of the scene until the level controller builds boards: a still board that shows
// the squares, the pieces of every colour, the special pieces and the blockers.
void buildStillBoard(GameObject& level) {
    constexpr int cols = 8, rows = 8;
    GameObject& field = GameObject::create("FieldsParent", &level);
    const float left = -static_cast<float>(cols - 1) / 2, top = static_cast<float>(rows - 1) / 2 + 0.5f;
    const std::array<const char*, 8> specials{"item/striped_h/0", "item/striped_v/1", "item/package/2",
                                              "item/marmalade/3", "item/timebomb/4",  "item/multicolor",
                                              "item/spiral",      "item/ingredient/0"};
    const std::array<const char*, 8> blockers{"block/jelly/1", "block/jelly/2",     "block/sugar/1",  "block/solid/2",
                                              "block/wire/1",  "block/chocolate/1", "block/marshmallow/1",
                                              "block/chocospread/1"};
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            Vec3 at{left + static_cast<float>(col), top - static_cast<float>(row), 0};
            std::string name = fmt::format("Square {} {}", col, row);
            auto& square = sprite(&field, name, fmt::format("square/{}", (col + row) % 2), at, 1, 0);
            const bool under = col < 2;  // jelly lies under the piece; the others cover it
            if (row == rows - 1)
                sprite(&square.gameObject(), "Block", blockers[static_cast<std::size_t>(col)], {}, 1, under ? 1 : 3);
            std::string piece = row == 0 ? specials[static_cast<std::size_t>(col)] : fmt::format("item/{}", Random::range(0, 6));
            if (row == rows - 1 && col >= 2 && col != 4) continue;  // only jelly and wire hold a piece
            sprite(&square.gameObject(), "Item", piece, {}, 0.9f, 2);
        }
}

void buildGame(Scene&) {
    Camera& camera = mainCamera(8);
    GameObject& map = GameObject::create("LevelsMap");
    map.setActive(false);
    GameObject& level = GameObject::create("Level");
    buildStillBoard(level);
    (void)camera;

    GameObject& canvas = GameObject::create("Canvas");
    GameObject& topBar = ui::element(&canvas, "TopBar", {360, 1190}, {700, 150});
    ui::image(topBar, "ui/panel", {0.24f, 0.17f, 0.42f, 0.95f});
    GameObject& moves = ui::element(&topBar, "Moves", {150, 1190}, {240, 60}, 1);
    ui::text(moves, "Moves 20", 40);
    GameObject& score = ui::element(&topBar, "Score", {520, 1190}, {300, 60}, 1);
    ui::text(score, "Score 0", 40);
    ui::labelledButton(&canvas, "Back", "Back", {360, 110}, {260, 100}, kBackBlue,
                       [] { World::current().loadScene("main"); });
}

}  // namespace

void registerScenes(World& world) {
    world.registerScene("splash", buildSplash);
    world.registerScene("main", buildMain);
    world.registerScene("game", buildGame);
    world.registerScene("gameStatic", buildGame);
}

}  // namespace orv
