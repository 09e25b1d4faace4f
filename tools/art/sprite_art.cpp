/*
 * Turns a text id such as "item/blue/package" into a picture. The id is split and lower-cased, its
 * first part picks a family of painters, and the painter fills shapes one over another on a
 * canvas. A shape is a function from a point to its signed distance, so outlines, unions and cuts
 * are plain arithmetic on floats, and the distance also gives the antialiasing. Painters measure
 * in the canvas's half-side, so a picture scales with its size, and later fills cover earlier
 * ones. A painter returns false for an id it doesn't recognise, and the entry point then draws a
 * placeholder instead.
 */
#include "tools/art/sprite_art.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/math.h"
#include "platform/piece_colours.h"

namespace orv {
namespace {

constexpr float kPi = 3.14159265f;

// Painters pass colours with straight alpha, but the canvas keeps its pixels in the same struct
// with r, g and b already multiplied by a. Convert when moving values from one to the other. The
// default is opaque black.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// Blends all four channels, alpha included, from a at t = 0 to b at t = 1. t isn't clamped here,
// so callers must keep it within that range or the colour runs past its ends.
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// A k below 1 darkens and a k above 1 brightens, with the channels stopped at 1. Alpha is left
// alone, so a translucent colour stays as translucent as it was.
Rgba shade(Rgba c, float k) { return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a}; }
Rgba withAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

const Rgba kWhite{1, 1, 1, 1};
const Rgba kBlack{0, 0, 0, 1};

// The six piece colours.
const std::array<Rgba, kPieceColours.size()> kPieceRgba = [] {
    // Copied entry by entry, so an index means the same colour here as in the platform's table.
    std::array<Rgba, kPieceColours.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Color& c = kPieceColours[i];
        out[i] = {c.r, c.g, c.b, c.a};
    }
    return out;
}();
// A name's position is the index colourIndex() returns, and that index goes straight into
// kPieceRgba. Keep the order in step with the platform's colours, and the list no longer than that
// table.
const std::array<std::string_view, 6> kColourNames{"red", "yellow", "green", "blue", "purple", "orange"};

// ---- signed distances, in pixels from the picture's centre, y downwards; negative inside ----

float len(Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }

float circle(Vec2 p, float r) { return len(p) - r; }

float roundedBox(Vec2 p, float halfW, float halfH, float radius) {
    // A radius larger than the box allows is cut to its shorter half side, so passing a very large
    // one gives a pill with half-round ends.
    radius = std::min({radius, halfW, halfH});
    // Folds the point into one quarter and measures it from the centre of that corner's arc. With
    // half sides of 10 and a radius of 4, the point (12, 0) gives qx = 6 and qy = -6, and the
    // result is 6 - 4 = 2, two pixels outside.
    float qx = std::fabs(p.x) - (halfW - radius), qy = std::fabs(p.y) - (halfH - radius);
    float outside = len({std::max(qx, 0.f), std::max(qy, 0.f)});
    // The middle term counts only inside, where both q values are negative and the first term is
    // zero. At the centre of that 10 by 10 box it gives -6, and less the radius that is -10, the
    // full depth.
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// Takes the distance to the nearest edge and flips its sign at each edge a ray from p crosses, so
// concave outlines such as stars work and the winding direction doesn't matter. The list must not
// be empty, and neighbouring corners must differ, since an edge of zero length divides by zero.
float polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = Vec2::dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        // The clamp keeps the nearest point on the edge itself rather than on the endless line
        // through it. Distances stay squared until the return, which saves a root per edge.
        Vec2 b = w - e * std::clamp(Vec2::dot(w, e) / Vec2::dot(e, e), 0.f, 1.f);
        d = std::min(d, Vec2::dot(b, b));
        // One comparison includes equality and the other doesn't, so a corner level with p belongs
        // to just one of the two edges that meet there. Counting it twice would turn the sign
        // wrong along that row.
        bool c1 = p.y >= v[i].y, c2 = (p.y < v[j].y), c3 = (e.x * w.y > e.y * w.x);
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Corners on a circle of radius r. As y points down, angles grow clockwise on the screen: a start
// of -90 puts the first corner at the top, and 0 puts it at the right. Three sides from -90 give
// -90, 30 and 150 degrees.
std::vector<Vec2> regular(int sides, float r, float startDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < sides; ++i) {
        float a = (startDeg + 360.f * static_cast<float>(i) / static_cast<float>(sides)) * kPi / 180;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

// Outer and inner corners take turns, starting with an outer one at the top. Five points make ten
// corners 36 degrees apart.
std::vector<Vec2> star(int points, float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = (-90.f + 180.f * static_cast<float>(i) / static_cast<float>(points)) * kPi / 180;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float halfThickness) {
    Vec2 pa = p - a, ba = b - a;
    // h is how far along the line the nearest point lies, held between the two ends. That is what
    // gives the line its round caps, which reach halfThickness beyond a and b. The ends must
    // differ, or this divides by zero.
    float h = std::clamp(Vec2::dot(pa, ba) / Vec2::dot(ba, ba), 0.f, 1.f);
    return len(pa - ba * h) - halfThickness;
}

float ellipse(Vec2 p, float rx, float ry) {
    // Good enough near the edge, which is all antialiasing needs.
    float k = len({p.x / rx, p.y / ry});
    // k is 1 on the edge, so the result is zero there and has the right sign on both sides, but
    // its size is exact only along the shorter axis. With radii 20 and 10, the point (0, 12) gives
    // 2, while (22, 0) gives 1 although it is 2 pixels out. Avoid building wide outlines from it.
    return (k - 1) * std::min(rx, ry);
}

// ---- the canvas: premultiplied colour, shapes filled with one pixel of antialiasing ----

class Canvas {
public:
    // Starts fully transparent. Both sides must be positive, and their product is formed as an int
    // before the cast, so it has to fit in one.
    Canvas(int w, int h, float pixelScale = 1)
        : w_(w), h_(h), scale_(pixelScale), px_(static_cast<std::size_t>(w * h), Rgba{0, 0, 0, 0}) {}

    [[nodiscard]] int width() const { return w_; }
    [[nodiscard]] int height() const { return h_; }
    // Half of the shorter side: the unit that square pictures are drawn in.
    [[nodiscard]] float unit() const { return static_cast<float>(std::min(w_, h_)) / 2; }
    [[nodiscard]] float halfW() const { return static_cast<float>(w_) / 2; }
    [[nodiscard]] float halfH() const { return static_cast<float>(h_) / 2; }
    // Pixels of this canvas per pixel of the logical screen: the measures given in pixels (a
    // panel's corner, a frame's line) grow with it, so a 2x picture is the 1x one, finer.
    [[nodiscard]] float px(float logicalPixels) const { return logicalPixels * scale_; }

    // Asks the shape about the centre of each pixel of the canvas and blends the paint in by how
    // much of the pixel is covered. The cost therefore depends on the canvas, not on the size of
    // the shape, and the order of calls is the order of the layers.
    template <class Shape, class Paint>
    void fillWith(const Shape& shape, const Paint& paint) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // Moves the origin to the middle of the picture and samples at pixel centres: a
                // width of 4 gives x = -1.5, -0.5, 0.5 and 1.5.
                Vec2 p{static_cast<float>(x) + 0.5f - halfW(), static_cast<float>(y) + 0.5f - halfH()};
                // Half a pixel inside the edge or deeper is full cover, the edge itself is half,
                // and half a pixel outside is none. This is why many outlines below stop 0.5 short
                // of the border: their soft edge then fits within the canvas. It also means shapes
                // must return distances in pixels, or their edges turn out too sharp or too
                // blurred.
                float coverage = std::clamp(0.5f - shape(p), 0.f, 1.f);
                if (coverage <= 0) continue;
                blend(px_[static_cast<std::size_t>(y * w_ + x)], paint(p), coverage);
            }
    }
    template <class Shape>
    void fill(const Shape& shape, Rgba colour) {
        fillWith(shape, [colour](Vec2) { return colour; });
    }

    // Undoes the premultiplication and packs each pixel as alpha, red, green and blue, from the
    // highest byte to the lowest.
    [[nodiscard]] Picture picture() const {
        Picture out{w_, h_, std::vector<std::uint32_t>(px_.size())};
        for (std::size_t i = 0; i < px_.size(); ++i) {
            const Rgba& c = px_[i];
            // Rounds to the nearest step instead of cutting off, and clamps first, because
            // dividing by alpha can land slightly above 1.
            auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
            float a = c.a;
            // A pixel nothing was drawn on has alpha 0, so it becomes plain zero rather than 0 /
            // 0. White at half alpha is stored as 0.5 in all channels, divides back to 1, and
            // comes out as 0x80FFFFFF.
            std::uint32_t r = a > 0 ? byte(c.r / a) : 0, g = a > 0 ? byte(c.g / a) : 0, b = a > 0 ? byte(c.b / a) : 0;
            out.pixels[i] = byte(a) << 24 | r << 16 | g << 8 | b;
        }
        return out;
    }

private:
    // Lays src over dst. src has straight alpha and is multiplied here, while dst is premultiplied
    // before and after. Half-covered white on an empty pixel gives 0.5 in all four channels, and
    // the same again gives 0.75.
    static void blend(Rgba& dst, Rgba src, float coverage) {
        float a = src.a * coverage;
        dst.r = src.r * a + dst.r * (1 - a);
        dst.g = src.g * a + dst.g * (1 - a);
        dst.b = src.b * a + dst.b * (1 - a);
        dst.a = a + dst.a * (1 - a);
    }

    int w_, h_;
    // Used by px() alone. Painters that measure purely in unit() come out the same whatever it is.
    float scale_ = 1;
    // Premultiplied pixels, row by row from the top: (x, y) is at y * w_ + x.
    std::vector<Rgba> px_{};
};

