/*
 * Compares what a loaded sprite atlas and the two sound banks name with the files on disk, and
 * appends one problem per gap to a list the caller owns, so earlier findings stay in it. The
 * picture checks share one atlas and come first; a content error thrown while they run becomes a
 * problem itself and ends them, but the sound check still follows. Pictures and clips are judged
 * here by their first bytes alone, so damage further into a file goes unnoticed.
 */
#include "tools/media_check.h"

#include <fstream>
#include <set>
#include <string>

#include <fmt/format.h>

#include "gui/music_base.h"
#include "gui/sound_base.h"
#include "gui/sprite_names.h"
#include "platform/resources.h"
#include "platform/sprite_atlas.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

void problem(std::vector<LevelProblem>& problems, std::string file, std::string what) {
    problems.push_back({std::move(file), -1, -1, -1, std::move(what)});
}

// A file that cannot be opened gives an empty string and a short one gives what it holds, because
// gcount() is the number of bytes really read. Callers test the size before they index the result.
std::string head(const fs::path& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string out(bytes, '\0');
    in.read(out.data(), static_cast<std::streamsize>(bytes));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
}

// PNG stores the most significant byte first, so each step moves the earlier bytes up by 8 bits:
// 00 00 02 00 gives 512. The cast keeps bytes from 0x80 up from being sign-extended over the
// higher bits. The caller sees to it that at + 3 lies inside the string.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

void checkSheets(const fs::path& root, const SpriteAtlas& atlas, std::vector<LevelProblem>& problems) {
    const fs::path dir = fs::path(SpriteAtlas::kFile).parent_path();
    for (const AtlasSheet& sheet : atlas.sheets()) {
        const std::string name = (dir / sheet.file).generic_string();
        const std::string bytes = head(root / name, 24);
        // A PNG's first chunk is its header: the width and the height at bytes 16 and 20.
        if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
            problem(problems, name, "missing, or not a PNG picture");
            continue;
        }
        const auto w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
        if (w != static_cast<std::uint32_t>(sheet.width) || h != static_cast<std::uint32_t>(sheet.height))
            problem(problems, name,
                    fmt::format("{} x {} pixels where the atlas says {} x {}", w, h, sheet.width, sheet.height));
    }
    if (atlas.scales().empty() && !atlas.sheets().empty())
        problem(problems, SpriteAtlas::kFile, "no scale has a sheet for every page");
}

void checkSprites(const fs::path& root, const SpriteAtlas& atlas, std::vector<LevelProblem>& problems) {
    for (const std::string& id : SpriteNames::ofTheCode())
        if (!atlas.find(id))
            problem(problems, SpriteAtlas::kFile, fmt::format("no sprite \"{}\", which the game draws", id));
    for (const SpriteNames::Named& named : SpriteNames::ofTheContent(root))
        if (!atlas.find(named.id))
            problem(problems, named.file, fmt::format("the sprite \"{}\" is not in {}", named.id, SpriteAtlas::kFile));
}

void checkSounds(const fs::path& root, std::vector<LevelProblem>& problems) {
    // A set, so that a clip both banks name is checked once, and the problems come out in name
    // order.
    std::set<std::string> clips;
    SoundBase bank;
    bank.useDefaultClips();
    for (const std::string& clip : bank.clipNames()) clips.insert(clip);
    MusicBase music;
    clips.insert(music.music.begin(), music.music.end());
    for (const std::string& clip : clips) {
        const std::string name = "sounds/" + clip + ".wav";
        const std::string bytes = head(root / name, 12);
        // Bytes 4 to 7 of a RIFF file hold its size, which is not compared; the form type follows
        // at byte 8.
        if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
            problem(problems, name, fmt::format("missing, or not a WAV file: the sound \"{}\" is not heard", clip));
    }
}

}  // namespace

void CheckPicturesAndSounds(const fs::path& assetsRoot, std::vector<LevelProblem>& problems) {
    try {
        const SpriteAtlas atlas = SpriteAtlas::load(assetsRoot / SpriteAtlas::kFile);
        checkSheets(assetsRoot, atlas, problems);
        checkSprites(assetsRoot, atlas, problems);
    } catch (const ContentError& e) {
        problem(problems, "", e.what());
    }
    checkSounds(assetsRoot, problems);
}

}  // namespace orv
