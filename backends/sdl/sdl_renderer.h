// Draws a world with an SDL renderer: the main camera's background, world sprites and texts by
// sorting order, then the UI on top in the logical screen. Sprites are drawn by id from the picture
// sheets of the atlas (assets/pictures/, one texture per sheet; the 2x sheets where the screen has
// more pixels than the logical one), texts from SDL_ttf. The same class draws into a window and
// into an off-screen surface for screenshots.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/asset_folders.h"
#include "platform/front_end.h"
#include "platform/sprite_atlas.h"
#include "platform/world.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace orv {

class SdlRenderer : public Renderer {
public:
    // Draws with `renderer`, which the caller owns and keeps alive for as long as this object.
    SdlRenderer(SDL_Renderer* renderer, RenderSettings settings = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void draw(World& world) override;

    // Whether texts can be drawn (the font opened).
    [[nodiscard]] bool hasFont() const { return fontUsable_; }

    // A window keeps what it showed last: with this on, a frame that would draw exactly what the
    // last one drew is not drawn again (`drewLastFrame` says whether it was), so a screen where
    // nothing moves costs no drawing. Off-screen pictures always draw.
    void skipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    [[nodiscard]] bool drewLastFrame() const { return drewLast_; }
    // The next frame is drawn whatever it holds (the window was uncovered or resized).
    void invalidate() { lastFrame_.reset(); }

    // A part of the logical screen, in its pixels from the top left.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // The renderer's own target keeps what was drawn into it from one frame to the next (SDL's
    // software renderer on the window's surface): the changed part is drawn straight onto it, with
    // no canvas to copy from, and `lastArea` says which part of the screen the frame drew, so the
    // window sends only that part to the display.
    void drawOntoKeptTarget(bool kept) { keptTarget_ = kept; }
    [[nodiscard]] Area lastArea() const { return lastArea_; }
    // The last frame drew the whole target, the bars around a screen of another shape included
    // (the first frame, or one after the window was uncovered or resized).
    [[nodiscard]] bool lastFrameWhole() const { return lastWhole_; }

    // Device pixels per window pixel (a high-density display: SDL's drawable size over the
    // window's); above 1 the 2x sheets are drawn whatever the window's size.
    void setPixelDensity(float density) { pixelDensity_ = density; }
    // The scale of the sheets the last frame drew from (1 or 2).
    [[nodiscard]] int sheetScale() const { return sheetScale_; }

private:
    // One picture or text of a frame, in screen pixels of the logical screen, as it will be drawn.
    struct ClipBox {
        int x, y, w, h;
    };
    struct DrawOp {
        const std::string* what;  // sprite id or text; lives in its component for the frame
        bool isText;
        float x, y, w, h;  // centre and size; for a text, `w` is its wrapping box (0: none)
        float angle, fill;
        bool flipX, flipY;
        int pixelSize, align;
        Color colour;
        std::optional<ClipBox> clip;  // the part of the screen it may draw on (its WorldClip)
    };
    // Straight-alpha pixels, top row first, each 0xAARRGGBB.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        long lastUsed = 0;
    };

    // One op as the last frame drew it: what it was and where.
    struct OpKey {
        std::size_t hash;
        float x, y, w, h;  // its bounds on the logical screen
    };

    void collectWorld(World& world);
    void collectUi(World& world);
    // The window's frame: only the part where something changed is drawn again.
    void drawChanges(World& world, const Color& background);
    // Keeps the texture the window's screen is drawn into at the window's size; false when it was
    // just made (so it is drawn whole) or the renderer cannot draw into textures.
    bool prepareCanvas(int logicalW, int logicalH);
    // Draws the frame's ops; with `area`, only those that reach into it.
    void drawOps(const SDL_Rect* area);
    [[nodiscard]] static std::size_t opHash(const DrawOp& op);
    [[nodiscard]] SDL_FRect bounds(const DrawOp& op);
    void drawSprite(const std::string& id, float cx, float cy, float w, float h, float angle, bool flipX, bool flipY,
                    const Color& tint, float fill);
    // A text centred at (x, y); inside a box `w` wide it wraps and aligns (0 left, 1 centre, 2 right).
    Cached* textFor(const DrawOp& op);
    [[nodiscard]] SDL_FRect textRect(const DrawOp& op, const Cached& c) const;
    void drawTextTexture(const DrawOp& op, const Cached& c);
    // The sprite drawn straight from its sheet's texture.
    void drawFromSheet(const AtlasSprite& sprite, float cx, float cy, float w, float h, float angle, int flip,
                       const Color& tint, float fill);
    // The picture at exactly w x h, as drawing from the sheet would show it (for a kept target).
    Cached* sprite(const AtlasSprite& sprite, int w, int h);
    [[nodiscard]] Picture picture(const AtlasSprite& sprite, int w, int h);
    // The sprite's box inside the w x h it is drawn in: all of it, or its own shape, centred.
    [[nodiscard]] static SDL_FRect placeIn(const AtlasSprite& sprite, float left, float top, float w, float h);
    const AtlasSprite* atlasSprite(const std::string& id);
    struct Sheet {
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        bool failed = false;
    };
    Sheet* sheet(int page, int scale);
    Cached* text(const std::string& text, int pixelSize, int wrapWidth, int align);
    TTF_Font* font(int pixelSize);
    void evictUnused();

    SDL_Renderer* renderer_;
    RenderSettings settings_;
    bool fontUsable_ = true;
    bool ttfStarted_ = false;
    long drawCount_ = 0;
    float screenH_ = 0;
    float outputScale_ = 1;  // window pixels per logical pixel
    std::map<std::tuple<const AtlasSprite*, int, int, int>, Cached> sprites_;
    std::map<std::tuple<std::string, int, int, int>, Cached> texts_;
    SpriteAtlas atlas_;
    bool atlasRead_ = false;
    std::map<std::pair<int, int>, Sheet> sheets_;  // by page and scale
    float pixelDensity_ = 1;
    int sheetScale_ = 1;
    std::map<int, TTF_Font*> fonts_;
    std::vector<DrawOp> ops_;
    bool skipUnchanged_ = false;
    bool drewLast_ = false;
    std::optional<std::size_t> lastFrame_;  // the background and scale of the last frame drawn
    std::vector<OpKey> lastKeys_;
    bool keptTarget_ = false;
    Area lastArea_;
    bool lastWhole_ = false;
    SDL_Texture* canvas_ = nullptr;
    int canvasW_ = 0, canvasH_ = 0;
    std::set<std::string, std::less<>> reportedUnknown_;
};

}  // namespace orv
