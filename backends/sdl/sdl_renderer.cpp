#include "backends/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <fmt/format.h>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui_pointer.h"

namespace orv {
namespace {

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// Textures not drawn for this many frames are let go.
constexpr long kKeepFrames = 120;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, RenderSettings settings)
    : renderer_(renderer), settings_(std::move(settings)) {
    if (TTF_Init() == 0) {
        ttfStarted_ = true;
    } else {
        Log::errorf("Texts cannot be drawn: the font library did not start ({})", TTF_GetError());
        fontUsable_ = false;
    }
}

SdlRenderer::~SdlRenderer() {
    if (canvas_) SDL_DestroyTexture(canvas_);
    for (auto& [key, c] : sprites_) SDL_DestroyTexture(c.texture);
    for (auto& [key, sheet] : sheets_) {
        if (sheet.texture) SDL_DestroyTexture(sheet.texture);
        if (sheet.surface) SDL_FreeSurface(sheet.surface);
    }
    for (auto& [key, c] : texts_) SDL_DestroyTexture(c.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

void SdlRenderer::draw(World& world) {
    screenH_ = static_cast<float>(world.screenHeight());
    // A window smaller or larger than the logical screen scales everything drawn; pictures and
    // texts are made at the size they end up on the screen, so they stay sharp.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    outputScale_ = sy > 0.05f ? sy : 1;
    // More pixels than the logical screen's: the finer sheets, when the atlas has them.
    sheetScale_ = 1;
    if (outputScale_ > 1.001f || pixelDensity_ > 1.001f) {
        if (!atlasRead_) (void)atlasSprite("");
        const std::vector<int> scales = atlas_.scales();
        if (std::find(scales.begin(), scales.end(), 2) != scales.end()) sheetScale_ = 2;
    }
    Camera* camera = world.mainCamera();
    const Color bg = camera ? camera->backgroundColor : Color::black();
    ops_.clear();
    if (camera) collectWorld(world);
    collectUi(world);

    if (!skipUnchanged_) {
        ++drawCount_;
        drewLast_ = true;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
        SDL_RenderClear(renderer_);
        drawOps(nullptr);
        evictUnused();
        return;
    }
    drawChanges(world, bg);
}

namespace {

// Adds a value to a running hash (the usual 64-bit mix of boost::hash_combine).
void mix(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 12) + (seed >> 4); }
void mix(std::size_t& seed, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    mix(seed, static_cast<std::size_t>(bits));
}

bool overlaps(const SDL_FRect& a, const SDL_Rect& b) {
    return a.x < static_cast<float>(b.x + b.w) && a.x + a.w > static_cast<float>(b.x) &&
           a.y < static_cast<float>(b.y + b.h) && a.y + a.h > static_cast<float>(b.y);
}

void grow(std::optional<SDL_FRect>& area, const SDL_FRect& r) {
    if (!area) {
        area = r;
        return;
    }
    const float left = std::min(area->x, r.x), top = std::min(area->y, r.y);
    const float right = std::max(area->x + area->w, r.x + r.w), bottom = std::max(area->y + area->h, r.y + r.h);
    area = SDL_FRect{left, top, right - left, bottom - top};
}

// Where two frames' ops differ: the bounds of every op of either frame that the other does not
// draw in the same order. The ops both draw are paired in order, each op of one frame with the
// same op of the other: where they differ, an op that turns up a few places further on in the other
// frame pairs with it and what lies between was added or taken away; otherwise both changed. Outside
// the area, both frames draw the same ops in the same order, so their pixels are the same.
template <typename Key>
std::optional<SDL_FRect> changedArea(const std::vector<Key>& before, const std::vector<Key>& now) {
    constexpr std::size_t lookAhead = 16;  // the new objects of a frame usually arrive a few at a time
    std::optional<SDL_FRect> area;
    const auto add = [&area](const Key& k) { grow(area, {k.x, k.y, k.w, k.h}); };
    const auto find = [](const std::vector<Key>& in, std::size_t from, std::size_t hash) {
        for (std::size_t k = from; k < in.size() && k < from + lookAhead; ++k)
            if (in[k].hash == hash) return k;
        return in.size();
    };
    std::size_t i = 0, j = 0;
    while (i < before.size() && j < now.size()) {
        if (before[i].hash == now[j].hash) {
            ++i, ++j;
            continue;
        }
        const std::size_t added = find(now, j + 1, before[i].hash);    // now[j..added) are new
        const std::size_t removed = find(before, i + 1, now[j].hash);  // before[i..removed) are gone
        if (added < now.size() && (removed == before.size() || added - j <= removed - i)) {
            for (; j < added; ++j) add(now[j]);
        } else if (removed < before.size()) {
            for (; i < removed; ++i) add(before[i]);
        } else {
            add(before[i++]);
            add(now[j++]);
        }
    }
    for (; i < before.size(); ++i) add(before[i]);
    for (; j < now.size(); ++j) add(now[j]);
    return area;
}

}  // namespace

std::size_t SdlRenderer::opHash(const DrawOp& op) {
    std::size_t seed = std::hash<std::string>{}(*op.what);
    mix(seed, static_cast<std::size_t>(op.isText) | static_cast<std::size_t>(op.flipX) << 1 |
                  static_cast<std::size_t>(op.flipY) << 2 | static_cast<std::size_t>(op.align) << 3 |
                  static_cast<std::size_t>(op.pixelSize) << 8);
    for (float v : {op.x, op.y, op.w, op.h, op.angle, op.fill, op.colour.r, op.colour.g, op.colour.b, op.colour.a})
        mix(seed, v);
    if (op.clip)
        for (int v : {op.clip->x, op.clip->y, op.clip->w, op.clip->h}) mix(seed, static_cast<float>(v));
    return seed;
}

SDL_FRect SdlRenderer::bounds(const DrawOp& op) {
    // A pixel more on each side for the smoothing of scaled pictures.
    constexpr float margin = 2;
    if (op.isText) {
        Cached* c = textFor(op);
        if (!c) return {op.x, op.y, 0, 0};
        const SDL_FRect r = textRect(op, *c);
        return {r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
    }
    float halfW = op.w / 2, halfH = op.h / 2;
    if (std::fabs(op.angle) >= 1e-3f) halfW = halfH = std::hypot(halfW, halfH);  // turned: its circle
    return {op.x - halfW - margin, op.y - halfH - margin, 2 * (halfW + margin), 2 * (halfH + margin)};
}

void SdlRenderer::drawChanges(World& world, const Color& background) {
    const int logicalW = world.screenWidth(), logicalH = world.screenHeight();
    std::vector<OpKey> keys;
    keys.reserve(ops_.size());
    for (const DrawOp& op : ops_) {
        const SDL_FRect b = bounds(op);
        keys.push_back({opHash(op), b.x, b.y, b.w, b.h});
    }
    std::size_t frameKey = 0;
    for (float v : {background.r, background.g, background.b, outputScale_, static_cast<float>(sheetScale_)})
        mix(frameKey, v);

    // What differs from the last frame drawn: the places of the pictures and texts that changed,
    // where they were and where they are. Anything else changed draws the whole screen.
    const bool canvasFits = keptTarget_ || prepareCanvas(logicalW, logicalH);
    const bool whole = !canvasFits || lastFrame_ != frameKey;
    std::optional<SDL_FRect> changed;
    if (!whole) changed = changedArea(lastKeys_, keys);
    lastKeys_ = std::move(keys);
    lastFrame_ = frameKey;
    drewLast_ = whole || changed;
    // Textures age by frames drawn, so a screen that rests keeps what it shows.
    if (!drewLast_) return;
    ++drawCount_;

    SDL_Rect area{0, 0, logicalW, logicalH};
    if (!whole) {
        const int left = std::max(0, static_cast<int>(std::floor(changed->x)));
        const int top = std::max(0, static_cast<int>(std::floor(changed->y)));
        const int right = std::min(logicalW, static_cast<int>(std::ceil(changed->x + changed->w)));
        const int bottom = std::min(logicalH, static_cast<int>(std::ceil(changed->y + changed->h)));
        area = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    lastArea_ = {area.x, area.y, area.w, area.h};
    lastWhole_ = whole;
    // The screen is kept, in the target itself or in a texture of its own, and only the changed
    // part is drawn again.
    const bool onCanvas = !keptTarget_ && canvas_;
    const bool kept = keptTarget_ || canvas_;
    if (onCanvas) {
        SDL_SetRenderTarget(renderer_, canvas_);
        SDL_RenderSetScale(renderer_, outputScale_, outputScale_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (keptTarget_ && whole) {  // the bars around a screen of another shape
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (kept) SDL_RenderSetClipRect(renderer_, &area);
    SDL_SetRenderDrawColor(renderer_, byte(background.r), byte(background.g), byte(background.b), 255);
    if (kept) SDL_RenderFillRect(renderer_, &area);
    else SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawOps(kept ? &area : nullptr);

    if (kept) SDL_RenderSetClipRect(renderer_, nullptr);
    if (onCanvas) {
        SDL_SetRenderTarget(renderer_, nullptr);  // back to the window, its logical size and scale
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect screen{0, 0, logicalW, logicalH};
        SDL_RenderCopy(renderer_, canvas_, nullptr, &screen);
    }
    evictUnused();
}

bool SdlRenderer::prepareCanvas(int logicalW, int logicalH) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(logicalW) * outputScale_)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(logicalH) * outputScale_)));
    if (canvas_ && canvasW_ == w && canvasH_ == h) return true;
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    canvasW_ = w;
    canvasH_ = h;
    lastFrame_.reset();
    return false;  // a new canvas is drawn whole
}

void SdlRenderer::drawOps(const SDL_Rect* area) {
    // The clip in force: the area being drawn, cut to the op's own clip where it has one.
    std::optional<SDL_Rect> current;
    const auto clipTo = [&](const std::optional<ClipBox>& box) {
        std::optional<SDL_Rect> own, wanted;
        if (box) own = SDL_Rect{box->x, box->y, box->w, box->h};
        if (own && area) {
            SDL_Rect both;
            if (!SDL_IntersectRect(&*own, area, &both)) both = {0, 0, 0, 0};
            wanted = both;
        } else if (own) {
            wanted = own;
        } else if (area) {
            wanted = *area;
        }
        const bool same = wanted.has_value() == current.has_value() &&
                          (!wanted || (wanted->x == current->x && wanted->y == current->y && wanted->w == current->w &&
                                       wanted->h == current->h));
        if (same) return;
        current = wanted;
        SDL_RenderSetClipRect(renderer_, current ? &*current : nullptr);
    };
    if (area) current = *area;  // the caller set it
    for (const DrawOp& op : ops_) {
        if (area && !overlaps(bounds(op), *area)) continue;
        if (op.clip && (op.clip->w <= 0 || op.clip->h <= 0)) continue;
        clipTo(op.clip);
        if (op.isText) {
            if (Cached* c = textFor(op)) drawTextTexture(op, *c);
        } else {
            drawSprite(*op.what, op.x, op.y, op.w, op.h, op.angle, op.flipX, op.flipY, op.colour, op.fill);
        }
    }
    clipTo(std::nullopt);
}

void SdlRenderer::collectWorld(World& world) {
    Camera* camera = world.mainCamera();
    const float ppu = screenH_ / (2 * std::max(camera->orthographicSize, 1e-4f));

    struct Item {
        int order;
        SpriteRenderer* sprite;
        TextMesh* text;
    };
    std::vector<Item> items;
    for (Component* c : world.findObjectsOfType<Component>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<SpriteRenderer*>(c); s && s->visible) items.push_back({s->sortingOrder, s, nullptr});
        else if (auto* t = dynamic_cast<TextMesh*>(c); t && !t->text.empty())
            items.push_back({t->sortingOrder, nullptr, t});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });

