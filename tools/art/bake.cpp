// orvanta-bake: paints the game's pictures and makes its sounds into the files under assets/ that
// the game loads: the picture sheets at 1x and 2x with their atlas (pictures/), and one WAV file per
// sound (sounds/). Run it after changing a recipe (tools/art/) and commit what it writes:
//   build/release/tools/orvanta-bake assets
// It paints every sprite the code's table and the content name, and makes every clip the sound and
// music banks name. The same recipes make the same files.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "gui/music_base.h"
#include "gui/sound_base.h"
#include "gui/sprite_names.h"
#include "platform/sprite_atlas.h"
#include "tools/art/sprite_art.h"
#include "tools/art/sprite_sizes.h"
#include "tools/art/tone_synth.h"
#include "tools/art/wav_file.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Space around each sprite on a sheet, filled with its own edge pixels, so that drawing a part of
// a sheet never smooths in a neighbour's colours.
constexpr int kGap = 2;
constexpr int kPageSize = 1024;  // 1x pixels; the 2x pages are twice as wide and high

struct Placed {
    std::string name;
    SpriteSize size;
    int page = 0, x = 0, y = 0;
};

// Rows of sprites, tallest first, from the top of a page to its bottom, then the next page.
std::vector<Placed> pack(std::vector<Placed> sprites, int& pages) {
    std::stable_sort(sprites.begin(), sprites.end(), [](const Placed& a, const Placed& b) {
        return a.size.h != b.size.h ? a.size.h > b.size.h : a.name < b.name;
    });
    int page = 0, x = 0, y = 0, rowHeight = 0;
    for (Placed& s : sprites) {
        const int w = s.size.w + 2 * kGap, h = s.size.h + 2 * kGap;
        if (x + w > kPageSize) x = 0, y += rowHeight, rowHeight = 0;
        if (y + h > kPageSize) ++page, x = 0, y = 0, rowHeight = 0;
        s.page = page, s.x = x + kGap, s.y = y + kGap;
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    pages = page + 1;
    return sprites;
}

void paste(SDL_Surface* sheet, const Picture& picture, int left, int top, int gap) {
    auto* pixels = static_cast<std::uint32_t*>(sheet->pixels);
    const int pitch = sheet->pitch / 4;
    for (int y = -gap; y < picture.height + gap; ++y)
        for (int x = -gap; x < picture.width + gap; ++x) {
            const int sx = std::clamp(x, 0, picture.width - 1), sy = std::clamp(y, 0, picture.height - 1);
            pixels[(top + y) * pitch + left + x] = picture.at(sx, sy);
        }
}

bool bakePictures(const fs::path& assets) {
    std::map<std::string, std::string> names;  // id -> who names it
    for (const std::string& id : SpriteNames::ofTheCode()) names.emplace(id, "the code");
    for (const SpriteNames::Named& n : SpriteNames::ofTheContent(assets)) names.emplace(n.id, n.file);
    std::vector<Placed> sprites;
    bool ok = true;
    for (const auto& [id, where] : names) {
        if (!SpriteArt::knows(id)) {
            std::fprintf(stderr, "orvanta-bake: no recipe for the sprite \"%s\" (named by %s)\n", id.c_str(),
                         where.c_str());
            ok = false;
            continue;
        }
        sprites.push_back({id, spriteSizeOf(id)});
    }
    if (!ok) return false;
    int pages = 0;
    sprites = pack(std::move(sprites), pages);
    const fs::path dir = assets / "pictures";
    fs::create_directories(dir);
    SpriteAtlas atlas;
    for (int scale : {1, 2})
        for (int page = 0; page < pages; ++page) {
            const int side = kPageSize * scale;
            SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!sheet) return false;
            SDL_FillRect(sheet, nullptr, 0);
            int usedW = 0, usedH = 0;
            for (const Placed& s : sprites) {
                if (s.page != page) continue;
                const Picture picture =
                    SpriteArt::paint(s.name, s.size.w * scale, s.size.h * scale, nullptr, static_cast<float>(scale));
                paste(sheet, picture, s.x * scale, s.y * scale, kGap * scale);
                usedW = std::max(usedW, (s.x + s.size.w + kGap) * scale);
                usedH = std::max(usedH, (s.y + s.size.h + kGap) * scale);
            }
            // The sheet is cut to what it holds.
            SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, usedW, usedH, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Rect part{0, 0, usedW, usedH};
            SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(sheet, &part, cut, nullptr);
            const std::string file = fmt::format("sprites{}@{}x.png", pages > 1 ? fmt::format("-{}", page) : "", scale);
            const bool saved = IMG_SavePNG(cut, (dir / file).c_str()) == 0;
            SDL_FreeSurface(cut);
            SDL_FreeSurface(sheet);
            if (!saved) {
                std::fprintf(stderr, "orvanta-bake: cannot write %s: %s\n", (dir / file).c_str(), IMG_GetError());
                return false;
            }
            atlas.addSheet({file, page, scale, usedW, usedH});
        }
    std::sort(sprites.begin(), sprites.end(), [](const Placed& a, const Placed& b) { return a.name < b.name; });
    for (const Placed& s : sprites) {
        AtlasSprite a;
        a.name = s.name;
        a.page = s.page;
        a.x = s.x, a.y = s.y, a.w = s.size.w, a.h = s.size.h;
        a.left = s.size.left, a.top = s.size.top, a.right = s.size.right, a.bottom = s.size.bottom;
        a.stretch = s.size.stretch;
        atlas.add(std::move(a));
    }
    std::ofstream out(assets / SpriteAtlas::kFile);
    // One sprite a line: a change to the sheets reads as a short diff.
    const nlohmann::json doc = atlas.toJson();
    out << "{\n  \"sheets\": [\n";
    for (std::size_t i = 0; i < doc["sheets"].size(); ++i)
        out << "    " << doc["sheets"][i].dump() << (i + 1 < doc["sheets"].size() ? ",\n" : "\n");
    out << "  ],\n  \"sprites\": [\n";
    for (std::size_t i = 0; i < doc["sprites"].size(); ++i)
        out << "    " << doc["sprites"][i].dump() << (i + 1 < doc["sprites"].size() ? ",\n" : "\n");
    out << "  ]\n}\n";
    std::printf("orvanta-bake: %zu sprites on %d page(s) at 1x and 2x in %s\n", sprites.size(), pages, dir.c_str());
    return static_cast<bool>(out);
}