// ---- id parsing ----

std::vector<std::string> parts(std::string_view id) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The comparison includes the end, so there is at least one part, even for an empty id, and
    // paintById() can read the first without a check. A slash at the end adds an empty part: "ui/"
    // gives "ui" and "".
    while (start <= id.size()) {
        std::size_t slash = id.find('/', start);
        if (slash == std::string_view::npos) slash = id.size();
        std::string part(id.substr(start, slash - start));
        // The painters compare with lower-case names, so this is what makes ids independent of
        // case. The lambda takes an unsigned char because tolower() isn't defined for negative
        // values.
        std::transform(part.begin(), part.end(), part.begin(), [](unsigned char c) { return std::tolower(c); });
        out.push_back(std::move(part));
        start = slash + 1;
    }
    return out;
}

// Accepts a whole string that is a non-negative int. An empty string, trailing characters, a minus
// sign and a value too large for an int are all refused. out may be written even on failure, as
// with "12x", so read it only after true.
bool number(const std::string& s, int& out) {
    if (s.empty()) return false;
    auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
    return err == std::errc() && end == s.data() + s.size() && out >= 0;
}

bool colourIndex(const std::string& s, int& out) {
    if (number(s, out)) {
        // Wraps instead of refusing, so the result is always a valid index into kPieceRgba. With
        // six colours, 7 becomes 1.
        out %= static_cast<int>(kPieceRgba.size());
        return true;
    }
    for (std::size_t i = 0; i < kColourNames.size(); ++i)
        if (s == kColourNames[i]) {
            out = static_cast<int>(i);
            return true;
        }
    return false;
}

// ---- pieces ----

// Each colour has a shape of its own as well, so that colour-blind players can play.
float pieceShape(int colour, Vec2 p, float u) {
    // Subtracting a constant from a distance grows the shape by that much and rounds its corners,
    // which is how the polygons below lose their sharp points. Paints and marks all go through
    // this one function, so a changed outline carries over to the stripes too.
    switch (colour) {
        case 0: return circle(p, u * 0.80f);
        case 1: return roundedBox(p, u * 0.72f, u * 0.72f, u * 0.22f);
        case 2: return polygon(p, regular(4, u * 0.88f, -90)) - u * 0.06f;
        case 3: return polygon(p, regular(6, u * 0.82f, 0)) - u * 0.04f;
        // Adding a negative y to the point moves the shape down. The triangle's corners lie on a
        // circle, so it spans -0.86u to 0.43u and would sit too high; the shift makes that -0.74u
        // to 0.55u before rounding.
        case 4: return polygon(p + Vec2{0, -u * 0.12f}, regular(3, u * 0.86f, -90)) - u * 0.10f;
        // Index 5 and anything else out of the cases. Starting at 22.5 degrees gives the octagon a
        // flat top and bottom.
        default: return polygon(p, regular(8, u * 0.80f, 22.5f)) - u * 0.04f;
    }
}

// Three layers: the whole shape in a dark tone, a slightly smaller one with a gradient so that the
// dark one remains as a rim, and a highlight at the upper left. Colour and shape are separate
// because a piece without a colour still needs a shape.
void paintGem(Canvas& c, Rgba colour, int shapeIndex) {
    float u = c.unit();
    auto body = [&](Vec2 p) { return pieceShape(shapeIndex, p, u); };
    c.fill(body, shade(colour, 0.55f));
    // Adding to the distance shrinks the shape evenly on all sides, here by 0.07u, which is the
    // width of the rim.
    auto inner = [&](Vec2 p) { return body(p) + u * 0.07f; };
    c.fillWith(inner, [&](Vec2 p) {
        float t = std::clamp((p.y / u + 1) / 2, 0.f, 1.f);  // lighter at the top
        return mix(mix(colour, kWhite, 0.30f), shade(colour, 0.80f), t);
    });
    auto shine = [&](Vec2 p) { return ellipse(p - Vec2{-u * 0.25f, -u * 0.32f}, u * 0.24f, u * 0.13f); };
    c.fill(shine, withAlpha(kWhite, 0.55f));
}

// Draws over a finished gem. shape repeats the gem's inner outline, with the same 0.07u, so the
// stripes end at the rim instead of covering it; change both together.
void paintStripes(Canvas& c, Rgba colour, int shapeIndex, bool horizontal) {
    float u = c.unit();
    auto shape = [&](Vec2 p) { return pieceShape(shapeIndex, p, u) + u * 0.07f; };
    for (int i = -1; i <= 1; ++i) {
        float offset = static_cast<float>(i) * u * 0.36f;
        auto band = [&, offset](float halfWidth) {
            // offset and halfWidth are copied because this function is used after the call to
            // band() has returned, when a reference to its parameter would be dangling.
            return [&, offset, halfWidth](Vec2 p) {
                // The larger of two distances is the overlap of the shapes, so the band is cut to
                // the gem. In the same way, the smaller of two is their union, and a negated
                // distance is everything outside a shape. Much of what follows is built from these
                // three.
                return std::max(std::fabs((horizontal ? p.y : p.x) - offset) - halfWidth, shape(p));
            };
        };
        // A dark edge, so that the stripes show on the light colours too.
        c.fill(band(u * 0.12f), shade(colour, 0.5f));
        c.fill(band(u * 0.075f), withAlpha(kWhite, 0.95f));
    }
}

void paintPackage(Canvas& c) {
    float u = c.unit();
    // The absolute value of a distance turns a filled shape into its outline, and the subtraction
    // gives that line its half width. This one is 0.14u wide, centred on the box's edge.
    auto ring = [&](Vec2 p) { return std::fabs(roundedBox(p, u * 0.62f, u * 0.62f, u * 0.18f)) - u * 0.07f; };
    c.fill(ring, withAlpha(kWhite, 0.9f));
    // Centred on the middle of the ring's top side, hence the same 0.62u.
    auto knot = [&](Vec2 p) { return circle(p - Vec2{0, -u * 0.62f}, u * 0.14f); };
    c.fill(knot, kWhite);
}

void paintMarmalade(Canvas& c) {
    float u = c.unit();
    auto ring = [&](Vec2 p) { return std::fabs(circle(p, u * 0.42f)) - u * 0.07f; };
    c.fill(ring, withAlpha(kWhite, 0.85f));
    auto dot = [&](Vec2 p) { return circle(p, u * 0.16f); };
    c.fill(dot, withAlpha(kWhite, 0.95f));
}

// Shared by the spiral piece and the spiral blocker. It paints just the white mark, so the body
// must be on the canvas already.
void paintSpiralMark(Canvas& c) {
    float u = c.unit();
    auto swirl = [&](Vec2 p) {
        float r = len(p) / u, a = std::atan2(p.y, p.x);
        // An Archimedean spiral: the distance to the nearest turn of r = 0.12 + 0.1 * angle.
        float turn = 0.1f * 2 * kPi;
        // atan2 gives -pi to pi, and adding pi makes it 0 to 2 pi. k is then how far the point
        // lies beyond the innermost turn at that angle, as a share of u.
        float k = r - 0.12f - 0.1f * (a + kPi);
        // Takes away whole turns to leave the gap to the closest one. Straight to the right the
        // arm is at 0.12 + 0.314 = 0.434, so r = 0.5 leaves 0.066, just outside the half width of
        // 0.05. Rounding may also give -1, which makes the arm join up where the angle jumps from
        // pi to -pi.
        float nearest = k - std::round(k / turn) * turn;
        float d = std::fabs(nearest) * u - u * 0.05f;
        // The turns go on for ever, so they are cut off by a circle.
        return std::max(d, len(p) - u * 0.62f);
    };
    c.fill(swirl, withAlpha(kWhite, 0.9f));
}

void paintTimeBomb(Canvas& c) {
    float u = c.unit();
    auto ring = [&](Vec2 p) { return std::fabs(circle(p, u * 0.48f)) - u * 0.06f; };
    c.fill(ring, withAlpha(kBlack, 0.75f));
    // The fuse starts outside the ring at the upper right, and the spark below sits on its far
    // end. Move them together.
    auto fuse = [&](Vec2 p) { return segment(p, {u * 0.35f, -u * 0.55f}, {u * 0.6f, -u * 0.85f}, u * 0.05f); };
    c.fill(fuse, {0.25f, 0.2f, 0.15f, 1});
    auto spark = [&](Vec2 p) { return polygon(p - Vec2{u * 0.62f, -u * 0.86f}, star(5, u * 0.14f, u * 0.06f)); };
    c.fill(spark, {1, 0.9f, 0.3f, 1});
}