    // The screen rectangle of the nearest WorldClip over an object, if any.
    const auto clipOf = [&](GameObject& obj) -> std::optional<ClipBox> {
        for (GameObject* o = &obj; o; o = o->parent()) {
            auto* clip = o->getComponent<WorldClip>();
            if (!clip || !clip->enabled()) continue;
            const Vec3 at = o->transform().position(), scale = o->transform().lossyScale();
            const Vec2 c{at.x + clip->center.x * scale.x, at.y + clip->center.y * scale.y};
            const Vec2 half{std::fabs(clip->size.x * scale.x) / 2, std::fabs(clip->size.y * scale.y) / 2};
            const Vec2 low = camera->worldToScreenPoint({c.x - half.x, c.y - half.y, 0});
            const Vec2 high = camera->worldToScreenPoint({c.x + half.x, c.y + half.y, 0});
            const int left = static_cast<int>(std::lround(low.x)), right = static_cast<int>(std::lround(high.x));
            const int top = static_cast<int>(std::lround(screenH_ - high.y));
            const int bottom = static_cast<int>(std::lround(screenH_ - low.y));
            return ClipBox{left, top, std::max(0, right - left), std::max(0, bottom - top)};
        }
        return std::nullopt;
    };

    static const std::string plain = "shape/rect";
    for (const Item& item : items) {
        Transform& tr = item.sprite ? item.sprite->transform() : item.text->transform();
        const std::optional<ClipBox> clip = clipOf(item.sprite ? item.sprite->gameObject() : item.text->gameObject());
        Vec2 at = camera->worldToScreenPoint(tr.position());
        float x = at.x, y = screenH_ - at.y;
        Vec3 scale = tr.lossyScale();
        if (item.sprite) {
            SpriteRenderer& s = *item.sprite;
            float w = s.size.x * scale.x * ppu, h = s.size.y * scale.y * ppu;
            ops_.push_back({s.sprite.empty() ? &plain : &s.sprite, false, x, y, std::fabs(w), std::fabs(h),
                            -tr.rotation(), 1, w < 0, h < 0, 0, 1, s.color, clip});
        } else {
            TextMesh& t = *item.text;
            int px = static_cast<int>(std::lround(t.fontSize * std::fabs(scale.y) * ppu));
            if (px < 2) continue;
            ops_.push_back({&t.text, true, x, y, 0, 0, 0, 1, false, false, std::min(px, 400), 1, t.color, clip});
        }
    }
}

