// The pictures and sounds under the assets folder against what the game draws and plays: every
// sprite the code's table and the content name is in the atlas, every sheet the atlas lists is a
// PNG of its size, and every clip the sound and music banks name has its WAV file. Each gap is one
// problem naming the file and the name.
#pragma once

#include <filesystem>
#include <vector>

#include "board/level_format.h"

namespace orv {

void CheckPicturesAndSounds(const std::filesystem::path& assetsRoot, std::vector<LevelProblem>& problems);

}  // namespace orv