void paintMulticolour(Canvas& c) {
    float u = c.unit();
    auto ball = [&](Vec2 p) { return circle(p, u * 0.82f); };
    c.fill(ball, {0.22f, 0.12f, 0.08f, 1});
    auto inner = [&](Vec2 p) { return circle(p, u * 0.74f); };
    c.fillWith(inner, [&](Vec2 p) {
        // t isn't clamped, but the circle reaches only 0.74u, which keeps it inside 0 to 1.
        return mix({0.45f, 0.28f, 0.18f, 1}, {0.28f, 0.16f, 0.1f, 1}, (p.y / u + 1) / 2);
    });
    for (int i = 0; i < 12; ++i) {
        // Twelve dots 30 degrees apart, turned by 0.3 radians so that they don't line up with the
        // axes.
        float a = static_cast<float>(i) * 2 * kPi / 12 + 0.3f;
        // Even dots go on the outer circle and odd ones on the inner, which keeps neighbours
        // apart.
        float r = (i % 2 == 0 ? 0.5f : 0.25f) * u;
        Vec2 at{r * std::cos(a), r * std::sin(a)};
        auto dot = [&, at](Vec2 p) { return circle(p - at, u * 0.1f); };
        // With six colours, dots i and i + 6 match, so a colour shows up twice, on opposite sides
        // at the same distance.
        c.fill(dot, kPieceRgba[static_cast<std::size_t>(i) % kPieceRgba.size()]);
    }
    auto shine = [&](Vec2 p) { return ellipse(p - Vec2{-u * 0.28f, -u * 0.4f}, u * 0.22f, u * 0.1f); };
    c.fill(shine, withAlpha(kWhite, 0.4f));
}

void paintIngredient(Canvas& c, int which) {
    float u = c.unit();
    // Any non-negative index works, since only its parity counts. Ids wrap at six colours, which
    // is even, so "item/ingredient/7" still gives the odd picture after becoming 1.
    if (which % 2 == 0) {  // a hazelnut
        auto nut = [&](Vec2 p) { return ellipse(p - Vec2{0, u * 0.1f}, u * 0.62f, u * 0.68f); };
        c.fill(nut, {0.45f, 0.26f, 0.1f, 1});
        auto body = [&](Vec2 p) { return ellipse(p - Vec2{0, u * 0.12f}, u * 0.54f, u * 0.6f); };
        c.fill(body, {0.72f, 0.46f, 0.22f, 1});
        // The half plane above y = -0.3u cuts the circle down to a cap.
        auto cap = [&](Vec2 p) { return std::max(circle(p - Vec2{0, -u * 0.1f}, u * 0.62f), p.y + u * 0.3f); };
        c.fill(cap, {0.4f, 0.24f, 0.1f, 1});
    } else {  // a pair of cherries
        // Both stems run to the same upper point. They are drawn first so that the cherries cover
        // their lower ends.
        auto stem = [&](Vec2 p) {
            return std::min(segment(p, {-u * 0.3f, u * 0.25f}, {u * 0.1f, -u * 0.7f}, u * 0.05f),
                            segment(p, {u * 0.35f, u * 0.25f}, {u * 0.1f, -u * 0.7f}, u * 0.05f));
        };
        c.fill(stem, {0.3f, 0.5f, 0.15f, 1});
        for (float x : {-0.33f, 0.35f}) {
            auto cherry = [&, x](Vec2 p) { return circle(p - Vec2{x * u, u * 0.42f}, u * 0.34f); };
            c.fill(cherry, {0.75f, 0.05f, 0.15f, 1});
            auto shine = [&, x](Vec2 p) { return circle(p - Vec2{(x - 0.12f) * u, u * 0.3f}, u * 0.08f); };
            c.fill(shine, withAlpha(kWhite, 0.6f));
        }
    }
}

// The kind part of a piece id, in the spellings the game uses ("striped_v") and the kind names.
std::string pieceKind(const std::string& s) {
    // Brings the two spellings of each stripe direction down to one, because paintPiece() compares
    // with the long names only.
    if (s == "striped_v" || s == "vertical_striped") return "vertical_striped";
    if (s == "striped_h" || s == "horizontal_striped") return "horizontal_striped";
    if (s == "package" || s == "marmalade" || s == "spiral" || s == "timebomb" || s == "ingredient" ||
        s == "multicolor" || s == "none")
        return s;
    // Empty means an unknown kind, and paintItem() refuses the id on it. "none" is a known kind,
    // the plain piece.
    return "";
}

void paintPlus(Canvas& c) {
    float u = c.unit();
    c.fill([&](Vec2 p) { return circle(p, u * 0.8f); }, {0.15f, 0.6f, 0.2f, 1});
    c.fill([&](Vec2 p) { return circle(p, u * 0.7f); }, {0.3f, 0.85f, 0.35f, 1});
    auto plus = [&](Vec2 p) {
        return std::min(roundedBox(p, u * 0.45f, u * 0.12f, u * 0.05f), roundedBox(p, u * 0.12f, u * 0.45f, u * 0.05f));
    };
    c.fill(plus, kWhite);
}

// A piece of `kind` in `colour`; a colour of -1 is a piece with no colour of its own.
void paintPiece(Canvas& c, int colour, const std::string& kind) {
    if (kind == "multicolor") return paintMulticolour(c);
    // A missing colour counts as 0, so "item/ingredient" is the hazelnut.
    if (kind == "ingredient") return paintIngredient(c, std::max(colour, 0));
    // colour must be below the palette's size, which colourIndex() ensures for ids. Without a
    // colour the piece is a pale lilac and, by the next line, takes the shape of colour 0.
    const Rgba body = colour >= 0 ? kPieceRgba[static_cast<std::size_t>(colour)] : Rgba{0.78f, 0.74f, 0.86f, 1};
    const int shape = std::max(colour, 0);
    // The gem comes first because the marks are translucent and are blended over it. The kind
    // "none" matches none of the lines below and leaves the gem plain.
    paintGem(c, body, shape);
    if (kind == "horizontal_striped") paintStripes(c, body, shape, true);
    if (kind == "vertical_striped") paintStripes(c, body, shape, false);
    if (kind == "package") paintPackage(c);
    if (kind == "marmalade") paintMarmalade(c);
    if (kind == "spiral") paintSpiralMark(c);
    if (kind == "timebomb") paintTimeBomb(c);
}

// "item/<colour>", "item/<kind>/<colour>", "item/<colour>/<kind>", "item/<kind>".
bool paintItem(Canvas& c, const std::vector<std::string>& id) {
    // The count includes the leading "item", so one or two parts may follow it.
    if (id.size() < 2 || id.size() > 3) return false;
    if (id[1] == "plus5" && id.size() == 2) {
        paintPlus(c);
        return true;
    }
    int colour = -1;
    std::string kind;
    // The colour is tried first, then the kind, so both orders work: "item/blue/package" and
    // "item/package/blue" end up as colour 3 with the kind "package". No kind may therefore share
    // a name with a colour.
    if (colourIndex(id[1], colour)) {
        kind = id.size() == 3 ? pieceKind(id[2]) : "none";
    } else {
        kind = pieceKind(id[1]);
        // After a kind, a third part has to be a colour. Without one, colour stays at -1 and the
        // piece is drawn uncoloured.
        if (id.size() == 3 && !colourIndex(id[2], colour)) return false;
    }
    if (kind.empty()) return false;
    if (kind == "ingredient" && id.size() == 3 && colour < 0) return false;
    paintPiece(c, colour, kind);
    return true;
}

// ---- squares and blockers ----

void paintTile(Canvas& c, bool dark) {
    float u = c.unit();
    Rgba colour = dark ? Rgba{0.27f, 0.31f, 0.50f, 0.92f} : Rgba{0.36f, 0.41f, 0.62f, 0.92f};
    // Follows the canvas's own sides rather than unit(), so a tile that isn't square is still
    // filled to its border.
    auto tile = [&](Vec2 p) { return roundedBox(p, c.halfW() - 0.5f, c.halfH() - 0.5f, u * 0.08f); };
    c.fill(tile, colour);
}

// Small white pips along the bottom, one per layer still to break.
void paintLayerPips(Canvas& c, int layers) {
    if (layers <= 0) return;
    float u = c.unit();
    // More than five layers show as five pips, which is what fits across the square.
    int shown = std::min(layers, 5);
    float step = u * 0.3f;
    // Centres the row: three pips start at -0.3u and stand at -0.3u, 0 and 0.3u, while a single
    // one stands in the middle.
    float start = -step * static_cast<float>(shown - 1) / 2;
    for (int i = 0; i < shown; ++i) {
        Vec2 at{start + step * static_cast<float>(i), u * 0.78f};
        auto pip = [&, at](Vec2 p) { return circle(p - at, u * 0.1f); };
        // The dark disc below the white one leaves a thin outline, so the pips can be seen on pale
        // blockers such as sugar.
        c.fill(pip, {0.1f, 0.1f, 0.12f, 0.85f});
        auto inner = [&, at](Vec2 p) { return circle(p - at, u * 0.065f); };
        c.fill(inner, kWhite);
    }
}