void SdlRenderer::collectUi(World& world) {
    static const std::string plain = "shape/rect";
    for (UIRect* rect : uiRectsInDrawingOrder(world)) {
        const ScreenRect placed = rect->onScreen();
        float x = placed.center.x, y = screenH_ - placed.center.y;
        if (auto* image = rect->getComponent<UIImage>(); image && image->enabled()) {
            float fill = std::clamp(image->fillAmount, 0.f, 1.f);
            Color tint = image->color;
            // A button that cannot be pressed is drawn greyed out.
            if (auto* button = rect->getComponent<UIButton>(); button && !button->interactable) {
                const float grey = (tint.r + tint.g + tint.b) / 3;
                tint = {grey * 0.7f, grey * 0.7f, grey * 0.7f, tint.a * 0.6f};
            }
            if (fill > 0)
                ops_.push_back({image->sprite.empty() ? &plain : &image->sprite, false, x, y, placed.size.x,
                                placed.size.y, 0, fill, false, false, 0, 1, tint, std::nullopt});
        }
        if (auto* label = rect->getComponent<UIText>(); label && label->enabled() && !label->text.empty()) {
            int align = label->align == UIText::Align::Left ? 0 : label->align == UIText::Align::Center ? 1 : 2;
            const int px = static_cast<int>(std::lround(static_cast<float>(label->fontSize) * placed.scale));
            ops_.push_back({&label->text, true, x, y, placed.size.x, placed.size.y, 0, 1, false, false,
                            std::clamp(px, 2, 400), align, label->color, std::nullopt});
        }
    }
}

