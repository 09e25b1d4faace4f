// The description of one cell of a sub-level board: its blocker layers, obstacle, falling
// direction, entry flag, teleport link, separators, spawners and the piece the designer placed
// on it. Read from the level files by LevelFormat and turned into a Square by FieldBoard.
//
// Directions are world vectors: (0, -1) is down on the screen, which on the grid is row + 1;
// (0, 1) is up (row - 1), (-1, 0) left (col - 1), (1, 0) right (col + 1).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/items_types.h"
#include "board/square_types.h"
#include "board/vector2int.h"
#include "platform/math.h"

namespace orv {

// What a special spawner on an entry square may produce.
enum class Spawners : std::int32_t {
    None = 0,
    SpiralBlock = 1,
    TimeBomb = 2,
    Ingredient = 3,
    HORIZONTAL_STRIPED = 4,
    VERTICAL_STRIPED = 5,
    MARMALADE = 6,
    MULTICOLOR = 7,
};
inline constexpr int kSpawnersCount = 8;
[[nodiscard]] const char* spawnersName(Spawners s);
[[nodiscard]] bool spawnersFromName(const std::string& name, Spawners& out);
// The piece kind a spawner kind produces (None gives a plain piece).
[[nodiscard]] ItemsTypes itemsTypeForSpawner(Spawners s);

enum class RotationType : std::int32_t { Top = 0, Bottom = 1, Left = 2, right = 3 };

// An ingredient spawner slot: which of the two ingredient kinds it makes, and how often.
struct IngredientSpawner {
    bool Ingredient_01 = false;
    bool Ingredient_02 = false;
    float chance_01 = 0;
    float chance_02 = 0;
};

struct SpawnerDescription {
    std::string SpawnId;
    Vector2Int position;
    Vec2 direction{0, -1};
    float SpawnPersentage = 0;
    float SpawnPersentage_2 = 0;
    IngredientSpawner IngredentSpawner_01;
    IngredientSpawner IngredentSpawner_02;
    Spawners SpawnersType = Spawners::None;
    Spawners SpawnersType_2 = Spawners::None;
    RotationType rotationType = RotationType::Top;
};

// One blocker layer of a cell.
struct SquareBlockLayer {
    SquareTypes squareType = SquareTypes::EmptySquare;
    bool anotherSquare = false;  // the layer belongs to a big block anchored on another cell
    Vector2Int originalPos;
    bool rotate = false;
    Vector2Int size{1, 1};
};

// The piece a designer placed on a cell. Present when it has a picture or a kind other than NONE.
struct SquareBlockItem {
    int Color = 0;
    ItemsTypes ItemType = ItemsTypes::NONE;
    std::string Texture;  // the picture's sprite id; empty when no piece is placed
    bool EnableMarmaladeTargets = false;
    std::vector<Vector2Int> TargetMarmaladePositions;
    int order = 0;

    [[nodiscard]] bool placed() const { return !Texture.empty() || ItemType != ItemsTypes::NONE; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct SquareBlocks {
    std::vector<SquareBlockLayer> blocks;  // layers under the piece, bottom first
    std::vector<SpawnerDescription> spawners;
    SquareTypes block = SquareTypes::EmptySquare;
    int blockLayer = 1;
    SquareTypes obstacle = SquareTypes::NONE;  // placed on top of the block layers
    int obstacleLayer = 0;
    Vector2Int position;
    Vec2 direction{0, -1};
    bool enterSquare = false;
    bool isEnterTeleport = false;
    Vector2Int teleportCoordinatesLinked = Vector2Int::none();      // on an origin: the destination
    Vector2Int teleportCoordinatesLinkedBack = Vector2Int::none();  // on a destination: the origin
    Rect guiRect;
    SquareBlockItem item;
    // Separators on the sides of the cell, in RotationType order: top, bottom, left, right.
    std::array<bool, 4> separatorIndexes{};

    // The cell is a hole: its last layer or its block kind is NONE.
    [[nodiscard]] bool isHole() const {
        return block == SquareTypes::NONE || (!blocks.empty() && blocks.back().squareType == SquareTypes::NONE);
    }
    // The cell carries a real blocker (something beyond a plain cell).
    [[nodiscard]] bool hasRealBlock() const {
        if (!blocks.empty() && blocks.back().squareType != SquareTypes::NONE &&
            blocks.back().squareType != SquareTypes::EmptySquare)
            return true;
        return static_cast<int>(block) > static_cast<int>(SquareTypes::EmptySquare) || obstacle != SquareTypes::NONE;
    }
};

}  // namespace orv