// Returns the one name paintBlocker() compares with, or an empty string for an unknown blocker. A
// new kind needs an entry here and a branch there.
std::string blockerName(const std::string& s) {
    // The level format's kind names, lower-cased, and the short names.
    if (s == "jellyblock" || s == "jelly") return "jelly";
    if (s == "sugarsquare" || s == "sugar") return "sugar";
    if (s == "wireblock" || s == "wire") return "wire";
    if (s == "solidblock" || s == "solid") return "solid";
    if (s == "thrivingblock" || s == "thriving") return "thriving";
    if (s == "spiralblock" || s == "spiral") return "spiral";
    if (s == "undestrblock" || s == "undestroyable" || s == "undestr") return "undestroyable";
    if (s == "bigblock" || s == "big") return "big";
    if (s == "marshmello" || s == "marshmallow") return "marshmello";
    if (s == "chocolate" || s == "choco") return "choco";
    if (s == "chocospread") return "chocospread";
    return "";
}

// kind must come from blockerName() and not be empty: the last branch has no test of its own, so
// any name it doesn't know would be drawn as a chocolate bar.
void paintBlocker(Canvas& c, const std::string& kind, int layers) {
    float u = c.unit();
    // One layer gives 0, three give 0.36, and from four on it stays at 0.54, so a thick blocker
    // never goes black. The clamp also catches zero layers, which would come out as -0.18.
    const float depth = std::clamp(static_cast<float>(layers - 1) * 0.18f, 0.f, 0.54f);  // more layers: darker
    auto full = [&](Vec2 p) { return roundedBox(p, c.halfW() - 1, c.halfH() - 1, u * 0.14f); };
    if (kind == "jelly") {
        // Jelly is see-through, so further layers make it denser as well as darker. Three layers
        // give an alpha of 0.55 + 0.18 = 0.73 and a brightness of about 0.78.
        Rgba pink = shade({1.0f, 0.45f, 0.75f, 0.55f + depth * 0.5f}, 1 - depth * 0.6f);
        c.fill(full, pink);
        // A line that runs 0.08u inside the edge and follows its rounded corners.
        auto edge = [&](Vec2 p) { return std::fabs(full(p) + u * 0.08f) - u * 0.04f; };
        c.fill(edge, withAlpha(kWhite, 0.5f));
    } else if (kind == "sugar") {
        c.fill(full, shade({0.96f, 0.93f, 0.85f, 1}, 1 - depth * 0.5f));
        for (int i = 0; i < 9; ++i) {
            // A grid of three by three, with odd grains moved right and even ones left so that it
            // looks less regular.
            Vec2 at{(static_cast<float>(i % 3) - 1) * u * 0.5f + (i % 2 ? 0.1f : -0.1f) * u,
                    (static_cast<float>(i / 3) - 1) * u * 0.5f};  // NOLINT(bugprone-integer-division): the row
            auto grain = [&, at](Vec2 p) { return roundedBox(p - at, u * 0.08f, u * 0.08f, u * 0.02f); };
            c.fill(grain, {0.8f, 0.75f, 0.65f, 1});
        }
    } else if (kind == "wire") {
        auto bars = [&](Vec2 p) {
            // Distance to the nearest of the upright bars, which repeat every 0.5u with one
            // through the centre. At x = 0.6u the remainder is 0.35u, less 0.25u is 0.1u, the gap
            // to the bar at 0.5u.
            float gx = std::fabs(std::fmod(std::fabs(p.x) + u * 0.25f, u * 0.5f) - u * 0.25f);
            float gy = std::fabs(std::fmod(std::fabs(p.y) + u * 0.25f, u * 0.5f) - u * 0.25f);
            // The smaller of gx and gy joins both sets of bars, and full() trims them to the
            // square.
            return std::max(std::min(gx, gy) - u * 0.05f, full(p));
        };
        c.fill(bars, shade({0.75f, 0.78f, 0.82f, 1}, 1 - depth * 0.5f));
        auto frame = [&](Vec2 p) { return std::fabs(full(p) + u * 0.05f) - u * 0.05f; };
        c.fill(frame, {0.55f, 0.58f, 0.62f, 1});
    } else if (kind == "solid" || kind == "undestroyable") {
        Rgba stone = kind == "solid" ? Rgba{0.55f, 0.55f, 0.6f, 1} : Rgba{0.25f, 0.27f, 0.32f, 1};
        c.fill(full, shade(stone, 0.7f));
        // The smaller top leaves the darker stone visible around it as a bevel. Only the top gets
        // darker with the layers.
        auto top = [&](Vec2 p) { return full(p) + u * 0.12f; };
        c.fill(top, shade(stone, 1 - depth * 0.5f));
        if (kind == "undestroyable")
            for (Vec2 at : {Vec2{-0.6f, -0.6f}, Vec2{0.6f, -0.6f}, Vec2{-0.6f, 0.6f}, Vec2{0.6f, 0.6f}}) {
                auto rivet = [&, at](Vec2 p) { return circle(p - at * u, u * 0.09f); };
                c.fill(rivet, {0.7f, 0.72f, 0.78f, 1});
            }
        else {
            auto crack = [&](Vec2 p) {
                return std::min(segment(p, {-u * 0.3f, -u * 0.5f}, {0, 0}, u * 0.03f),
                                segment(p, {0, 0}, {u * 0.25f, u * 0.4f}, u * 0.03f));
            };
            c.fill(crack, shade(stone, 0.5f));
        }
    } else if (kind == "thriving") {
        c.fill(full, shade({0.2f, 0.55f, 0.2f, 1}, 1 - depth * 0.5f));
        for (int i = 0; i < 5; ++i) {
            float a = static_cast<float>(i) * 2 * kPi / 5;
            Vec2 at{u * 0.42f * std::cos(a), u * 0.42f * std::sin(a)};
            auto leaf = [&, at](Vec2 p) { return circle(p - at, u * 0.22f); };
            c.fill(leaf, {0.35f, 0.78f, 0.3f, 1});
        }
    } else if (kind == "spiral") {
        c.fill(full, shade({0.45f, 0.2f, 0.6f, 0.9f}, 1 - depth * 0.5f));
        paintSpiralMark(c);
    } else if (kind == "big") {
        c.fill(full, {0.45f, 0.28f, 0.12f, 1});
        for (int i = -1; i <= 1; ++i) {
            // The planks are 0.48u high and stand 0.6u apart, so 0.12u of the dark base shows
            // between them.
            float y = static_cast<float>(i) * u * 0.6f;
            auto plank = [&, y](Vec2 p) {
                return roundedBox(p - Vec2{0, y}, c.halfW() - u * 0.1f, u * 0.24f, u * 0.06f);
            };
            c.fill(plank, shade({0.72f, 0.5f, 0.26f, 1}, 1 - depth * 0.5f));
        }
    } else if (kind == "marshmello") {
        auto puff = [&](Vec2 p) { return roundedBox(p, c.halfW() - 2, c.halfH() - 2, u * 0.45f); };
        c.fill(puff, shade({1.0f, 0.86f, 0.9f, 1}, 1 - depth * 0.4f));
        auto shine = [&](Vec2 p) { return ellipse(p - Vec2{-u * 0.3f, -u * 0.4f}, u * 0.3f, u * 0.12f); };
        c.fill(shine, withAlpha(kWhite, 0.7f));
    } else if (kind == "chocospread") {
        // Melted chocolate: a round blob with drips, less tidy than the bar.
        auto blob = [&](Vec2 p) {
            float d = circle(p, u * 0.78f);
            // The drips start inside the circle, so the union has no gaps, and they end at
            // different places across the lower edge.
            for (float x : {-0.45f, 0.1f, 0.5f}) d = std::min(d, segment(p, {x * u, 0}, {x * u, u * 0.9f}, u * 0.14f));
            return d;
        };
        c.fill(blob, shade({0.38f, 0.2f, 0.09f, 1}, 1 - depth * 0.4f));
        auto shine = [&](Vec2 p) { return ellipse(p - Vec2{-u * 0.3f, -u * 0.35f}, u * 0.25f, u * 0.1f); };
        c.fill(shine, withAlpha(kWhite, 0.35f));
    } else {  // a chocolate bar
        c.fill(full, {0.3f, 0.16f, 0.07f, 1});
        // Pieces 0.72u wide at 0.45u from the centre leave a groove of 0.18u, where the darker
        // base shows.
        for (Vec2 at : {Vec2{-0.45f, -0.45f}, Vec2{0.45f, -0.45f}, Vec2{-0.45f, 0.45f}, Vec2{0.45f, 0.45f}}) {
            auto piece = [&, at](Vec2 p) { return roundedBox(p - at * u, u * 0.36f, u * 0.36f, u * 0.08f); };
            c.fill(piece, shade({0.5f, 0.3f, 0.15f, 1}, 1 - depth * 0.4f));
        }
    }
    // Last, so that the pips lie on top of the body, whatever the kind. Zero layers draw none.
    paintLayerPips(c, layers);
}

