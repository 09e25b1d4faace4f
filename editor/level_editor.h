// The level being edited: the level file and its target list as JSON documents, kept in the order
// and the words they were written in, so that whatever the editor does not touch (a tutorial's
// steps, a detail it has no tool for) is saved as it was read. Every change is one step that undo
// takes back and redo makes again. The editor scene (editor_scene.h) shows it and turns taps into
// these calls; the tests call them directly too.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orv {

class Resources;

// What a tap on a square does.
enum class BrushKind {
    Square,     // the square's code: "." plain, "_" hole, a blocker letter (again: one more layer)
    Piece,      // a designer piece: "0".."7", "V", "H", "P", "L", "T" (in the chosen colour), "M", "Z", "I0", "I1"; "."
                // none
    Spawner,    // a spawner of the kind named in `code` on the square (again: none)
    Separator,  // a wall on the side named in `code`: top, bottom, left, right (again: none)
    Enter,      // new pieces enter here, or not, or as the board's edge says
    Fall,       // the square's falling direction: up, left, right, down, then the board's again
    Teleport,   // a first tap picks where pieces leave, a second where they come back (on one with a link: none)
};

struct Brush {
    BrushKind kind = BrushKind::Square;
    std::string code = ".";
};

// Where the editor reads and writes levels: a folder laid out as the game's assets
// (Levels/Level_<n>.json, Levels/Targets/TargetLevel<n>.json).
struct LevelFiles {
    std::filesystem::path folder;
    int level = 1;
    [[nodiscard]] std::filesystem::path levelFile() const;
    [[nodiscard]] std::filesystem::path targetsFile() const;
};

struct SaveOutcome {
    bool saved = false;
    std::string message;                // one line for the editor's status line
    std::vector<std::string> problems;  // the validator's lines
};

class LevelEditor {
public:
    using Json = nlohmann::ordered_json;

    // A new level: one 8 × 8 board of plain squares, 25 moves, 5 colours, a score target.
    explicit LevelEditor(int level);
    LevelEditor(int level, Json levelFile, Json targets);

    // Level `level` as the game reads it (`resources`: its overlay, then the shipped file); from
    // `folder` first when that holds it; a new level when neither does. Throws ContentError on a
    // file that is not JSON.
    [[nodiscard]] static LevelEditor Open(Resources& resources, const std::filesystem::path& folder, int level);

    [[nodiscard]] int level() const { return level_; }
    [[nodiscard]] const Json& levelFile() const { return doc_.level; }
    [[nodiscard]] const Json& targets() const { return doc_.targets; }
    // The same documents as the game's reader takes them.
    [[nodiscard]] nlohmann::json levelJson() const;
    [[nodiscard]] nlohmann::json targetsJson() const;

    // ---- boards ----
    [[nodiscard]] int boardCount() const;
    [[nodiscard]] int board() const { return doc_.board; }
    void selectBoard(int index);
    void addBoard();     // a board of plain squares the size of the current one, after it
    void removeBoard();  // the current one, unless it is the only one
    [[nodiscard]] int cols() const;
    [[nodiscard]] int rows() const;
    // One column (at the right) or row (at the bottom) more or less, from 1 to 16.
    void resize(int cols, int rows);

    // ---- squares ----
    [[nodiscard]] std::string cellCode(int col, int row) const;
    [[nodiscard]] std::string pieceCode(int col, int row) const;  // "." when none is placed
    // The details of one square ({"at": [c, r], ...}), or null.
    [[nodiscard]] const Json* cellDetails(int col, int row) const;
    // A plain piece's brush chooses the colour of the coloured special pieces too.
    void setBrush(Brush brush);
    // The square a teleport brush's first tap picked, waiting for the second; (-1, -1) for none.
    [[nodiscard]] std::pair<int, int> teleportStart() const { return teleportFrom_; }
    [[nodiscard]] const Brush& brush() const { return brush_; }
    // The colour the coloured special pieces are placed in.
    void setPieceColour(int colour) { pieceColour_ = colour; }
    [[nodiscard]] int pieceColour() const { return pieceColour_; }
    void paint(int col, int row);

    // ---- the level's numbers ----
    [[nodiscard]] int colours() const;
    void changeColours(int by);  // 3 to 8
    [[nodiscard]] bool timed() const;
    void toggleLimitType();
    [[nodiscard]] int limit() const;
    void changeLimit(int by);  // at least 1
    // Whether the level may place marmalade pieces and spawners.
    [[nodiscard]] bool marmalade() const;
    void toggleMarmalade();
    [[nodiscard]] int star(int index) const;  // 0, 1, 2
    void changeStar(int index, int by);       // at least 1

    // ---- targets ----
    [[nodiscard]] int targetCount() const;
    [[nodiscard]] std::string targetType(int index) const;
    [[nodiscard]] int targetAmount(int index) const;  // 0 for the kinds that count the boards
    // One more target of `type` (a kind of the target list's kinds), with a count where it needs one.
    void addTarget(const std::string& type);
    void changeTargetAmount(int index, int by);
    void removeTarget(int index);

    // ---- undo ----
    [[nodiscard]] bool canUndo() const { return !undo_.empty(); }
    [[nodiscard]] bool canRedo() const { return !redo_.empty(); }
    void undo();
    void redo();

    // The validator's problems with the level as it stands, read as the game would read it from
    // `assetsRoot` (empty: none).
    [[nodiscard]] std::vector<std::string> problems(const std::filesystem::path& assetsRoot) const;

    // Writes both files into `into`, each previous file kept beside it as "<name>.bak". A level the
    // validator refuses is not written over a level the game reads without problems (`current`:
    // the game's content as it stands, with `into` as its overlay); a draft with no good level
    // under it is saved, and the message says what is wrong with it.
    [[nodiscard]] SaveOutcome save(const LevelFiles& into, const std::filesystem::path& assetsRoot) const;

    // Whether anything was changed since it was opened or last saved.
    [[nodiscard]] bool changed() const { return changed_; }
    void markSaved() { changed_ = false; }

    // The file's text: two-space indents and a line end, as the shipped files are written.
    [[nodiscard]] static std::string Text(const Json& document);

private:
    // NOLINTNEXTLINE(bugprone-exception-escape): its members' moves do not throw
    struct Document {
        Json level;
        Json targets;
        int board = 0;
        bool operator==(const Document&) const = default;
    };
    // Runs one change; a change that changes nothing leaves no undo step.
    template <class Change>
    void edit(Change change);
    Json& field();
    [[nodiscard]] const Json& field() const;
    [[nodiscard]] static std::vector<std::string> tokens(const Json& rows, int row);
    static void setToken(Json& rows, int row, int col, const std::string& code);
    Json& detailsFor(int col, int row);
    void dropEmptyDetails();

    int level_ = 1;
    Document doc_;
    Brush brush_;
    int pieceColour_ = 0;
    std::pair<int, int> teleportFrom_{-1, -1};
    std::vector<Document> undo_, redo_;
    bool changed_ = false;
};

}  // namespace orv
