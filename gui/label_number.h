// Prices and counts are read back from the labels of the buttons that show them.
#pragma once

#include <string>

namespace orv {

class GameObject;

// The integer the UI text on `label` shows once `drop` (e.g. "x") is removed; false, and an
// error in the log, when it is not a number.
[[nodiscard]] bool labelNumber(const GameObject* label, const std::string& drop, int& out);

}  // namespace orv
