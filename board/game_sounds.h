// The game's sounds, and how the board, the match cycle and the level flow play them. Every sound
// is one line of ORV_SOUNDS: its name (the enum's and the sound file's), how many files it has
// (1: the file is the name, "click"; more: numbered from 1, "swish1", "swish2"), how the bank
// plays it, and whether it is held back while it still sounds (a chain of blasts does not stack
// them). The scene's sound bank is the one player: it registers itself while it lives. With no
// bank, as in tests of a single board, nothing plays.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace orv {

enum class SoundPlay {
    Single,  // its one file
    InTurn,  // its files in turn
    Drawn,   // one of its files drawn uniformly (from the presentation stream)
};

// name, files, how it plays, held back while it sounds
#define ORV_SOUNDS(X)                                \
    X(click, 1, Single, false)                       \
    X(alert, 1, Single, false)                       \
    X(timeOut, 1, Single, false)                     \
    X(cash, 1, Single, false)                        \
    X(boostBomb, 1, Single, false)                   \
    X(boostColorReplace, 1, Single, false)           \
    X(explosion, 1, Single, false)                   \
    X(explosion2, 1, Single, true)                   \
    X(getStarIngr, 1, Single, false)                 \
    X(strippedExplosion, 1, Single, true)            \
    X(block_destroy, 1, Single, false)               \
    X(wrongMatch, 1, Single, false)                  \
    X(noMatch, 1, Single, false)                     \
    X(appearStipedColorBomb, 1, Single, true)        \
    X(appearPackage, 1, Single, false)               \
    X(destroyPackage, 1, Single, false)              \
    X(colorBombExpl, 1, Single, false)               \
    X(swish, 2, InTurn, false)                       \
    X(drop, 3, InTurn, true) /* land many at once */ \
    X(star, 3, InTurn, false)                        \
    X(gameOver, 2, InTurn, false)                    \
    X(destroy, 3, Drawn, false)                      \
    X(complete, 2, InTurn, false)

enum class Sound {
#define ORV_SOUND_ENUM(name, files, play, limited) name,
    ORV_SOUNDS(ORV_SOUND_ENUM)
#undef ORV_SOUND_ENUM
};

struct SoundInfo {
    Sound sound;
    std::string_view name;
    int files;
    SoundPlay play;
    bool limited;
};

inline constexpr SoundInfo kSounds[] = {
#define ORV_SOUND_INFO(name, files, play, limited) {Sound::name, #name, files, SoundPlay::play, limited},
    ORV_SOUNDS(ORV_SOUND_INFO)
#undef ORV_SOUND_INFO
};
inline constexpr std::size_t kSoundCount = std::size(kSounds);

[[nodiscard]] constexpr const SoundInfo& soundInfo(Sound s) { return kSounds[static_cast<std::size_t>(s)]; }

class GameSounds {
public:
    virtual ~GameSounds() = default;
    // Plays the sound as the bank keeps it.
    virtual void Play(Sound sound) = 0;

    // This thread's player, or none.
    [[nodiscard]] static GameSounds* current();
    static void use(GameSounds* player);
    // Clears the player only when it is `player`, so a bank that goes does not clear its successor.
    static void release(GameSounds* player);
};

// Plays through the current player, when there is one.
void playGameSound(Sound sound);

}  // namespace orv