// "square/<light|dark|n>", "square/<blocker>[/<layers>]" and "block/<blocker>[/<layers>]".
bool paintSquare(Canvas& c, const std::vector<std::string>& id) {
    if (id.size() < 2) return false;
    // "block" takes blocker names only, so "block/light" is refused, while "square" takes the
    // tiles below as well. Without a third part, both mean one layer.
    if (id[0] == "block" && id.size() <= 3) {
        const std::string kind = blockerName(id[1]);
        int layers = 1;
        if (kind.empty() || (id.size() == 3 && !number(id[2], layers))) return false;
        paintBlocker(c, kind, layers);
        return true;
    }
    int n = 0;
    if (id.size() == 2 && (id[1] == "light" || id[1] == "dark" || id[1] == "empty" || number(id[1], n))) {
        // Odd numbers are dark and even ones light: "square/3" is dark, "square/4" light. "empty"
        // looks like the light tile.
        paintTile(c, id[1] == "dark" || (id[1] != "light" && id[1] != "empty" && n % 2 == 1));
        return true;
    }
    const std::string kind = blockerName(id[1]);
    // Reached by "square" ids that name a blocker, and by "block" ids with too many parts, which
    // are refused here.
    if (kind.empty() || id.size() > 3) return false;
    int layers = 1;
    if (id.size() == 3 && !number(id[2], layers)) return false;
    paintBlocker(c, kind, layers);
    return true;
}

// ---- interface pictures, in white so that a tint colours them ----

const Rgba kGrey{0.78f, 0.78f, 0.8f, 1};

// Declared early because the "boost" picture in paintUi() needs it.
void paintBadge(Canvas& c, Rgba colour);

// Matches one name and draws it, or returns false without touching the canvas. Pictures such as
// "hand", "plus", "off", "boost" and "pack" bring colours of their own. Sizes in c.px() follow the
// screen's scale, while those in u, hw and hh follow the picture.
bool paintUi(Canvas& c, const std::string& what) {
    float u = c.unit(), hw = c.halfW(), hh = c.halfH();
    // Makes the outline that fills the canvas up to its soft edge. radius is copied, since the
    // returned function outlives the call.
    auto whole = [&](float radius) {
        return [&, radius](Vec2 p) { return roundedBox(p, hw - 0.5f, hh - 0.5f, radius); };
    };
    if (what == "panel") {
        // The corner is 28 logical pixels, but never more than a quarter of the shorter side, so
        // small panels keep straight edges. A picture of 200 by 80 at scale 1 has u = 40 and gets
        // 20.
        float r = std::min(u * 0.5f, c.px(28));
        c.fill(whole(r), kGrey);
        // The radius shrinks along with the box, so the grey border stays about equally wide round
        // the corners.
        auto inner = [&, r](Vec2 p) { return roundedBox(p, hw - c.px(4), hh - c.px(4), r - c.px(3)); };
        c.fill(inner, kWhite);
    } else if (what == "button") {
        float r = std::min(u * 0.6f, c.px(30));
        c.fill(whole(r), {0.62f, 0.62f, 0.66f, 1});
        // The face is moved up by 0.06u and is shorter by the same at each end. Its top stays 3
        // logical pixels from the border, while the bottom leaves 0.12u more, which shows as a
        // thicker lower lip.
        auto face = [&, r](Vec2 p) {
            return roundedBox(p - Vec2{0, -u * 0.06f}, hw - c.px(3), hh - c.px(3) - u * 0.06f, r - c.px(2));
        };
        c.fill(face, kWhite);
        auto shine = [&](Vec2 p) { return roundedBox(p - Vec2{0, -hh * 0.45f}, hw * 0.8f, hh * 0.18f, hh * 0.18f); };
        c.fill(shine, withAlpha(kWhite, 0.6f));
    } else if (what == "bar") {
        // The radius is cut down inside roundedBox(), which gives the bar half-round ends.
        c.fill(whole(hh), kWhite);
    } else if (what == "frame") {
        auto ring = [&](Vec2 p) {
            // Half of the line is 2.5 and its centre lies 3 in from the border, so the frame stays
            // 0.5 clear of it and isn't clipped.
            return std::fabs(roundedBox(p, hw - c.px(3), hh - c.px(3), std::min(u * 0.4f, c.px(20)))) - c.px(2.5f);
        };
        c.fill(ring, kWhite);
    } else if (what == "circle") {
        c.fill([&](Vec2 p) { return circle(p, u - 0.5f); }, kWhite);
    } else if (what == "star") {
        c.fill(
            [&](Vec2 p) {
                // A star's lower points reach only 0.77u while its top reaches 0.95u. Moving it
                // down by 0.08u brings the two to about 0.85u and 0.87u, so it looks centred.
                return polygon(p - Vec2{0, u * 0.08f}, star(5, u * 0.95f, u * 0.42f)) - u * 0.03f;
            },
            kWhite);
    } else if (what == "heart") {
        // Two circles for the lobes joined with a triangle whose upper corners lie within them, so
        // the outline has no steps at the sides.
        auto heart = [&](Vec2 p) {
            float lobes = std::min(circle(p - Vec2{-u * 0.42f, -u * 0.3f}, u * 0.45f),
                                   circle(p - Vec2{u * 0.42f, -u * 0.3f}, u * 0.45f));
            float tip = polygon(p, {{-u * 0.84f, -u * 0.16f}, {u * 0.84f, -u * 0.16f}, {0, u * 0.85f}});
            return std::min(lobes, tip);
        };
        c.fill(heart, kWhite);
    } else if (what == "gem") {
        auto gem = [&](Vec2 p) {
            return polygon(p, {{-u * 0.5f, -u * 0.7f},
                               {u * 0.5f, -u * 0.7f},
                               {u * 0.9f, -u * 0.25f},
                               {0, u * 0.85f},
                               {-u * 0.9f, -u * 0.25f}});
        };
        c.fill(gem, kWhite);
        auto facet = [&](Vec2 p) {
            return polygon(p, {{-u * 0.45f, -u * 0.25f}, {u * 0.45f, -u * 0.25f}, {0, u * 0.75f}});
        };
        c.fill(facet, kGrey);
    } else if (what == "coin") {
        c.fill([&](Vec2 p) { return circle(p, u - 0.5f); }, kGrey);
        c.fill([&](Vec2 p) { return circle(p, u * 0.82f); }, kWhite);
        c.fill([&](Vec2 p) { return roundedBox(p, u * 0.14f, u * 0.45f, u * 0.1f); }, kGrey);
    } else if (what == "lock") {
        auto shackle = [&](Vec2 p) {
            // The upper half of a ring: the second distance cuts away everything below its centre.
            return std::max(std::fabs(circle(p - Vec2{0, -u * 0.2f}, u * 0.4f)) - u * 0.1f, p.y + u * 0.2f);
        };
        c.fill(shackle, kGrey);
        // The legs carry the half ring down to y = 0.13u. The body starts at -0.1u and is drawn
        // after them, so it hides their ends.
        auto legs = [&](Vec2 p) {
            return std::min(roundedBox(p - Vec2{-u * 0.4f, -u * 0.05f}, u * 0.1f, u * 0.18f, 0),
                            roundedBox(p - Vec2{u * 0.4f, -u * 0.05f}, u * 0.1f, u * 0.18f, 0));
        };
        c.fill(legs, kGrey);
        c.fill([&](Vec2 p) { return roundedBox(p - Vec2{0, u * 0.4f}, u * 0.7f, u * 0.5f, u * 0.12f); }, kWhite);
        c.fill([&](Vec2 p) { return circle(p - Vec2{0, u * 0.35f}, u * 0.12f); }, kGrey);
    } else if (what == "close") {
        c.fill([&](Vec2 p) { return circle(p, u - 0.5f); }, kWhite);
        auto cross = [&](Vec2 p) {
            return std::min(segment(p, {-u * 0.4f, -u * 0.4f}, {u * 0.4f, u * 0.4f}, u * 0.12f),
                            segment(p, {-u * 0.4f, u * 0.4f}, {u * 0.4f, -u * 0.4f}, u * 0.12f));
        };
        c.fill(cross, {0.35f, 0.35f, 0.4f, 1});
    } else if (what == "hand") {
        // A pointing hand, the fingertip up and to the left of the middle (-0.3, -0.9): the
        // tutorial puts that point on the square the finger presses.
        auto shape = [&](Vec2 p) {
            // The round tip reaches -0.76u - 0.15u = -0.91u, and that is the point named above. If
            // the finger moves or changes thickness, the tip moves with it.
            float finger = segment(p, {-u * 0.3f, -u * 0.76f}, {-u * 0.3f, u * 0.1f}, u * 0.15f);
            float palm = roundedBox(p - Vec2{u * 0.08f, u * 0.36f}, u * 0.44f, u * 0.36f, u * 0.2f);
            float knuckles = std::min({circle(p - Vec2{u * 0.0f, u * 0.02f}, u * 0.15f),
                                       circle(p - Vec2{u * 0.24f, u * 0.05f}, u * 0.14f),
                                       circle(p - Vec2{u * 0.44f, u * 0.12f}, u * 0.12f)});
            float thumb = segment(p, {-u * 0.3f, u * 0.42f}, {-u * 0.62f, u * 0.16f}, u * 0.13f);
            return std::min({finger, palm, knuckles, thumb});
        };
        auto cuff = [&](Vec2 p) { return roundedBox(p - Vec2{u * 0.1f, u * 0.8f}, u * 0.38f, u * 0.13f, u * 0.05f); };
        const Rgba outline{0.2f, 0.12f, 0.1f, 1};
        // Hand and cuff together, grown by 3 logical pixels and drawn first. The fills that follow
        // cover all but that rim, so it becomes one outline with no line between hand and cuff.
        c.fill([&](Vec2 p) { return std::min(shape(p), cuff(p)) - c.px(3); }, outline);
        c.fill(shape, {1.0f, 0.86f, 0.72f, 1});
        c.fill(
            [&](Vec2 p) {
                return segment(p, {-u * 0.3f, -u * 0.72f}, {-u * 0.3f, -u * 0.6f}, u * 0.07f);
            },
            {1.0f, 0.95f, 0.9f, 1});
        c.fill(cuff, {0.3f, 0.55f, 0.95f, 1});
    } else if (what == "check") {
        auto tick = [&](Vec2 p) {
            return std::min(segment(p, {-u * 0.6f, 0}, {-u * 0.15f, u * 0.45f}, u * 0.16f),
                            segment(p, {-u * 0.15f, u * 0.45f}, {u * 0.65f, -u * 0.5f}, u * 0.16f));
        };
        c.fill(tick, kWhite);
    } else if (what == "back") {
        auto arrow = [&](Vec2 p) {
            return std::min(polygon(p, {{-u * 0.85f, 0}, {-u * 0.1f, -u * 0.7f}, {-u * 0.1f, u * 0.7f}}),
                            roundedBox(p - Vec2{u * 0.35f, 0}, u * 0.5f, u * 0.22f, u * 0.05f));
        };
        c.fill(arrow, kWhite);
    } else if (what == "play") {
        c.fill([&](Vec2 p) { return polygon(p, regular(3, u * 0.85f, 0)) - u * 0.05f; }, kWhite);
    } else if (what == "pause") {
        c.fill(
            [&](Vec2 p) {
                return std::min(roundedBox(p - Vec2{-u * 0.32f, 0}, u * 0.17f, u * 0.62f, u * 0.06f),
                                roundedBox(p - Vec2{u * 0.32f, 0}, u * 0.17f, u * 0.62f, u * 0.06f));
            },
            kWhite);
    } else if (what == "gear") {
        auto gear = [&](Vec2 p) {
            float body = circle(p, u * 0.6f);
            float teeth = polygon(p, star(8, u * 0.9f, u * 0.62f)) - u * 0.04f;
            // Joins the disc and the eight teeth, then cuts the hole with the negated circle. The
            // hole stays transparent, so the background shows through.
            return std::max(std::min(body, teeth), -circle(p, u * 0.25f));
        };
        c.fill(gear, kWhite);
    } else if (what == "boost") {
        paintBadge(c, {0.95f, 0.7f, 0.15f, 1});
        c.fill(
            [&](Vec2 p) {
                return polygon(p, {{u * 0.1f, -u * 0.65f},
                                   {-u * 0.35f, u * 0.08f},
                                   {-u * 0.02f, u * 0.08f},
                                   {-u * 0.12f, u * 0.65f},
                                   {u * 0.35f, -u * 0.1f},
                                   {u * 0.02f, -u * 0.1f}});
            },
            kWhite);
    } else if (what == "uncheck") {
        c.fill([&](Vec2 p) { return std::fabs(roundedBox(p, u * 0.8f, u * 0.8f, u * 0.2f)) - u * 0.08f; }, kWhite);
    } else if (what == "plus") {
        c.fill([&](Vec2 p) { return circle(p, u - 0.5f); }, {0.15f, 0.6f, 0.2f, 1});
        c.fill([&](Vec2 p) { return circle(p, u * 0.86f); }, {0.3f, 0.82f, 0.35f, 1});
        c.fill(
            [&](Vec2 p) {
                return std::min(roundedBox(p, u * 0.55f, u * 0.14f, u * 0.06f),
                                roundedBox(p, u * 0.14f, u * 0.55f, u * 0.06f));
            },
            kWhite);
    } else if (what == "off") {  // a red slash over whatever it covers
        c.fill([&](Vec2 p) { return std::fabs(circle(p, u * 0.8f)) - u * 0.1f; }, {0.9f, 0.15f, 0.15f, 1});
        c.fill(
            [&](Vec2 p) {
                // 0.57u both across and down is about 0.81u from the centre, so the slash ends on
                // the ring.
                return segment(p, {-u * 0.57f, -u * 0.57f}, {u * 0.57f, u * 0.57f}, u * 0.1f);
            },
            {0.9f, 0.15f, 0.15f, 1});
    } else if (what == "sound") {
        auto speaker = [&](Vec2 p) {
            return std::min(roundedBox(p - Vec2{-u * 0.5f, 0}, u * 0.18f, u * 0.25f, u * 0.04f),
                            polygon(p, {{-u * 0.4f, -u * 0.25f},
                                        {u * 0.05f, -u * 0.65f},
                                        {u * 0.05f, u * 0.65f},
                                        {-u * 0.4f, u * 0.25f}}));
        };
        c.fill(speaker, kWhite);
        for (float r : {0.35f, 0.62f}) {
            auto wave = [&, r](Vec2 p) {
                // The second distance keeps only what lies to the right of 0.15u, leaving arcs
                // that open away from the speaker.
                return std::max(std::fabs(circle(p - Vec2{u * 0.05f, 0}, u * r)) - u * 0.06f, -(p.x - u * 0.15f));
            };
            c.fill(wave, kWhite);
        }
    } else if (what == "music") {
        auto note = [&](Vec2 p) {
            float heads = std::min(ellipse(p - Vec2{-u * 0.42f, u * 0.5f}, u * 0.26f, u * 0.2f),
                                   ellipse(p - Vec2{u * 0.38f, u * 0.35f}, u * 0.26f, u * 0.2f));
            float stems = std::min(roundedBox(p - Vec2{-u * 0.2f, -u * 0.1f}, u * 0.06f, u * 0.6f, 0),
                                   roundedBox(p - Vec2{u * 0.6f, -u * 0.25f}, u * 0.06f, u * 0.6f, 0));
            // The beam's outer corners match the outer edges and tops of the stems, at -0.26u,
            // -0.7u and 0.66u, -0.85u. Change the stems and these numbers have to follow.
            float beam = polygon(
                p,
                {{-u * 0.26f, -u * 0.7f}, {u * 0.66f, -u * 0.85f}, {u * 0.66f, -u * 0.62f}, {-u * 0.26f, -u * 0.47f}});
            return std::min({heads, stems, beam});
        };
        c.fill(note, kWhite);
    } else if (what == "pack") {  // a heap of gems
        // Drawn in this order, so the upper gem lies over the two below it. The numbers are
        // palette indexes.
        for (auto [at, colour] :
             {std::pair{Vec2{-0.4f, 0.3f}, 3}, std::pair{Vec2{0.4f, 0.3f}, 4}, std::pair{Vec2{0, -0.25f}, 0}}) {
            const Vec2 centre = at;  // clang 14 captures no structured binding
            auto gem = [&, centre](Vec2 p) {
                // Scaling the point up makes the shape smaller, here 0.9u / 1.9 or about 0.47u.
                // The distance must be divided by the same factor to be in pixels again, or the
                // edge would be too sharp.
                return polygon((p - centre * u) * 1.9f, regular(4, u * 0.9f, -90)) / 1.9f;
            };
            c.fill(gem, shade(kPieceRgba[static_cast<std::size_t>(colour)], 0.6f));
            auto face = [&, centre](Vec2 p) {
                return polygon((p - centre * u) * 1.9f, regular(4, u * 0.75f, -90)) / 1.9f;
            };
            c.fill(face, kPieceRgba[static_cast<std::size_t>(colour)]);
        }
    } else {
        return false;
    }
    return true;
}

