// The guided steps of a level that teaches something: each is one swap on the level's first board,
// drawn by a hand on its first play, on pieces the designer placed so that the swap makes a match,
// with a line saying what the move does. Read from the level file's "tutorialSteps"; the level
// validator checks that every step is a swap the game takes, and the tutorial component lights
// the squares that `MatchOf` names.
#pragma once

#include <string>
#include <vector>

#include "board/field_data.h"
#include "board/vector2int.h"

namespace orv {

class ContentReader;
class LevelData;
struct LevelProblem;

struct TutorialStep {
    Vector2Int from;  // the square the hand starts on (column, row)
    Vector2Int to;    // its neighbour the piece is moved to
    std::string text;
};

class TutorialSteps {
public:
    // The longest step text its panel shows on one or two lines.
    static constexpr std::size_t textLimit = 110;

    // "tutorialSteps": [{"from": [c, r], "to": [c, r], "text": "..."}]; a malformed entry ends the
    // reading with a content error naming the field.
    [[nodiscard]] static std::vector<TutorialStep> Read(const ContentReader& level);

    // The squares of what the step's swap makes on `board` as the designer laid it out: the two
    // swapped squares and every square of the lines (three or more of a colour) and 2x2 blocks
    // through them, or just the two squares for a pair of special pieces that acts. Empty when the
    // swap is not one the game takes: not neighbours, a square without a designer piece, a piece
    // that cannot leave its square, a wall between them, or nothing made.
    [[nodiscard]] static std::vector<Vector2Int> MatchOf(const FieldData& board, const TutorialStep& step);

    // A problem for each step that is not such a swap on the level's first board, or whose text is
    // empty, broken over lines or longer than the panel takes.
    static void Check(const LevelData& level, const std::string& file, std::vector<LevelProblem>& problems);
};

}  // namespace orv
