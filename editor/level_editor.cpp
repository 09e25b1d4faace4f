/*
 * Holds a level as two JSON documents plus the index of the current board, and changes them in
 * place. Changes to squares, numbers, boards and targets run inside edit(), which copies the whole
 * state first and keeps the copy for undo only if something differs afterwards. A tap goes from
 * setBrush() to paint(), which rewrites one code in a row's text or one square's entry under
 * "cells". Checking hands the unsaved documents to the validator through a Resources object, and
 * save() uses that result to decide whether the files may be replaced.
 */
#include "editor/level_editor.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "board/level_format.h"
#include "board/level_validator.h"
#include "board/loading_manager.h"
#include "board/target_container.h"
#include "platform/resources.h"

namespace orv {
namespace fs = std::filesystem;
using Json = LevelEditor::Json;

namespace {

// Applied by resize() to both sides; a board read from a file keeps its size until it is resized.
constexpr int kMostCells = 16;
// Each step is a full copy of both documents, so the number kept has to be bounded; edit() drops
// the oldest.
constexpr std::size_t kMostUndoSteps = 500;

// Kinds that lie under the piece, so that an obstacle can be put over them ("J+W").
bool liesUnderPiece(char kind) { return kind == 'J' || kind == 'G'; }

// The layers a kind shows pictures for; painting it again goes round them.
int mostLayers(char kind) {
    // A kind with one layer stays as it is when painted again (1 % 1 + 1 = 1), so edit() then
    // records no step.
    switch (kind) {
        case 'J':
        case 'S':
        case 'B':
        case 'M': return 3;
        case 'V':
        case 'G': return 2;
        default: return 1;
    }
}

// One kind in a square's code. A single layer is written without its digit: J with 1 layer gives
// "J", with 3 gives "J3".
struct Part {
    char kind = 0;
    int layers = 1;
    [[nodiscard]] std::string text() const {
        return layers > 1 ? fmt::format("{}{}", kind, layers) : std::string(1, kind);
    }
};

// Splits a code at its plus signs, the lowest part first: "J2+W" gives J with 2 layers and W with
// 1. Empty parts are skipped. A digit counts only in a part of exactly two characters; any other
// part is reduced to its first letter with one layer.
std::vector<Part> partsOf(const std::string& code) {
    std::vector<Part> parts;
    std::size_t start = 0;
    while (start < code.size()) {
        std::size_t plus = code.find('+', start);
        const std::string part = code.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (!part.empty()) {
            Part p{part[0], 1};
            if (part.size() == 2 && part[1] >= '1' && part[1] <= '9') p.layers = part[1] - '0';
            parts.push_back(p);
        }
        // Needed to end the loop: npos + 1 wraps to 0, which would start over at the front of the
        // code.
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return parts;
}

// The square code a blocker brush of `kind` leaves on a square of code `code`.
std::string paintedBlocker(const std::string& code, char kind) {
    // Plain squares and holes have no parts to keep, so the blocker simply takes their place.
    std::vector<Part> parts = code == "." || code == "_" ? std::vector<Part>{} : partsOf(code);
    // One layer more, and back to one after the last: with three layers 1 gives 2, 2 gives 3, and
    // 3 gives 3 % 3 + 1 = 1.
    const auto more = [kind](Part p) {
        p.layers = p.layers % mostLayers(kind) + 1;
        return p;
    };
    // The upper part is tried first, so that "J2+B" painted with B becomes "J2+B2" and the J below
    // keeps its layers.
    if (parts.size() == 2 && parts[1].kind == kind) return parts[0].text() + "+" + more(parts[1]).text();
    if (parts.size() == 1 && parts[0].kind == kind) return more(parts[0]).text();
    // The lower part stays and whatever lay on it is replaced: "J2" painted with W gives "J2+W",
    // and "J+W" painted with B gives "J+B".
    if (!parts.empty() && liesUnderPiece(parts[0].kind) && !liesUnderPiece(kind))
        return parts[0].text() + "+" + std::string(1, kind);
    // Everything else starts afresh with one layer. That includes a kind that lies under pieces
    // painted over a stack: "J+W" painted with J gives "J".
    return std::string(1, kind);
}

std::string joinRow(const std::vector<std::string>& tokens) {
    std::string row;
    for (const std::string& t : tokens) {
        if (!row.empty()) row += ' ';
        row += t;
    }
    return row;
}

// Turns both failures, a file that does not open and text that does not parse, into a ContentError
// naming the file, so that callers of Open() have one type to catch.
Json readFile(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(fmt::format("{}: cannot be read", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::exception& e) {
        throw ContentError(fmt::format("{}: not valid JSON: {}", file.string(), e.what()));
    }
}

// Written beside the file and moved over it, so that a failed write leaves the old file whole.
void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Copied, not moved, so the file stays in place until the rename below. The backup is
    // overwritten each time and holds just the version before this save.
    if (fs::exists(file)) fs::copy_file(file, fs::path(file.string() + ".bak"), fs::copy_options::overwrite_existing);
    const fs::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes the buffered text out now, so that a full disk shows in the stream's state before
        // the check below.
        out.flush();
        // Thrown as a filesystem_error because save() catches that type and builds its message
        // from path1() and code().
        if (!out) throw fs::filesystem_error("cannot be written", part, std::make_error_code(std::errc::io_error));
    }
    // The block above has closed the stream by now; the rename must come after that, and after the
    // check, or an incomplete file could take the old one's place.
    fs::rename(part, file);
}

// The target types whose "count" the editor writes and changes. addTarget() gives other types
// none, and changeTargetAmount() leaves them alone.
bool needsCount(const std::string& type) { return type == "Items" || type == "Ingredients" || type == "Stars"; }

}  // namespace

fs::path LevelFiles::levelFile() const { return folder / (LoadingManager::LevelResourcePath(level) + ".json"); }
fs::path LevelFiles::targetsFile() const { return folder / (TargetLevel::resourcePathFor(level) + ".json"); }

// Filling doc_ here bypasses edit(), so a new level starts with nothing to undo and counts as
// unchanged.
LevelEditor::LevelEditor(int level) : level_(level) {
    Json rows = Json::array();
    for (int r = 0; r < 8; ++r) rows.push_back(". . . . . . . .");
    doc_.level = {{"limitType", "MOVES"},
                  {"limit", 25},
                  {"colorLimit", 5},
                  {"stars", {1000, 2000, 3000}},
                  {"fields", Json::array({Json{{"rows", rows}}})}};
    doc_.targets = {{"targets", Json::array({Json{{"type", "Stars"}, {"count", 1}}})}};
}

// Repairs the documents just enough for the other methods to index them unchecked: "fields"
// becomes an array with at least one board, and "targets" an array. These repairs are not undo
// steps and do not set changed_.
LevelEditor::LevelEditor(int level, Json levelFile, Json targets) : level_(level) {
    doc_.level = std::move(levelFile);
    doc_.targets = std::move(targets);
    if (!doc_.level.is_object()) doc_.level = Json::object();
    if (!doc_.level.contains("fields") || !doc_.level["fields"].is_array() || doc_.level["fields"].empty())
        doc_.level["fields"] = Json::array({Json{{"rows", Json::array({". . . . . . . ."})}}});
    // Open() passes a null document when it finds no target file; it becomes an object with an
    // empty list here.
    if (!doc_.targets.is_object()) doc_.targets = Json::object();
    if (!doc_.targets.contains("targets") || !doc_.targets["targets"].is_array())
        doc_.targets["targets"] = Json::array();
}

// Looks for the level and its targets separately, so a level from `folder` can be paired with
// targets from `resources`. Without a level file the result is a new level, and targets are not
// looked for.
LevelEditor LevelEditor::Open(Resources& resources, const fs::path& folder, int level) {
    const LevelFiles own{folder, level};
    const std::string levelPath = LoadingManager::LevelResourcePath(level);
    const std::string targetsPath = TargetLevel::resourcePathFor(level);
    std::error_code ec;
    Json levelFile, targets;
    // An empty folder would make these paths relative to the working directory, hence the first
    // test. With the error code, a file that cannot be examined counts as absent instead of
    // throwing.
    if (!folder.empty() && fs::is_regular_file(own.levelFile(), ec)) levelFile = readFile(own.levelFile());
    else if (resources.exists(levelPath) && fs::is_regular_file(resources.fileFor(levelPath), ec))
        levelFile = readFile(resources.fileFor(levelPath));
    else return LevelEditor(level);
    if (!folder.empty() && fs::is_regular_file(own.targetsFile(), ec)) targets = readFile(own.targetsFile());
    else if (resources.exists(targetsPath) && fs::is_regular_file(resources.fileFor(targetsPath), ec))
        targets = readFile(resources.fileFor(targetsPath));
    return LevelEditor(level, std::move(levelFile), std::move(targets));
}

// Goes through text because the ordered and the plain JSON are different types; the plain one
// sorts its keys, so it serves for reading and not for saving.
nlohmann::json LevelEditor::levelJson() const { return nlohmann::json::parse(doc_.level.dump()); }
nlohmann::json LevelEditor::targetsJson() const { return nlohmann::json::parse(doc_.targets.dump()); }

std::string LevelEditor::Text(const Json& document) { return document.dump(2) + "\n"; }

// Only the end result is compared, so a change may return early, or add an entry and remove it
// again, without leaving a step. The board index is part of the comparison.
template <class Change>
void LevelEditor::edit(Change change) {
    Document before = doc_;
    change();
    if (doc_ == before) return;
    undo_.push_back(std::move(before));
    if (undo_.size() > kMostUndoSteps) undo_.erase(undo_.begin());
    // The undone states followed from a document that has now taken another course.
    redo_.clear();
    changed_ = true;
}

// Moves one state across: after A, B, C the undo list holds A and B; undoing makes B current and
// puts C on the redo list. changed_ is set even if this leads back to the saved state, since
// nothing here compares with the file.
void LevelEditor::undo() {
    if (undo_.empty()) return;
    redo_.push_back(std::move(doc_));
    doc_ = std::move(undo_.back());
    undo_.pop_back();
    changed_ = true;
}

// Does not use edit(), which would clear the rest of redo_. No cap is needed: each redo gives back
// a step that undo() took from the list.
void LevelEditor::redo() {
    if (redo_.empty()) return;
    undo_.push_back(std::move(doc_));
    doc_ = std::move(redo_.back());
    redo_.pop_back();
    changed_ = true;
}

// ---- boards ----

int LevelEditor::boardCount() const { return static_cast<int>(doc_.level["fields"].size()); }

// Relies on "fields" never being empty and on the index being kept in range by selectBoard(),
// addBoard() and removeBoard(). The reference must not be kept across inserting or erasing a
// board.
Json& LevelEditor::field() { return doc_.level["fields"][static_cast<std::size_t>(doc_.board)]; }
const Json& LevelEditor::field() const { return doc_.level["fields"][static_cast<std::size_t>(doc_.board)]; }

// Not an undo step and not a change to save. The index is still part of each snapshot, so undoing
// returns to the board on which the change was made.
void LevelEditor::selectBoard(int index) { doc_.board = std::clamp(index, 0, boardCount() - 1); }

void LevelEditor::addBoard() {
    edit([&] {
        Json grid = Json::array();
        // At least one square each way, so that a current board without readable rows still yields
        // a usable new one.
        const std::vector<std::string> plain(static_cast<std::size_t>(std::max(cols(), 1)), ".");
        for (int r = 0; r < std::max(rows(), 1); ++r) grid.push_back(joinRow(plain));
        Json& fields = doc_.level["fields"];
        // With board 1 of 0 to 2 current, the new one becomes board 2, the old board 2 becomes 3,
        // and the new one is selected.
        fields.insert(fields.begin() + doc_.board + 1, Json{{"rows", grid}});
        ++doc_.board;
    });
}

void LevelEditor::removeBoard() {
    if (boardCount() < 2) return;
    edit([&] {
        Json& fields = doc_.level["fields"];
        fields.erase(fields.begin() + doc_.board);
        // The index now names the board that followed. Only when the last was removed does it step
        // back: of three boards, removing index 2 gives min(2, 1) = 1.
        doc_.board = std::min(doc_.board, boardCount() - 1);
    });
}

// A row that is missing or is not a string gives no codes, which callers treat as a row without
// squares.
std::vector<std::string> LevelEditor::tokens(const Json& rows, int row) {
    if (!rows.is_array() || row < 0 || row >= static_cast<int>(rows.size()) ||
        !rows[static_cast<std::size_t>(row)].is_string())
        return {};
    return LevelFormat::SplitRow(rows[static_cast<std::size_t>(row)].get<std::string>());
}

// Ignores a column past the row's end and never lengthens a row. When the code is already there,
// the row's text stays exactly as it was read.
void LevelEditor::setToken(Json& rows, int row, int col, const std::string& code) {
    std::vector<std::string> t = tokens(rows, row);
    if (col < 0 || col >= static_cast<int>(t.size())) return;
    if (t[static_cast<std::size_t>(col)] == code) return;
    t[static_cast<std::size_t>(col)] = code;
    rows[static_cast<std::size_t>(row)] = joinRow(t);
}

int LevelEditor::rows() const {
    const Json& f = field();
    return f.contains("rows") && f["rows"].is_array() ? static_cast<int>(f["rows"].size()) : 0;
}

// The first row sets the width for the whole board; cellCode() answers "." past the end of a
// shorter row.
int LevelEditor::cols() const {
    const Json& f = field();
    return f.contains("rows") ? static_cast<int>(tokens(f["rows"], 0).size()) : 0;
}

// Takes the new size, not a difference. The top left square stays put, and squares are cut or
// added at the right and the bottom.
void LevelEditor::resize(int newCols, int newRows) {
    newCols = std::clamp(newCols, 1, kMostCells);
    newRows = std::clamp(newRows, 1, kMostCells);
    edit([&] {
        Json& f = field();
        for (const char* grid : {"rows", "pieces"}) {
            if (!f.contains(grid)) continue;
            Json& g = f[grid];
            Json resized = Json::array();
            for (int r = 0; r < newRows; ++r) {
                // A row below the old grid has no codes and is filled entirely with "."; going
                // from 3 rows to 5 makes rows 3 and 4 plain.
                std::vector<std::string> t = tokens(g, r);
                t.resize(static_cast<std::size_t>(newCols), ".");
                resized.push_back(joinRow(t));
            }
            g = std::move(resized);
        }
        if (f.contains("cells") && f["cells"].is_array()) {
            Json& cells = f["cells"];
            // Runs backwards so that erasing does not shift entries still to be visited. Entries
            // whose "at" is not a pair of integers are kept.
            for (std::size_t i = cells.size(); i-- > 0;) {
                const Json& at = cells[i]["at"];
                if (at.is_array() && at.size() == 2 && at[0].is_number_integer() && at[1].is_number_integer() &&
                    (at[0].get<int>() >= newCols || at[1].get<int>() >= newRows))
                    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        dropEmptyDetails();
    });
}

// ---- squares ----

std::string LevelEditor::cellCode(int col, int row) const {
    const Json& f = field();
    if (!f.contains("rows")) return ".";
    std::vector<std::string> t = tokens(f["rows"], row);
    return col >= 0 && col < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(col)] : ".";
}

std::string LevelEditor::pieceCode(int col, int row) const {
    const Json& f = field();
    if (!f.contains("pieces")) return ".";
    std::vector<std::string> t = tokens(f["pieces"], row);
    return col >= 0 && col < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(col)] : ".";
}

// Points into the current document, so it is good only until the next change, undo or redo.
const Json* LevelEditor::cellDetails(int col, int row) const {
    const Json& f = field();
    if (!f.contains("cells") || !f["cells"].is_array()) return nullptr;
    for (const Json& c : f["cells"])
        if (c.contains("at") && c["at"] == Json::array({col, row})) return &c;
    return nullptr;
}

// Finds the square's entry or adds one holding only "at". Callers run inside edit() and finish
// with dropEmptyDetails(), which removes the entry again if nothing was put in it.
Json& LevelEditor::detailsFor(int col, int row) {
    Json& f = field();
    if (!f.contains("cells") || !f["cells"].is_array()) f["cells"] = Json::array();
    for (Json& c : f["cells"])
        if (c.contains("at") && c["at"] == Json::array({col, row})) return c;
    f["cells"].push_back(Json{{"at", {col, row}}});
    return f["cells"].back();
}

// An entry holding only "at" says nothing about its square. Removing it, and then an empty
// "cells", keeps switched-off details from leaving traces in the saved file.
void LevelEditor::dropEmptyDetails() {
    Json& f = field();
    if (!f.contains("cells") || !f["cells"].is_array()) return;
    Json& cells = f["cells"];
    for (std::size_t i = cells.size(); i-- > 0;)
        if (cells[i].is_object() && cells[i].size() == 1 && cells[i].contains("at"))
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
    if (cells.empty()) f.erase("cells");
}

void LevelEditor::setBrush(Brush brush) {
    brush_ = std::move(brush);
    // A link begun with the previous brush is forgotten, or the next teleport tap would complete
    // it.
    teleportFrom_ = {-1, -1};
    // After brush "3", the brush "V" places "V3".
    if (brush_.kind == BrushKind::Piece && brush_.code.size() == 1 &&
        std::isdigit(static_cast<unsigned char>(brush_.code[0])))
        pieceColour_ = brush_.code[0] - '0';
}

void LevelEditor::paint(int col, int row) {
    if (col < 0 || row < 0 || col >= cols() || row >= rows()) return;
    const std::string& code = brush_.code;
    if (brush_.kind == BrushKind::Teleport) {
        const Json* d = cellDetails(col, row);
        // The first tap only remembers the square and leaves the document alone, so it makes no
        // undo step. A square that already has a link goes on to edit(), where the link is
        // removed.
        if (teleportFrom_.first < 0 && !(d && d->contains("teleport"))) {
            teleportFrom_ = {col, row};
            return;
        }
    }
    edit([&] {
        Json& f = field();
        switch (brush_.kind) {
            case BrushKind::Square: {
                const std::string now = cellCode(col, row);
                // Plain and hole replace the whole code, including anything lying under a piece;
                // blocker brushes build on what is there, and only their first letter counts.
                std::string painted = code == "." || code == "_" || code.empty() ? code : paintedBlocker(now, code[0]);
                if (painted.empty()) return;
                setToken(f["rows"], row, col, painted);
                break;
            }
            case BrushKind::Piece: {
                std::string piece = code;
                if (piece == "V" || piece == "H" || piece == "P" || piece == "L" || piece == "T")
                    piece += std::to_string(pieceColour_);
                // The grid of pieces is made when the first piece is placed, with the size of the
                // board. Clearing a square on a board without one must not create it.
                if (!f.contains("pieces")) {
                    if (piece == ".") return;
                    const std::vector<std::string> none(static_cast<std::size_t>(cols()), ".");
                    Json grid = Json::array();
                    for (int r = 0; r < rows(); ++r) grid.push_back(joinRow(none));
                    f["pieces"] = grid;
                }
                setToken(f["pieces"], row, col, piece);
                // Once the last piece is gone the grid goes too, as on a board that never had
                // pieces.
                bool any = false;
                for (int r = 0; r < rows(); ++r)
                    for (const std::string& t : tokens(f["pieces"], r)) any = any || t != ".";
                if (!any) f.erase("pieces");
                break;
            }
            case BrushKind::Spawner: {
                Json& d = detailsFor(col, row);
                // The same kind switches the spawner off. Another kind replaces the whole entry,
                // so the chance starts at 0.05 again.
                if (d.contains("spawner") && d["spawner"].is_object() && d["spawner"].value("kind", "") == code)
                    d.erase("spawner");
                else d["spawner"] = Json{{"kind", code}, {"chance", 0.05}};
                break;
            }
            case BrushKind::Separator: {
                Json& d = detailsFor(col, row);
                // Works on a copy of the list, so the other walls stay: with top and left set,
                // tapping top leaves left.
                Json sides = d.contains("separators") && d["separators"].is_array() ? d["separators"] : Json::array();
                auto it = std::find(sides.begin(), sides.end(), Json(code));
                if (it != sides.end()) sides.erase(it);
                else sides.push_back(code);
                if (sides.empty()) d.erase("separators");
                else d["separators"] = sides;
                break;
            }
            case BrushKind::Enter: {
                Json& d = detailsFor(col, row);
                // Three states in turn: absent, true, false, then absent again.
                if (!d.contains("enter")) d["enter"] = true;
                else if (d["enter"] == true) d["enter"] = false;
                else d.erase("enter");
                break;
            }
            case BrushKind::Fall: {
                static const char* const kTurns[] = {"up", "left", "right", "down"};
                Json& d = detailsFor(col, row);
                const std::string now = d.contains("fall") && d["fall"].is_string() ? d["fall"].get<std::string>() : "";
                // Finds the current direction's place in the list: "left" is at 1, so "right" at 2
                // comes next. "down", or a word not in the list, has no successor and the key is
                // removed.
                std::size_t next = 0;
                while (next < std::size(kTurns) && !now.empty() && now != kTurns[next]) ++next;
                if (now.empty()) d["fall"] = kTurns[0];
                else if (next + 1 < std::size(kTurns)) d["fall"] = kTurns[next + 1];
                else d.erase("fall");
                break;
            }
            case BrushKind::Teleport: {
                const auto [fromCol, fromRow] = teleportFrom_;
                // Cleared before the outcome is known, so every second tap ends the link; on the
                // starting square itself it just cancels.
                teleportFrom_ = {-1, -1};
                if (fromCol < 0) {
                    detailsFor(col, row).erase("teleport");  // a tap on a link's start takes it away
                } else if (fromCol != col || fromRow != row) {
                    // The link is stored on the square pieces leave, as the column and row where
                    // they come back.
                    detailsFor(fromCol, fromRow)["teleport"] = Json::array({col, row});
                }
                break;
            }
        }
        dropEmptyDetails();
    });
}

// ---- numbers ----

int LevelEditor::colours() const { return doc_.level.value("colorLimit", 5); }

// At either end the clamp gives the same number again, so pressing on adds no undo steps.
void LevelEditor::changeColours(int by) {
    edit([&] { doc_.level["colorLimit"] = std::clamp(colours() + by, 3, 8); });
}

bool LevelEditor::timed() const { return doc_.level.value("limitType", std::string("MOVES")) == "TIME"; }

// Any limit type other than "TIME" counts as moves. The limit's number is kept when the type
// switches.
void LevelEditor::toggleLimitType() {
    edit([&] { doc_.level["limitType"] = timed() ? "MOVES" : "TIME"; });
}

int LevelEditor::limit() const { return doc_.level.value("limit", 25); }

void LevelEditor::changeLimit(int by) {
    edit([&] { doc_.level["limit"] = std::max(1, limit() + by); });
}

// Only a literal true counts; a missing key or another value reads as off.
bool LevelEditor::marmalade() const {
    return doc_.level.contains("enableMarmalade") && doc_.level["enableMarmalade"] == true;
}

void LevelEditor::toggleMarmalade() {
    edit([&] { doc_.level["enableMarmalade"] = !marmalade(); });
}

// The defaults stand in for a star that is missing or not an integer, each on its own.
int LevelEditor::star(int index) const {
    static constexpr int kDefaults[3] = {100, 300, 500};
    const Json& stars = doc_.level.contains("stars") ? doc_.level["stars"] : Json();
    const std::size_t i = static_cast<std::size_t>(std::clamp(index, 0, 2));
    if (stars.is_array() && i < stars.size() && stars[i].is_number_integer()) return stars[i].get<int>();
    return kDefaults[i];
}

void LevelEditor::changeStar(int index, int by) {
    if (index < 0 || index > 2) return;
    edit([&] {
        // All three are written, filling gaps with the defaults: from [200], adding 100 to star 2
        // gives [200, 300, 600].
        Json stars = Json::array({star(0), star(1), star(2)});
        stars[static_cast<std::size_t>(index)] = std::max(1, star(index) + by);
        doc_.level["stars"] = stars;
    });
}

// ---- targets ----

int LevelEditor::targetCount() const { return static_cast<int>(doc_.targets["targets"].size()); }

std::string LevelEditor::targetType(int index) const {
    if (index < 0 || index >= targetCount()) return {};
    const Json& t = doc_.targets["targets"][static_cast<std::size_t>(index)];
    if (t.contains("type") && t["type"].is_string()) return t["type"].get<std::string>();
    // A type that is not a string is shown as its JSON text, so that the entry can still be seen
    // and removed.
    return t.contains("type") ? t["type"].dump() : std::string();
}

int LevelEditor::targetAmount(int index) const {
    if (index < 0 || index >= targetCount()) return 0;
    return doc_.targets["targets"][static_cast<std::size_t>(index)].value("count", 0);
}

void LevelEditor::addTarget(const std::string& type) {
    edit([&] {
        Json t{{"type", type}};
        // The sprite follows the chosen piece colour: with colour 2 the new target asks for 20 of
        // "item/2".
        if (type == "Items") {
            t["count"] = 20;
            t["sprites"] = Json::array({fmt::format("item/{}", pieceColour_)});
        } else if (needsCount(type)) {
            t["count"] = 1;
        }
        doc_.targets["targets"].push_back(t);
    });
}

void LevelEditor::changeTargetAmount(int index, int by) {
    if (index < 0 || index >= targetCount()) return;
    edit([&] {
        Json& t = doc_.targets["targets"][static_cast<std::size_t>(index)];
        const std::string type = targetType(index);
        if (!needsCount(type)) return;
        int most = 9999;
        // A "Stars" target stops at 3 unless its "ShowTheScore" is true, when the higher ceiling
        // applies.
        if (type == "Stars" && !t.value("ShowTheScore", false)) most = 3;
        t["count"] = std::clamp(t.value("count", 0) + by, 1, most);
    });
}

void LevelEditor::removeTarget(int index) {
    if (index < 0 || index >= targetCount()) return;
    edit([&] {
        // Unlike boards, the last target may go; the empty list stays, as targetCount() reads it
        // directly.
        Json& list = doc_.targets["targets"];
        list.erase(list.begin() + index);
    });
}

// ---- checking and saving ----

std::vector<std::string> LevelEditor::problems(const fs::path& assetsRoot) const {
    // The documents are put in under the level's own resource paths, so the validator reads the
    // unsaved state and no file is written.
    Resources resources(assetsRoot);
    resources.put(LoadingManager::LevelResourcePath(level_), levelJson());
    resources.put(TargetLevel::resourcePathFor(level_), targetsJson());
    LevelValidator::Report report;
    LevelValidator::CheckLevel(resources, level_, report);
    std::vector<std::string> out;
    for (const LevelProblem& p : report.problems) out.push_back(p.text());
    return out;
}

// Changes nothing in the editor, not even changed_; the caller has to call markSaved() after a
// success.
SaveOutcome LevelEditor::save(const LevelFiles& into, const fs::path& assetsRoot) const {
    SaveOutcome outcome;
    outcome.problems = problems(assetsRoot);
    if (!outcome.problems.empty()) {
        // The level the game plays now, from the folder saved into, else the shipped one.
        Resources current(assetsRoot);
        current.setOverlay(into.folder);
        LevelValidator::Report before;
        const bool hadOne = current.exists(LoadingManager::LevelResourcePath(into.level));
        if (hadOne) LevelValidator::CheckLevel(current, into.level, before);
        // Refuses only when a level without problems would be lost. If the present one is missing
        // or has problems itself, the draft goes on to be written.
        if (hadOne && before.problems.empty()) {
            outcome.message =
                fmt::format("Not saved: {} ({} problem{}); the saved level is kept", outcome.problems.front(),
                            outcome.problems.size(), outcome.problems.size() == 1 ? "" : "s");
            return outcome;
        }
    }
    try {
        // Targets go first: if they cannot be written, the level file has not been touched.
        writeFile(into.targetsFile(), Text(doc_.targets));
        writeFile(into.levelFile(), Text(doc_.level));
    } catch (const fs::filesystem_error& e) {
        outcome.message = fmt::format("Not saved: {}: {}", e.path1().string(), e.code().message());
        return outcome;
    }
    outcome.saved = true;
    outcome.message = outcome.problems.empty()
                          ? fmt::format("Saved {}", into.levelFile().string())
                          : fmt::format("Saved as a draft with {} problem{}: {}", outcome.problems.size(),
                                        outcome.problems.size() == 1 ? "" : "s", outcome.problems.front());
    return outcome;
}

}  // namespace orv