// A round badge in `colour` that an icon is drawn on.
void paintBadge(Canvas& c, Rgba colour) {
    float u = c.unit();
    // The darker disc stays visible as a rim outside 0.88u.
    c.fill([&](Vec2 p) { return circle(p, u - 0.5f); }, shade(colour, 0.6f));
    c.fillWith([&](Vec2 p) { return circle(p, u * 0.88f); },
               [&](Vec2 p) { return mix(mix(colour, kWhite, 0.25f), colour, (p.y / u + 1) / 2); });
}

// Draws the inner picture at a smaller scale on the same canvas: the piece pictures on badges.
template <class Paint>
void inset(Canvas& c, float scale, const Paint& paint) {
    // The painter gets a canvas of its own, whose unit() is smaller, so it needs no knowledge of
    // the scale. At least one pixel is kept on each side, however small the target is.
    Canvas inner(std::max(1, static_cast<int>(static_cast<float>(c.width()) * scale)),
                 std::max(1, static_cast<int>(static_cast<float>(c.height()) * scale)));
    paint(inner);
    // picture() gives straight alpha, which is what blend() expects from a source. The
    // premultiplied pixels would be multiplied a second time and turn out too dark.
    Picture pic = inner.picture();
    const float dx = (static_cast<float>(c.width()) - static_cast<float>(pic.width)) / 2;
    const float dy = (static_cast<float>(c.height()) - static_cast<float>(pic.height)) / 2;
    c.fillWith(
        [&](Vec2 p) {
            // From the outer canvas's centre-based coordinates to the inner picture's, which count
            // from its upper left corner. dx and dy are the margins that centre it.
            float x = p.x + c.halfW() - dx, y = p.y + c.halfH() - dy;
            bool in = x >= 0 && y >= 0 && x < static_cast<float>(pic.width) && y < static_cast<float>(pic.height);
            // Not a true distance, just far enough from zero for full cover or none. The picture's
            // own alpha already holds its soft edges, so softening the border here would only blur
            // it.
            return in ? -1.f : 1.f;
        },
        [&](Vec2 p) {
            int x = static_cast<int>(p.x + c.halfW() - dx), y = static_cast<int>(p.y + c.halfH() - dy);
            // The clamp keeps the lookup within the picture even if rounding puts the point right
            // on its border.
            std::uint32_t v = pic.at(std::clamp(x, 0, pic.width - 1), std::clamp(y, 0, pic.height - 1));
            return Rgba{static_cast<float>(v >> 16 & 255) / 255, static_cast<float>(v >> 8 & 255) / 255,
                        static_cast<float>(v & 255) / 255, static_cast<float>(v >> 24) / 255};
        });
}