void SdlRenderer::drawSprite(const std::string& id, float cx, float cy, float w, float h, float angle, bool flipX,
                             bool flipY, const Color& tint, float fill) {
    if (w < 0.5f || h < 0.5f || tint.a <= 0) return;
    const AtlasSprite* found = atlasSprite(id);
    if (!found) return;
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (!keptTarget_) {
        drawFromSheet(*found, cx, cy, w, h, angle, flip, tint, fill);
        return;
    }
    // SDL's software renderer samples a scaled picture from where a redraw's clip starts, so a
    // part of the screen drawn again would show faint seams against the rest; a picture at its own
    // size copies the same pixels however it is clipped, and faster.
    Cached* c = sprite(*found, std::max(1, static_cast<int>(w * outputScale_)),
                       std::max(1, static_cast<int>(h * outputScale_)));
    if (!c) return;
    SDL_SetTextureColorMod(c->texture, byte(tint.r), byte(tint.g), byte(tint.b));
    SDL_SetTextureAlphaMod(c->texture, byte(tint.a));
    // A partial fill shows the left part of the picture, not a squeezed whole.
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(c->width) * fill))), c->height};
    SDL_FRect dst{cx - w / 2, cy - h / 2, w * fill, h};
    SDL_FPoint pivot{w / 2, h / 2};
    // The plain copy where it will do: the software renderer's rotating copy is slower.
    if (flip == 0 && std::fabs(angle) < 1e-3f) SDL_RenderCopyF(renderer_, c->texture, &src, &dst);
    else SDL_RenderCopyExF(renderer_, c->texture, &src, &dst, angle, &pivot, static_cast<SDL_RendererFlip>(flip));
}

