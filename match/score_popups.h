// The score shown where points were made, and the combo word shown after a long chain of matches.
// Both are presentation: the score itself grows whether or not a popup is shown.
#pragma once

#include "platform/math.h"

namespace orv {

class ScorePopups {
public:
    static constexpr float kPopupSeconds = 0.3f;
    // A copy of the controller's popupScore at `pos` showing `value`, coloured by the piece colour
    // when the colour arrays have one; gone after 0.3 s. Nothing unless showPopupScores is set.
    static void ShowPopupScore(int value, Vec3 pos, int color);
    // When the chain of the move reached three or more while playing: one of the controller's
    // combo words, drawn uniformly, combo := 0 and OnCombo is raised. Says whether it did.
    static bool ShowComboWord();
};

}  // namespace orv
