// One board of a level: the grid of squares built from a sub-level description (FieldData),
// holding at most one piece per square. The level controller builds one per sub-level and plays
// one at a time; the match cycle reads and changes the grid through the operations here and the
// square and piece fields. Besides the squares the board keeps a flat view of its cells
// (board_cells.h) for the searches that scan the grid.
//
// Layout: square (col, row) sits at firstSquarePosition + (col * squareWidth, -row * squareHeight)
// relative to the board's object; the squares live under its child "Squares", the pieces under
// "Items". The pivot, a child made at the centre of the squares, is the board's position.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/board_cells.h"
#include "board/field_data.h"
#include "board/items_types.h"
#include "board/square_types.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace orv {

class BoardCycle;
class FieldBoard;
class Item;
class Square;
class ILongDestroyable;
class LevelData;

// The local searches of the initial clean-up: what must be recoloured is the matches on the board
// (the board's cycle says which; these lines when it has none) and the 2x2 blocks of one colour.
struct InitialCleanupSearch {
    // Lines of three or more of one colour among combinable pieces, each line once.
    [[nodiscard]] static std::vector<std::vector<Item*>> LocalLines(FieldBoard& board);
    // 2x2 blocks of one colour among combinable pieces.
    [[nodiscard]] static std::vector<std::vector<Item*>> LocalSquares(FieldBoard& board);
};

struct FieldRect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower left corner
};

class FieldBoard : public Component {
public:
    FieldBoard();
    ~FieldBoard() override;

    using ObjectTemplate = std::function<GameObject&(GameObject* parent)>;

    ObjectTemplate squarePrefab;  // a plain "Square" object with a sprite when unset
    std::string squareSprite1 = "square/1";
    std::string squareSprite0 = "square/0";
    ObjectTemplate outline1, outline2, outline3;
    float squareWidth = 1.2f;
    float squareHeight = 1.2f;
    Vec2 firstSquarePosition{};
    // Place square (0, 0) so that the board's object is the centre of the squares.
    bool centreOnObject = true;
    std::vector<Square*> squaresArray;
    Handle<GameObject> squaresParent;
    Handle<GameObject> itemsParent;
    std::unordered_set<const Square*> countedSquares;
    FieldData fieldData;
    Handle<GameObject> pivot;
    int enterPoints = 0;
    bool IngredientsByEditor = false;
    // The level description the board belongs to (colours, limit, targets); LevelData::THIS when unset.
    LevelData* levelData = nullptr;
    // The match cycle the board plays under (destruction, falling, refills, effects); the plain
    // behaviour when unset. Not owned: the cycle outlives its boards.
    BoardCycle* cycle = nullptr;
    // Run the initial clean-up at the end of CreateField (a test may build a board as written).
    bool runInitialCleanup = true;
    bool cleanupRunning = false;
    // After chocolate has grown, every chocolate block of the board waits until then (scaled seconds).
    double chocolateCoolDownUntil = -1;

    [[nodiscard]] int maxRows() const { return fieldData.maxRows; }
    [[nodiscard]] int maxCols() const { return fieldData.maxCols; }
    [[nodiscard]] LevelData* level() const;
    [[nodiscard]] int colorLimit() const;

    // Builds the board from fieldData: squares, layers, links, falling sequences, pieces; then
    // starts the initial clean-up.
    void CreateField();

    // ---- Lookups ----
    // Outside the grid: none, or with `safe` the clamped square.
    [[nodiscard]] Square* GetSquare(int col, int row, bool safe = false) const {
        const int rows = maxRows(), cols = maxCols();
        if (rows <= 0 || cols <= 0 || squaresArray.size() < static_cast<std::size_t>(rows * cols)) return nullptr;
        if (safe) {
            col = std::clamp(col, 0, cols - 1);
            row = std::clamp(row, 0, rows - 1);
        } else if (col < 0 || row < 0 || col >= cols || row >= rows) {
            return nullptr;
        }
        return squaresArray[static_cast<std::size_t>(row * cols + col)];
    }
    // Column and row from the vector's x and y, rounded to the nearest (halves to even).
    [[nodiscard]] Square* GetSquare(Vec2 position) const;
    [[nodiscard]] std::vector<Square*> GetSquares(bool withUndestroyble = false) const;
    // Whether the square is one of this board's squares (squaresArray holds it).
    [[nodiscard]] bool Holds(const Square& square) const;
    [[nodiscard]] std::vector<Item*> GetItems(bool onlySimple = false, const std::vector<Item*>* exceptItems = nullptr,
                                              bool nonDestroying = false) const;
    [[nodiscard]] std::vector<Item*> GetRandomItems(int count) const;
    [[nodiscard]] std::vector<Item*> GetAllExtaItems() const;
    [[nodiscard]] std::vector<Item*> GetItemsByColor(int color) const;
    [[nodiscard]] std::vector<Square*> GetEmptySquares() const;
    [[nodiscard]] std::vector<ILongDestroyable*> GetDestroyingItems() const;
    [[nodiscard]] bool DestroyingItemsExist() const;
    [[nodiscard]] int CountSquaresByType(const std::string& typeName) const;
    [[nodiscard]] int CountSquaresByType(SquareTypes type) const;
    [[nodiscard]] Square* GetTopSquareInCol(int col) const;
    [[nodiscard]] std::vector<Square*> GetBottomRow() const;
    [[nodiscard]] std::vector<Square*> GetTopRow() const;
    [[nodiscard]] Vec2 GetPosition() const;
    [[nodiscard]] Vec2 GetCenter() const;
    [[nodiscard]] FieldRect GetFieldRect() const;
    // Local position (relative to the board's object) of square (col, row).
    [[nodiscard]] Vec3 SquareLocalPosition(int col, int row) const;

    // ---- Pieces ----
    void GenerateNewItems(bool falling = true);
    void RegenItems(bool falling = false);
    Item* GenSimpleItem(bool falling, Square& square);

    // ---- Falling sequences ----
    // Every falling sequence: from each entry square along nextSquare, then those no entry reaches.
    [[nodiscard]] std::vector<std::vector<Square*>> GetSquareSequence() const;
    void SetOrderInSequence();

    // ---- Initial clean-up ----
    Routine DeleteMatches();
    // One clean-up step without waiting: recolours the non-designer pieces of what the search
    // finds, twice. Returns whether anything was found in the second search.
    bool CleanupStep();

    // ---- Flat view ----
    [[nodiscard]] const BoardCells& cells() const { return cells_; }
    // Rebuilds the whole view from the squares.
    const BoardCells& SyncCells();
    // Re-reads one square's cell.
    void SyncCell(const Square& square);

    // ---- Chocolate ----
    // One spread step from `origin`: converts the first cross neighbour that can be entered, is a
    // plain cell and holds a piece `mayEat` accepts into chocolate, destroying its piece.
    // Returns the new chocolate cell, or none.
    Square* SpreadChocolateFrom(Square& origin, const std::function<bool(const Item&)>& mayEat);

protected:
    void onDestroy() override;

private:
    Square& CreateSquare(int col, int row, bool chessColor);
    void SetType(Square& square, const SquareBlocks& block);
    void LinkSquares();
    void SetSeparators(Square& square, const SquareBlocks& block);
    void FindEnterPoints();
    void CreatePivot();
    void FindBigBlocks();
    void AddBigBlockLayer(Square& square);

    BoardCells cells_;
    std::vector<int> bigBlockGroup_;  // per square: its big block, or -1
    std::vector<Handle<Square>> bigBlockLayers_;
};

}  // namespace orv