const AtlasSprite* SdlRenderer::atlasSprite(const std::string& id) {
    if (!atlasRead_) {
        atlasRead_ = true;
        const std::filesystem::path file = settings_.assets.find(SpriteAtlas::kFile);
        try {
            atlas_ = SpriteAtlas::load(file);
        } catch (const ContentError& e) {
            Log::errorf("No pictures can be drawn: {}", e.what());
        }
    }
    if (id.empty()) return nullptr;
    if (const AtlasSprite* s = atlas_.find(id)) return s;
    // A shipped build holds every sprite it names (orvanta-lint checks it); one that is not there
    // is left out of the picture and said once, never drawn as a stand-in.
    if (reportedUnknown_.insert(id).second) Log::errorf("No picture for the sprite \"{}\"; it is not drawn", id);
    return nullptr;
}

SdlRenderer::Sheet* SdlRenderer::sheet(int page, int scale) {
    Sheet& sheet = sheets_[{page, scale}];
    if (sheet.failed) return nullptr;
    // The pixels are kept only where pictures are made from them (a kept target); otherwise the
    // texture holds them.
    if (!sheet.surface && (keptTarget_ || !sheet.texture)) {
        const AtlasSheet* about = atlas_.sheet(page, scale);
        const std::filesystem::path file =
            about ? settings_.assets.find(
                        (std::filesystem::path(SpriteAtlas::kFile).parent_path() / about->file).generic_string())
                  : std::filesystem::path();
        SDL_Surface* loaded = about ? IMG_Load(file.c_str()) : nullptr;
        if (loaded) {
            sheet.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
        if (!sheet.surface || sheet.surface->w != about->width || sheet.surface->h != about->height) {
            Log::errorf("The picture sheet {} cannot be drawn from ({})", file.string(),
                        !about           ? "the atlas has no such sheet"
                        : !sheet.surface ? IMG_GetError()
                                         : "its size is not the atlas's");
            if (sheet.surface) SDL_FreeSurface(sheet.surface);
            sheet.surface = nullptr;
            sheet.failed = true;
            return nullptr;
        }
    }
    if (!sheet.texture && !keptTarget_) {
        sheet.texture = SDL_CreateTextureFromSurface(renderer_, sheet.surface);
        if (!sheet.texture) {
            Log::errorf("The picture sheet cannot be made a texture ({})", SDL_GetError());
            sheet.failed = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(sheet.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sheet.texture, SDL_ScaleModeLinear);
        SDL_FreeSurface(sheet.surface);
        sheet.surface = nullptr;
    }
    return &sheet;
}

SDL_FRect SdlRenderer::placeIn(const AtlasSprite& sprite, float left, float top, float w, float h) {
    if (sprite.stretch || sprite.sliced()) return {left, top, w, h};
    const float aspect = static_cast<float>(sprite.w) / static_cast<float>(sprite.h);
    const float fw = std::min(w, h * aspect), fh = fw / aspect;
    return {left + (w - fw) * sprite.pivotX, top + (h - fh) * sprite.pivotY, fw, fh};
}

namespace {

// The nine parts of a sliced sprite: where each comes from on the sheet (in its pixels) and where
// it goes in `box`. The borders keep their size, shrunk only where the box is smaller than both.
struct Patch {
    SDL_Rect src;
    SDL_FRect dst;
};

std::vector<Patch> patches(const AtlasSprite& s, int scale, const SDL_FRect& box) {
    const float k = std::min({1.f, box.w / static_cast<float>(std::max(1, s.left + s.right)),
                              box.h / static_cast<float>(std::max(1, s.top + s.bottom))});
    const float dl = static_cast<float>(s.left) * k, dr = static_cast<float>(s.right) * k;
    const float dt = static_cast<float>(s.top) * k, db = static_cast<float>(s.bottom) * k;
    const int sx[4] = {s.x * scale, (s.x + s.left) * scale, (s.x + s.w - s.right) * scale, (s.x + s.w) * scale};
    const int sy[4] = {s.y * scale, (s.y + s.top) * scale, (s.y + s.h - s.bottom) * scale, (s.y + s.h) * scale};
    const float dx[4] = {box.x, box.x + dl, box.x + box.w - dr, box.x + box.w};
    const float dy[4] = {box.y, box.y + dt, box.y + box.h - db, box.y + box.h};
    std::vector<Patch> out;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            const SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (src.w > 0 && src.h > 0 && dst.w > 0.01f && dst.h > 0.01f) out.push_back({src, dst});
        }
    return out;
}

// Cuts a patch at `right`: what lies left of it, with its source cut alike.
bool cutAt(Patch& p, float right) {
    if (p.dst.x >= right) return false;
    if (p.dst.x + p.dst.w <= right) return true;
    const float part = (right - p.dst.x) / p.dst.w;
    p.dst.w = right - p.dst.x;
    p.src.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(p.src.w) * part)));
    return true;
}

}  // namespace