// The window's icon, painted as the desktop entry's is: three red pieces in a row on the board's
// purple (0x3d2b6b).
bool bakeWindowIcon(const fs::path& assets) {
    constexpr int kSize = 64;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return false;
    const Picture base = SpriteArt::paint("shape/rounded", kSize, kSize);
    const Picture piece = SpriteArt::paint("item/0", 20, 20);
    auto* px = static_cast<Uint32*>(icon->pixels);
    const int stride = icon->pitch / 4;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Uint32 alpha = base.at(x, y) >> 24;
            Uint32 out = alpha << 24 | 0x3d2b6bu;
            const int px0 = x - 2, py0 = y - 22;
            if (py0 >= 0 && py0 < 20 && px0 >= 0 && px0 < 60) {
                const Uint32 p = piece.at(px0 % 20, py0);
                const Uint32 a = p >> 24;
                if (a > 0) {
                    auto blend = [&](int shift) {
                        const Uint32 over = (p >> shift) & 0xff, under = (out >> shift) & 0xff;
                        return ((over * a + under * (255 - a)) / 255) << shift;
                    };
                    out = (out & 0xff000000u) | blend(16) | blend(8) | blend(0);
                }
            }
            px[y * stride + x] = out;
        }
    const fs::path file = assets / "pictures/window-icon.png";
    const bool saved = IMG_SavePNG(icon, file.c_str()) == 0;
    SDL_FreeSurface(icon);
    if (!saved) std::fprintf(stderr, "orvanta-bake: cannot write %s: %s\n", file.c_str(), IMG_GetError());
    return saved;
}

bool bakeSounds(const fs::path& assets) {
    std::set<std::string> clips;
    SoundBase bank;
    bank.useDefaultClips();
    for (const std::string& clip : bank.clipNames()) clips.insert(clip);
    MusicBase music;
    for (const std::string& clip : music.music) clips.insert(clip);
    std::size_t bytes = 0;
    for (const std::string& clip : clips) {
        const fs::path file = assets / "sounds" / (clip + ".wav");
        fs::create_directories(file.parent_path());
        const SynthClip sound = ToneSynth::clip(clip, kSoundRate);
        std::string why;
        if (!writeWav(file, sound.samples, sound.sampleRate, why)) {
            std::fprintf(stderr, "orvanta-bake: cannot write %s: %s\n", file.c_str(), why.c_str());
            return false;
        }
        bytes += fs::file_size(file);
    }
    std::printf("orvanta-bake: %zu sounds, %zu KB in %s\n", clips.size(), bytes / 1024, (assets / "sounds").c_str());
    return true;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr,
                     "usage: orvanta-bake ASSETS_DIR\n"
                     "Paints the picture sheets and their atlas into ASSETS_DIR/pictures and makes the sounds in "
                     "ASSETS_DIR/sounds.\n");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path assets = argv[1];
    if (!std::filesystem::is_directory(assets)) {
        std::fprintf(stderr, "orvanta-bake: %s is not a folder\n", argv[1]);
        return 2;
    }
    return orv::bakePictures(assets) && orv::bakeWindowIcon(assets) && orv::bakeSounds(assets) ? 0 : 1;
}
