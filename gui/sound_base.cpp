#include "gui/sound_base.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/world.h"

namespace orv {

thread_local SoundBase* SoundBase::Instance = nullptr;

namespace {
// How long a clip played through PlayLimitSound holds back the same clip.
constexpr double limitedPlaySeconds = 0.2;
// The bank's clips by field name: what Play plays, and every sound the bank can name.
struct Single {
    std::string_view name;
    std::string SoundBase::*clip;
    bool limited;
};
constexpr Single singles[] = {
    {"click", &SoundBase::click, false},
    {"alert", &SoundBase::alert, false},
    {"timeOut", &SoundBase::timeOut, false},
    {"cash", &SoundBase::cash, false},
    {"boostBomb", &SoundBase::boostBomb, false},
    {"boostColorReplace", &SoundBase::boostColorReplace, false},
    {"explosion", &SoundBase::explosion, false},
    {"explosion2", &SoundBase::explosion2, true},
    {"getStarIngr", &SoundBase::getStarIngr, false},
    {"strippedExplosion", &SoundBase::strippedExplosion, true},
    {"block_destroy", &SoundBase::block_destroy, false},
    {"wrongMatch", &SoundBase::wrongMatch, false},
    {"noMatch", &SoundBase::noMatch, false},
    {"appearStipedColorBomb", &SoundBase::appearStipedColorBomb, true},
    {"appearPackage", &SoundBase::appearPackage, false},
    {"destroyPackage", &SoundBase::destroyPackage, false},
    {"colorBombExpl", &SoundBase::colorBombExpl, false},
};
struct List {
    std::string_view name;
    std::vector<std::string> SoundBase::*clips;
    bool drawn;    // one drawn uniformly; else the list's clips in turn
    bool limited;  // held back while the same clip still sounds
};
// A destroyed piece draws its sound (from the presentation stream, which the game's deals never
// see); the others take their clips in turn. Pieces land many at
// once: their sound is held back while one still sounds.
constexpr List lists[] = {
    {"swish", &SoundBase::swish, false, false},        {"drop", &SoundBase::drop, false, true},
    {"star", &SoundBase::star, false, false},          {"gameOver", &SoundBase::gameOver, false, false},
    {"destroy", &SoundBase::destroy, true, false},     {"complete", &SoundBase::complete, false, false},
};

}  // namespace

SoundBase::SoundBase() = default;

SoundBase::~SoundBase() {
    if (Instance == this) Instance = nullptr;
    GameSounds::release(this);
}

void SoundBase::awake() {
    if (Instance && Instance != this) {
        // The scene already has a bank: this one goes.
        duplicate_ = true;
        orv::destroy(&gameObject());
        return;
    }
    Instance = this;
    GameSounds::use(this);
    _audioSource = getComponent<AudioSource>();
    if (!_audioSource) _audioSource = &gameObject().addComponent<AudioSource>();
    _audioSource->outputGroup = "Sound";
    audioMixer = &AudioSystem::current().mixer();
    if (!gameObject().parent())
        if (Camera* camera = World::current().mainCamera()) {
            gameObject().setParent(&camera->gameObject(), false);
            transform().setLocalPosition({});
        }
}

void SoundBase::start() {
    if (duplicate_ || !audioMixer) return;
    audioMixer->SetFloat("SoundVolume", static_cast<float>(Prefs::getInt("Sound")));
}

void SoundBase::onDestroy() {
    if (Instance == this) Instance = nullptr;
    GameSounds::release(this);
}

void SoundBase::PlayOneShot(const std::string& clip) {
    if (_audioSource) _audioSource->PlayOneShot(clip);
}

void SoundBase::PlaySoundsRandom(const std::vector<std::string>& clips) {
    if (clips.empty()) return;
    PlayOneShot(clips[static_cast<std::size_t>(Random::presentationRange(0, static_cast<int>(clips.size())))]);
}

void SoundBase::PlayLimitSound(const std::string& clip) {
    if (clip.empty() || std::find(clipsPlaying.begin(), clipsPlaying.end(), clip) != clipsPlaying.end()) return;
    clipsPlaying.push_back(clip);
    PlayOneShot(clip);
    startRoutine(releaseLimited(clip));
}

Routine SoundBase::releaseLimited(std::string clip) {
    co_await wait(limitedPlaySeconds);
    auto it = std::find(clipsPlaying.begin(), clipsPlaying.end(), clip);
    if (it != clipsPlaying.end()) clipsPlaying.erase(it);
}

void SoundBase::PlayAt(const std::vector<std::string>& clips, std::size_t index) {
    if (index < clips.size()) PlayOneShot(clips[index]);
}

void SoundBase::Play(std::string_view name) {
    for (const Single& s : singles)
        if (s.name == name) {
            if (s.limited)
                PlayLimitSound(this->*s.clip);
            else if (!(this->*s.clip).empty())
                PlayOneShot(this->*s.clip);
            return;
        }
    for (const List& l : lists)
        if (l.name == name) {
            const std::vector<std::string>& clips = this->*l.clips;
            if (l.drawn) {
                PlaySoundsRandom(clips);
            } else if (!clips.empty()) {
                const std::string& clip = clips[inTurn_[std::string(name)]++ % clips.size()];
                if (l.limited) PlayLimitSound(clip);
                else PlayOneShot(clip);
            }
            return;
        }
    Log::errorf("the sound bank has no sound named \"{}\"", name);
}

std::vector<std::string> SoundBase::clipNames() const {
    std::vector<std::string> out;
    for (const Single& s : singles)
        if (!(this->*s.clip).empty()) out.push_back(this->*s.clip);
    for (const List& l : lists)
        for (const std::string& clip : this->*l.clips)
            if (!clip.empty()) out.push_back(clip);
    return out;
}

void SoundBase::useDefaultClips() {
    // Plain names: the backend makes a sound for each, with tunes of their own for the common ones.
    auto s = [](const char* name) { return std::string(name); };
    auto list = [&](const char* name, int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back(s(name) + std::to_string(i));
        return out;
    };
    click = s("click");
    swish = list("swish", 2);
    drop = list("drop", 3);
    alert = s("alert");
    timeOut = s("timeOut");
    star = list("star", 3);
    gameOver = list("gameOver", 2);
    cash = s("cash");
    destroy = list("destroy", 3);
    boostBomb = s("boostBomb");
    boostColorReplace = s("boostColorReplace");
    explosion = s("explosion");
    explosion2 = s("explosion2");
    getStarIngr = s("getStarIngr");
    strippedExplosion = s("strippedExplosion");
    complete = list("complete", 2);
    block_destroy = s("block_destroy");
    wrongMatch = s("wrongMatch");
    noMatch = s("noMatch");
    appearStipedColorBomb = s("appearStipedColorBomb");
    appearPackage = s("appearPackage");
    destroyPackage = s("destroyPackage");
    colorBombExpl = s("colorBombExpl");
}

void playSound(const std::string SoundBase::*clip) {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShot(SoundBase::Instance->*clip);
}

void playSoundAt(const std::vector<std::string> SoundBase::*clips, std::size_t index) {
    if (SoundBase::Instance) SoundBase::Instance->PlayAt(SoundBase::Instance->*clips, index);
}

}  // namespace orv