void SdlRenderer::drawFromSheet(const AtlasSprite& s, float cx, float cy, float w, float h, float angle, int flip,
                                const Color& tint, float fill) {
    Sheet* from = sheet(s.page, sheetScale_);
    if (!from) return;
    SDL_SetTextureColorMod(from->texture, byte(tint.r), byte(tint.g), byte(tint.b));
    SDL_SetTextureAlphaMod(from->texture, byte(tint.a));
    const SDL_FRect box = placeIn(s, cx - w / 2, cy - h / 2, w, h);
    const int k = sheetScale_;
    if (!s.sliced()) {
        // A partial fill shows the left part of the picture, not a squeezed whole.
        SDL_Rect src{s.x * k, s.y * k, std::max(1, static_cast<int>(std::lround(static_cast<float>(s.w * k) * fill))),
                     s.h * k};
        SDL_FRect dst{box.x, box.y, box.w * fill, box.h};
        SDL_FPoint pivot{box.w * s.pivotX, box.h * s.pivotY};
        if (flip == 0 && std::fabs(angle) < 1e-3f) SDL_RenderCopyF(renderer_, from->texture, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, from->texture, &src, &dst, angle, &pivot, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    const float right = box.x + box.w * fill;
    for (Patch p : patches(s, k, box))
        if (cutAt(p, right)) SDL_RenderCopyF(renderer_, from->texture, &p.src, &p.dst);
}

SdlRenderer::Cached* SdlRenderer::sprite(const AtlasSprite& s, int w, int h) {
    auto key = std::make_tuple(&s, sheetScale_, w, h);
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = drawCount_;
        return &it->second;
    }
    Picture pic = picture(s, w, h);
    if (pic.pixels.empty()) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pic.pixels.data(), pic.width, pic.height, 32,
                                                              pic.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return &(sprites_[key] = Cached{texture, w, h, drawCount_});
}

SdlRenderer::Picture SdlRenderer::picture(const AtlasSprite& s, int w, int h) {
    Sheet* from = sheet(s.page, sheetScale_);
    if (!from) return {};
    Picture to{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0)};
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(to.pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return {};
    const int k = sheetScale_;
    const SDL_FRect box = placeIn(s, 0, 0, static_cast<float>(w), static_cast<float>(h));
    std::vector<Patch> parts =
        s.sliced() ? patches(s, k, box) : std::vector<Patch>{{{s.x * k, s.y * k, s.w * k, s.h * k}, box}};
    for (const Patch& p : parts) {
        SDL_Rect r{static_cast<int>(std::lround(p.dst.x)), static_cast<int>(std::lround(p.dst.y)), 0, 0};
        r.w = static_cast<int>(std::lround(p.dst.x + p.dst.w)) - r.x;
        r.h = static_cast<int>(std::lround(p.dst.y + p.dst.h)) - r.y;
        if (r.w <= 0 || r.h <= 0) continue;
        SDL_Rect src = p.src;
        SDL_SoftStretchLinear(from->surface, &src, dst, &r);
    }
    SDL_FreeSurface(dst);
    return to;
}

SdlRenderer::Cached* SdlRenderer::textFor(const DrawOp& op) {
    const int outputSize = std::max(2, static_cast<int>(std::lround(static_cast<float>(op.pixelSize) * outputScale_)));
    const int wrap = op.w > 0 ? static_cast<int>(op.w * outputScale_) : 0;
    return text(*op.what, outputSize, wrap, op.align);
}

SDL_FRect SdlRenderer::textRect(const DrawOp& op, const Cached& c) const {
    const float w = static_cast<float>(c.width) / outputScale_, h = static_cast<float>(c.height) / outputScale_;
    float left = op.x - w / 2;
    if (op.w > 0 && op.align == 0) left = op.x - op.w / 2;
    if (op.w > 0 && op.align == 2) left = op.x + op.w / 2 - w;
    // Texts are centred on the box's middle line, overflowing it when taller.
    return {left, op.y - h / 2, w, h};
}

void SdlRenderer::drawTextTexture(const DrawOp& op, const Cached& c) {
    SDL_SetTextureColorMod(c.texture, byte(op.colour.r), byte(op.colour.g), byte(op.colour.b));
    SDL_SetTextureAlphaMod(c.texture, byte(op.colour.a));
    const SDL_FRect dst = textRect(op, c);
    SDL_RenderCopyF(renderer_, c.texture, nullptr, &dst);
}

SdlRenderer::Cached* SdlRenderer::text(const std::string& text, int pixelSize, int wrapWidth, int align) {
    auto key = std::make_tuple(text, pixelSize, wrapWidth, align);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = drawCount_;
        return &it->second;
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                               : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                            : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &(texts_[key] = Cached{texture, w, h, drawCount_});
}

TTF_Font* SdlRenderer::font(int pixelSize) {
    if (!fontUsable_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // World texts that grow in a tween ask for many sizes; the drawn textures do not need their font.
    if (fonts_.size() >= 32) {
        for (auto& [size, open] : fonts_) TTF_CloseFont(open);
        fonts_.clear();
    }
    TTF_Font* f = TTF_OpenFont(settings_.fontPath.c_str(), pixelSize);
    if (!f) {
        Log::errorf("The font {} cannot be opened ({}); texts are not drawn", settings_.fontPath, TTF_GetError());
        fontUsable_ = false;
        return nullptr;
    }
    return fonts_[pixelSize] = f;
}

void SdlRenderer::evictUnused() {
    auto sweep = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (drawCount_ - it->second.lastUsed > kKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(sprites_);
    sweep(texts_);
}

}  // namespace orv