// Draws on a badge that is already there. The rim is centred on the edge of the face and so hides
// where the two meet.
void paintClock(Canvas& c) {
    float u = c.unit();
    c.fill([&](Vec2 p) { return circle(p, u * 0.62f); }, kWhite);
    c.fill([&](Vec2 p) { return std::fabs(circle(p, u * 0.62f)) - u * 0.06f; }, {0.25f, 0.25f, 0.3f, 1});
    c.fill(
        [&](Vec2 p) {
            return std::min(segment(p, {0, 0}, {0, -u * 0.42f}, u * 0.05f),
                            segment(p, {0, 0}, {u * 0.3f, u * 0.1f}, u * 0.05f));
        },
        {0.25f, 0.25f, 0.3f, 1});
}

// Body, highlight, fuse and spark, in this order so that the spark covers the fuse's end. Like the
// clock, it expects a badge below it.
void paintBomb(Canvas& c) {
    float u = c.unit();
    c.fill([&](Vec2 p) { return circle(p - Vec2{0, u * 0.1f}, u * 0.55f); }, {0.15f, 0.15f, 0.18f, 1});
    c.fill(
        [&](Vec2 p) {
            return ellipse(p - Vec2{-u * 0.2f, -u * 0.1f}, u * 0.15f, u * 0.08f);
        },
        withAlpha(kWhite, 0.5f));
    c.fill(
        [&](Vec2 p) {
            return segment(p, {u * 0.3f, -u * 0.35f}, {u * 0.5f, -u * 0.6f}, u * 0.06f);
        },
        {0.5f, 0.4f, 0.3f, 1});
    c.fill(
        [&](Vec2 p) {
            return polygon(p - Vec2{u * 0.55f, -u * 0.68f}, star(6, u * 0.18f, u * 0.07f));
        },
        {1, 0.8f, 0.2f, 1});
}

// "ui/boost/<BoostType>", "ui/star/empty", "ui/reward/<gems|lifes>", "ui/failed/<moves|time|bomb>".
bool paintUiDetail(Canvas& c, const std::string& group, const std::string& what) {
    float u = c.unit();
    if (group == "star" && what == "empty") {
        // Same outline as "star" in paintUi(), so a full star laid over the empty one covers it
        // exactly. Change one and the other has to change too.
        c.fill(
            [&](Vec2 p) {
                return polygon(p - Vec2{0, u * 0.08f}, star(5, u * 0.95f, u * 0.42f)) - u * 0.03f;
            },
            {0.25f, 0.22f, 0.3f, 1});
        c.fill(
            [&](Vec2 p) {
                return polygon(p - Vec2{0, u * 0.08f}, star(5, u * 0.75f, u * 0.33f));
            },
            {0.4f, 0.36f, 0.45f, 1});
        return true;
    }
    if (group == "reward") {
        if (what == "gems") return paintUi(c, "gem");
        if (what == "lifes" || what == "lives") {
            c.fill(
                [&](Vec2 p) {
                    float lobes = std::min(circle(p - Vec2{-u * 0.42f, -u * 0.3f}, u * 0.45f),
                                           circle(p - Vec2{u * 0.42f, -u * 0.3f}, u * 0.45f));
                    return std::min(lobes,
                                    polygon(p, {{-u * 0.84f, -u * 0.16f}, {u * 0.84f, -u * 0.16f}, {0, u * 0.85f}}));
                },
                {0.92f, 0.2f, 0.3f, 1});
            return true;
        }
        return false;
    }
    if (group == "failed") {
        // The badge is painted inside each known branch rather than before the tests, so an
        // unknown name leaves the canvas untouched.
        if (what == "time") {
            paintBadge(c, {0.85f, 0.3f, 0.3f, 1});
            paintClock(c);
        } else if (what == "moves") {
            paintBadge(c, {0.85f, 0.3f, 0.3f, 1});
            c.fill(
                [&](Vec2 p) {
                    return std::min(segment(p, {-u * 0.4f, -u * 0.4f}, {u * 0.4f, u * 0.4f}, u * 0.12f),
                                    segment(p, {-u * 0.4f, u * 0.4f}, {u * 0.4f, -u * 0.4f}, u * 0.12f));
                },
                kWhite);
        } else if (what == "bomb") {
            paintBadge(c, {0.85f, 0.3f, 0.3f, 1});
            paintBomb(c);
        } else {
            return false;
        }
        return true;
    }
    if (group != "boost") return false;
    // Each boost on a badge of its own colour, with the piece or thing it gives.
    const std::string& b = what;
    // The names are in lower case because parts() has already lowered the id, whatever the case of
    // the type's own names.
    if (b == "extramoves") {
        paintBadge(c, {0.25f, 0.55f, 0.95f, 1});
        c.fill(
            [&](Vec2 p) {
                return std::min(roundedBox(p, u * 0.5f, u * 0.13f, u * 0.05f),
                                roundedBox(p, u * 0.13f, u * 0.5f, u * 0.05f));
            },
            kWhite);
    } else if (b == "packages") {
        paintBadge(c, {0.95f, 0.55f, 0.15f, 1});
        // The piece is drawn by the same painter as on the board, so a change to it shows up on
        // the badge as well. The number is a fixed palette index, picked per boost.
        inset(c, 0.62f, [](Canvas& in) { paintPiece(in, 5, "package"); });
    } else if (b == "stripes") {
        paintBadge(c, {0.9f, 0.3f, 0.35f, 1});
        inset(c, 0.62f, [](Canvas& in) { paintPiece(in, 0, "horizontal_striped"); });
    } else if (b == "extratime") {
        paintBadge(c, {0.3f, 0.7f, 0.9f, 1});
        paintClock(c);
    } else if (b == "bomb") {
        paintBadge(c, {0.6f, 0.6f, 0.65f, 1});
        paintBomb(c);
    } else if (b == "multicolorcandy") {
        paintBadge(c, {0.55f, 0.3f, 0.75f, 1});
        inset(c, 0.62f, [](Canvas& in) { paintMulticolour(in); });
    } else if (b == "freemove") {
        paintBadge(c, {0.3f, 0.75f, 0.4f, 1});
        auto arrows = [&](Vec2 p) {
            float top =
                std::min(roundedBox(p - Vec2{-u * 0.1f, -u * 0.22f}, u * 0.35f, u * 0.08f, 0),
                         polygon(p, {{u * 0.25f, -u * 0.42f}, {u * 0.55f, -u * 0.22f}, {u * 0.25f, -u * 0.02f}}));
            float bottom =
                std::min(roundedBox(p - Vec2{u * 0.1f, u * 0.22f}, u * 0.35f, u * 0.08f, 0),
                         polygon(p, {{-u * 0.25f, u * 0.02f}, {-u * 0.55f, u * 0.22f}, {-u * 0.25f, u * 0.42f}}));
            return std::min(top, bottom);
        };
        c.fill(arrows, kWhite);
    } else if (b == "explodearea") {
        paintBadge(c, {0.95f, 0.75f, 0.15f, 1});
        c.fill([&](Vec2 p) { return polygon(p, star(8, u * 0.65f, u * 0.3f)); }, {1, 0.4f, 0.1f, 1});
        c.fill([&](Vec2 p) { return polygon(p, star(8, u * 0.35f, u * 0.16f)); }, {1, 0.95f, 0.6f, 1});
    } else if (b == "marmalade") {
        paintBadge(c, {0.95f, 0.45f, 0.7f, 1});
        inset(c, 0.62f, [](Canvas& in) { paintPiece(in, 2, "marmalade"); });
    } else if (b == "none") {
        paintBadge(c, {0.5f, 0.5f, 0.55f, 1});
    } else {
        return false;
    }
    return true;
}

bool paintShape(Canvas& c, const std::string& what) {
    float u = c.unit();
    // The edge lies exactly on the border. The outermost pixel centres are 0.5 inside it, so they
    // get full cover and the rectangle is opaque right to its corners.
    if (what == "rect")
        c.fill([&](Vec2 p) { return std::max(std::fabs(p.x) - c.halfW(), std::fabs(p.y) - c.halfH()); }, kWhite);
    else if (what == "circle") c.fill([&](Vec2 p) { return circle(p, u - 0.5f); }, kWhite);
    else if (what == "rounded")
        c.fill([&](Vec2 p) { return roundedBox(p, c.halfW() - 0.5f, c.halfH() - 0.5f, u * 0.3f); }, kWhite);
    else return false;
    return true;
}

bool paintFx(Canvas& c, const std::string& what) {
    float u = c.unit();
    // Alpha falls from 1 at the centre to 0 at u * reach, and a higher power gathers it in the
    // middle. Halfway out, a power of 1.5 leaves about 0.35 and 2.5 about 0.18.
    auto soft = [&](float reach, float power) {
        return [&, reach, power](Vec2 p) {
            return withAlpha(kWhite, std::pow(std::clamp(1 - len(p) / (u * reach), 0.f, 1.f), power));
        };
    };
    auto disc = [&](Vec2 p) { return circle(p, u - 0.5f); };
    if (what == "particle") c.fillWith(disc, soft(1, 1.5f));
    else if (what == "glow") c.fillWith(disc, soft(1, 2.5f));
    else if (what == "ring") c.fill([&](Vec2 p) { return std::fabs(circle(p, u * 0.8f)) - u * 0.08f; }, kWhite);
    else if (what == "star") c.fill([&](Vec2 p) { return polygon(p, star(4, u * 0.95f, u * 0.25f)); }, kWhite);
    else if (what == "beam") {
        // Bounded by the height alone, so the beam runs through both ends of the picture at full
        // strength and copies can be joined end to end. It fades only towards the top and bottom.
        auto band = [&](Vec2 p) { return std::fabs(p.y) - c.halfH(); };
        c.fillWith(band,
                   [&](Vec2 p) { return withAlpha(kWhite, std::clamp(1 - std::fabs(p.y) / c.halfH(), 0.f, 1.f)); });
    } else return false;
    return true;
}

// The boosts' blasts: a burst of fire for the bomb's one piece, a wider burst inside a shock ring
// for the area's 3 x 3 block. Drawn in colour, not for tinting.
bool paintEffect(Canvas& c, const std::string& what) {
    float u = c.unit();
    // Works like the soft paint in paintFx(), but scales the fade by the colour's own alpha, which
    // is thus the strength at the centre.
    auto glow = [&](float reach, Rgba colour) {
        c.fillWith([&](Vec2 p) { return circle(p, u * reach); },
                   [&, reach, colour](Vec2 p) {
                       return withAlpha(colour,
                                        colour.a * std::pow(std::clamp(1 - len(p) / (u * reach), 0.f, 1.f), 1.2f));
                   });
    };
    // Stars inside one another, from orange through yellow to a white core, all sized from outer.
    // The middle one has 8 points instead of 10, so its rays don't line up with those around it.
    auto burst = [&](float outer) {
        c.fill([&](Vec2 p) { return polygon(p, star(10, u * outer, u * outer * 0.5f)); }, {1, 0.42f, 0.08f, 0.95f});
        c.fill([&](Vec2 p) { return polygon(p, star(10, u * outer * 0.72f, u * outer * 0.38f)); },
               {1, 0.72f, 0.16f, 1});
        c.fill([&](Vec2 p) { return polygon(p, star(8, u * outer * 0.42f, u * outer * 0.24f)); }, {1, 0.96f, 0.7f, 1});
        c.fill([&](Vec2 p) { return circle(p, u * outer * 0.16f); }, kWhite);
    };
    if (what == "simple_explosion") {
        glow(1, {1, 0.6f, 0.2f, 0.7f});
        burst(0.85f);
    } else if (what == "area_explosion") {
        glow(1, {1, 0.5f, 0.15f, 0.55f});
        c.fill([&](Vec2 p) { return std::fabs(circle(p, u * 0.86f)) - u * 0.05f; }, {1, 0.85f, 0.45f, 0.9f});
        // A thin bright line on the same radius as the wide one, which gives the ring a glowing
        // core.
        c.fill([&](Vec2 p) { return std::fabs(circle(p, u * 0.86f)) - u * 0.02f; }, withAlpha(kWhite, 0.9f));
        for (int i = 0; i < 8; ++i) {  // sparks thrown out to the ring
            float a = static_cast<float>(i) * 2 * kPi / 8 + kPi / 8;
            // Sparks reach from 0.59u to 0.81u, which fills the space between the burst at 0.62u
            // and the inner edge of the ring. The extra pi / 8 turns them off the axes.
            Vec2 at{u * 0.7f * std::cos(a), u * 0.7f * std::sin(a)};
            c.fill([&, at](Vec2 p) { return polygon(p - at, star(4, u * 0.11f, u * 0.04f)); }, {1, 0.95f, 0.6f, 1});
        }
        burst(0.62f);
    } else {
        return false;
    }
    return true;
}

bool paintMap(Canvas& c, const std::string& what) {
    float u = c.unit();
    if (what == "level" || what == "locked") {
        // Both states share one drawing and differ in colours only, so a level keeps its outline
        // when it is unlocked.
        Rgba rim = what == "level" ? Rgba{0.85f, 0.55f, 0.1f, 1} : Rgba{0.4f, 0.4f, 0.45f, 1};
        Rgba face = what == "level" ? Rgba{1, 0.8f, 0.3f, 1} : Rgba{0.65f, 0.65f, 0.7f, 1};
        c.fill([&](Vec2 p) { return circle(p, u - 0.5f); }, rim);
        c.fillWith([&](Vec2 p) { return circle(p, u * 0.82f); },
                   [&](Vec2 p) { return mix(mix(face, kWhite, 0.3f), face, (p.y / u + 1) / 2); });
    } else if (what == "dot") {
        c.fill([&](Vec2 p) { return circle(p, u - 0.5f); }, {0.95f, 0.9f, 0.75f, 1});
    } else if (what == "avatar") {
        c.fill([&](Vec2 p) { return circle(p, u - 0.5f); }, kWhite);
        c.fill([&](Vec2 p) { return circle(p, u * 0.85f); }, {0.3f, 0.6f, 0.95f, 1});
        c.fill([&](Vec2 p) { return circle(p - Vec2{0, -u * 0.2f}, u * 0.3f); }, {1, 0.85f, 0.7f, 1});
        c.fill(
            [&](Vec2 p) {
                // The shoulders: a circle low in the picture, with everything above y = 0.2u cut
                // away so that it stays clear of the middle of the face.
                return std::max(circle(p - Vec2{0, u * 0.65f}, u * 0.5f), -p.y + u * 0.2f);
            },
            {1, 0.85f, 0.7f, 1});
    } else {
        return false;
    }
    return true;
}

void paintUnknown(Canvas& c) {
    c.fill([&](Vec2 p) { return std::max(std::fabs(p.x) - c.halfW(), std::fabs(p.y) - c.halfH()); }, kBlack);
    // Leaves a black border of 3 real pixels, not scaled ones. On a picture with a side of 6
    // pixels or less nothing is left inside it, and the placeholder is all black.
    c.fill([&](Vec2 p) { return std::max(std::fabs(p.x) - c.halfW() + 3, std::fabs(p.y) - c.halfH() + 3); },
           {1, 0, 1, 1});
}

bool paintById(Canvas& c, std::string_view id) {
    // Never empty, even for an empty id, so reading the first part below is fine.
    const std::vector<std::string> p = parts(id);
    const std::string& head = p[0];
    if (head == "item") return paintItem(c, p);
    if (head == "square" || head == "block") return paintSquare(c, p);
    // Three parts are allowed here for "ui" only. Items and squares check their own length, and
    // after the next line all the rest have exactly two.
    if (head == "ui" && p.size() == 3) return paintUiDetail(c, p[1], p[2]);
    if (p.size() != 2) return false;
    if (head == "ui") return paintUi(c, p[1]);
    if (head == "shape") return paintShape(c, p[1]);
    if (head == "fx") return paintFx(c, p[1]);
    if (head == "map") return paintMap(c, p[1]);
    if (head == "effect") return paintEffect(c, p[1]);
    if (head == "target" && p[1] == "star") {  // the score target's star, in gold
        const float u = c.unit();
        c.fill(
            [&](Vec2 q) {
                return polygon(q - Vec2{0, u * 0.08f}, star(5, u * 0.95f, u * 0.42f)) - u * 0.03f;
            },
            {0.85f, 0.55f, 0.1f, 1});
        c.fill(
            [&](Vec2 q) {
                return polygon(q - Vec2{0, u * 0.08f}, star(5, u * 0.78f, u * 0.34f));
            },
            {1, 0.84f, 0.3f, 1});
        return true;
    }
    return false;
}

}  // namespace

Picture SpriteArt::paint(std::string_view id, int width, int height, bool* known, float pixelScale) {
    // Sizes below 1 are raised to 1, so the canvas always has a pixel and unit() is never zero.
    Canvas canvas(std::max(width, 1), std::max(height, 1), pixelScale);
    bool ok = paintById(canvas, id);
    if (!ok) {
        // Starts from an empty canvas again, so nothing a painter may have drawn before giving up
        // can show. The scale is left out because the placeholder doesn't use it.
        canvas = Canvas(std::max(width, 1), std::max(height, 1));
        paintUnknown(canvas);
    }
    // known may be null. It is how a caller tells a real picture from the placeholder, since a
    // picture is returned either way.
    if (known) *known = ok;
    return canvas.picture();
}

// Really draws the id, on a canvas of 16 pixels to keep it cheap. As paint() takes the same path
// and no painter's answer depends on the size, the two can't disagree, and there is no separate
// list of names to maintain.
bool SpriteArt::knows(std::string_view id) {
    Canvas scratch(4, 4);
    return paintById(scratch, id);
}

}  // namespace orv
