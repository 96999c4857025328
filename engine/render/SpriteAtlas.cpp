/*
 * Loads sprite definitions from JSON and paints them into images on demand. LoadFile parses the
 * main file and its side files on workers, merges them and passes one document to LoadJson, which
 * builds a new set of entries and installs it only once the document has proved usable. Find
 * returns a Sprite for an entry, and the first GetImage call paints it: SpritePainter draws at an
 * enlarged scale and Downsample shrinks the result. The image is then kept in the entry, so later
 * calls reuse it.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <set>
#include <unordered_set>

#include "engine/base/Jobs.h"
#include "engine/base/Log.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Text.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Limit for each side of a sprite; the canvas it is painted on is larger still, by kSupersample in
// both directions.
constexpr int kMaxSpriteSide = 2048;
constexpr float kDefaultPPU = 100;

// What every entry of one file shares: named colours and the face parts.
struct AtlasShared {
    std::map<std::string, Color, std::less<>> palette;
    // Starts as an empty object, so looking up a slot in a file without face parts simply finds
    // nothing.
    Json faceParts = Json::object();
};
} // namespace

// One atlas entry. `def` stays raw JSON until painting, so a bad shape or colour is reported at
// the first GetImage, not at load. `image` is null until then.
struct SpriteData {
    std::string name;
    Vec2i size{32, 32};
    float ppu = kDefaultPPU;
    Vec2 pivot{0.5f, 0.5f};
    Border border;
    Json def;
    bool placeholder = false;
    std::shared_ptr<const AtlasShared> shared;
    std::shared_ptr<Image> image;
};

namespace {
// ---------------------------------------------------------------- drawing one sprite

class SpritePainter {
public:
    // Keeps a reference to the data, which must outlive the painter. `_m` is the shorter side and
    // the unit for radii, widths and text sizes: on a 64x32 sprite a radius of 0.5 is 16 pixels.
    SpritePainter(const SpriteData& s, Canvas2D& canvas, std::map<std::string, Color, std::less<>> roles)
        : _s(s), _c(canvas), _w(static_cast<float>(s.size.x)), _h(static_cast<float>(s.size.y)),
          _m(static_cast<float>(std::min(s.size.x, s.size.y))), _roles(std::move(roles)) {}

    // The order is back to front. Face also fills the colour roles, so layers and text can use
    // names such as "skin", while the shape drawn before it cannot.
    void Sprite() {
        const Json& d = _s.def;
        if (d.contains("shape")) TopShape(d);
        if (d.contains("face")) Face(d["face"]);
        if (d.contains("layers")) Layers(d["layers"]);
        if (d.contains("text")) TopText(d["text"]);
    }
    bool failed = false;

private:
    // Logs only the first problem of a sprite; drawing goes on with whatever fallback the caller
    // has.
    void Fail(const std::string& why) {
        if (!failed) Log::Errorf("Sprite \"{}\": {}", _s.name, why);
        failed = true;
    }

    // False means there is no colour to draw with, whether absent, "none" or wrong. Null and
    // "none" leave `out` alone, so a caller's preset default survives. Roles are searched before
    // the palette, and the palette before colour literals, so a face's "dark" hides a palette
    // entry of that name.
    bool ColorOf(const Json& j, Color& out) {
        if (j.is_null()) return false;
        if (!j.is_string()) {
            Fail("a colour must be a string like \"#RRGGBB\" or a palette name");
            return false;
        }
        const std::string v = j.get<std::string>();
        if (v == "none") return false;
        if (auto it = _roles.find(v); it != _roles.end()) return out = it->second, true;
        if (_s.shared) {
            if (auto it = _s.shared->palette.find(v); it != _s.shared->palette.end()) return out = it->second, true;
        }
        if (ParseColor(v, out)) return true;
        Fail("unknown colour \"" + v + "\"");
        return false;
    }

    // A value of the wrong type counts as missing and gives the default without an error.
    static float Num(const Json& j, const char* key, float def) {
        auto it = j.find(key);
        return it != j.end() && it->is_number() ? it->get<float>() : def;
    }
    // Unit point (y down) -> sprite pixels.
    Vec2 P(const Json& j) {
        if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) {
            Fail("a point must be [x, y]");
            return {};
        }
        // Each axis scales by its own side: [0.5, 0.25] on a 64x32 sprite is (32, 8).
        return {j[0].get<float>() * _w, j[1].get<float>() * _h};
    }
    Rect R(const Json& j) {
        if (!j.is_array() || j.size() < 4) {
            Fail("a rect must be [x, y, width, height]");
            // A malformed rect falls back to the whole sprite, so the shape still shows.
            return {0, 0, _w, _h};
        }
        return {j[0].get<float>() * _w, j[1].get<float>() * _h, j[2].get<float>() * _w, j[3].get<float>() * _h};
    }

    static std::vector<Vec2> Heart(Vec2 c, float size) {
        std::vector<Vec2> pts;
        // The curve is 32 units wide and runs from -17 at the tip to about 12 at the lobes. Adding
        // 2.5 to y centres it on `c`, and y is subtracted because the curve points up while sprite
        // pixels count down. With size 34, k is 1 and the tip lies 14.5 pixels below the centre.
        const float k = size / 34.f;
        for (int i = 0; i < 72; ++i) {
            const float t = 2 * kPi * i / 72;
            const float x = 16 * std::pow(std::sin(t), 3.f);
            const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            pts.push_back({c.x + x * k, c.y - (y + 2.5f) * k});
        }
        return pts;
    }

    // The points come in facing right within a unit square. "down" swaps the axes, taking the tip
    // (1, 0.5) to (0.5, 1), and "up" takes it to (0.5, 0). Swapping also mirrors, which does not
    // show because the shapes passed in are symmetric about y = 0.5. An unknown direction stays
    // right.
    static std::vector<Vec2> Directed(std::vector<Vec2> unit, Rect r, const std::string& dir) {
        for (Vec2& p : unit) {
            Vec2 q = p;
            if (dir == "left") q = {1 - p.x, p.y};
            else if (dir == "down") q = {p.y, p.x};
            else if (dir == "up") q = {p.y, 1 - p.x};
            p = {r.x + q.x * r.width, r.y + q.y * r.height};
        }
        return unit;
    }

    static std::vector<Vec2> Gear(Vec2 c, float radius, int teeth, float depth) {
        std::vector<Vec2> pts;
        // Bounds the point count and keeps the divisions by `teeth` valid when the file gives zero
        // or a negative number.
        teeth = std::clamp(teeth, 3, 64);
        const float inner = radius * (1 - depth);
        for (int i = 0; i < teeth; ++i) {
            const float a = 2 * kPi * i / teeth, step = 2 * kPi / teeth;
            // Four points make a tooth: root, tip, tip, root. With 8 teeth the step is 45 degrees,
            // so the tooth is 22.5 degrees wide at the root and 13.5 at the tip; the gap to the
            // next one is a straight edge.
            const float angles[4] = {a - step * 0.25f, a - step * 0.15f, a + step * 0.15f, a + step * 0.25f};
            const float radii[4] = {inner, radius, radius, inner};
            for (int k = 0; k < 4; ++k) pts.push_back({c.x + std::cos(angles[k]) * radii[k], c.y + std::sin(angles[k]) * radii[k]});
        }
        return pts;
    }

    // The outline of a shape primitive in sprite pixels; `open` set for lines and arcs.
    std::vector<Vec2> Outline(const std::string& type, const Json& j, bool& open) {
        open = false;
        if (type == "rect" || type == "roundrect") {
            const Rect r = R(j.value("rect", Json::array({0, 0, 1, 1})));
            return RoundedRectPoints(r, Num(j, "radius", 0) * _m, 0);
        }
        if (type == "capsule") {
            const Rect r = R(j.value("rect", Json::array({0, 0, 1, 1})));
            return RoundedRectPoints(r, std::min(r.width, r.height) / 2, 0);
        }
        // The segment count is taken from the enlarged radius, since the canvas is scaled by
        // kSupersample and a count for the final size would show corners there.
        if (type == "circle" || type == "ring") return EllipsePoints(P(j.value("center", Json::array({0.5, 0.5}))), Vec2{1, 1} * (Num(j, "radius", 0.5f) * _m), 0, SegmentsForRadius(Num(j, "radius", 0.5f) * _m * SpriteAtlas::kSupersample));
        if (type == "ellipse") {
            const Json& rr = j.value("radii", Json::array({0.5, 0.5}));
            const Vec2 radii{rr[0].get<float>() * _w, rr[1].get<float>() * _h};
            return EllipsePoints(P(j.value("center", Json::array({0.5, 0.5}))), radii, Num(j, "rotation", 0), SegmentsForRadius(std::max(radii.x, radii.y) * SpriteAtlas::kSupersample));
        }
        if (type == "polygon" || type == "line") {
            std::vector<Vec2> pts;
            for (const Json& p : j.value("points", Json::array())) pts.push_back(P(p));
            // Only a line can be open; a polygon is closed whatever its "closed" key says.
            open = type == "line" && !j.value("closed", false);
            if (pts.size() < 2) Fail("\"" + type + "\" needs points");
            return pts;
        }
        if (type == "triangle") {
            const Rect r = R(j.value("rect", Json::array({0, 0, 1, 1})));
            return Directed({{0, 0}, {1, 0.5f}, {0, 1}}, r, j.value("direction", std::string("up")));
        }
        if (type == "arrow") {
            const Rect r = R(j.value("rect", Json::array({0, 0, 1, 1})));
            // Fractions of the unit square: a head of 0.5 starts at x = 0.5, and a shaft of 0.4
            // fills y from 0.3 to 0.7. The lower limit keeps both from vanishing.
            const float hd = std::clamp(Num(j, "head", 0.5f), 0.05f, 1.f), sh = std::clamp(Num(j, "shaft", 0.4f), 0.05f, 1.f);
            return Directed({{0, 0.5f - sh / 2}, {1 - hd, 0.5f - sh / 2}, {1 - hd, 0}, {1, 0.5f}, {1 - hd, 1}, {1 - hd, 0.5f + sh / 2}, {0, 0.5f + sh / 2}},
                            r, j.value("direction", std::string("right")));
        }
        if (type == "star") {
            const float r = Num(j, "radius", 0.5f) * _m;
            return StarPoints(P(j.value("center", Json::array({0.5, 0.5}))), r, r * Num(j, "inner", 0.45f),
                              j.value("points", 5), Num(j, "rotation", 0) + 180.f);
        }
        if (type == "heart") return Heart(P(j.value("center", Json::array({0.5, 0.5}))), Num(j, "size", 1) * _m);
        if (type == "gear")
            return Gear(P(j.value("center", Json::array({0.5, 0.5}))), Num(j, "radius", 0.5f) * _m, j.value("teeth", 8), Num(j, "depth", 0.22f));
        if (type == "arc" || type == "pie") {
            const Vec2 c = P(j.value("center", Json::array({0.5, 0.5})));
            const float r = Num(j, "radius", 0.5f) * _m;
            auto pts = ArcPoints(c, r, Num(j, "from", 0), Num(j, "to", 360), 0);
            // The centre goes first, so closing the outline draws both straight edges of the
            // slice; an arc stays open instead.
            if (type == "pie") pts.insert(pts.begin(), c);
            else open = true;
            return pts;
        }
        Fail("unknown shape \"" + type + "\"");
        return {};
    }

    // `strokeWidth` is in sprite pixels and wins when above zero; otherwise "width" applies as a
    // fraction of the shorter side.
    void Shape(const std::string& type, const Json& j, float strokeWidth) {
        bool open = false;
        std::vector<Vec2> pts = Outline(type, j, open);
        if (pts.size() < 2) return;
        // Turns the shape about the middle of its bounding box. Star and ellipse are left out
        // because Outline has already applied their rotation, which would otherwise count twice.
        if (const float rot = Num(j, "rotation", 0); rot != 0 && type != "star" && type != "ellipse") {
            Vec2 lo = pts[0], hi = pts[0];
            for (Vec2 p : pts) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            const Vec2 c = (lo + hi) * 0.5f;
            const Affine2D m = Affine2D::Translate(c) * Affine2D::Rotation(rot) * Affine2D::Translate(-c);
            for (Vec2& p : pts) p = m.Apply(p);
        }
        const bool cut = j.value("cut", false);
        // With blending off, the fully transparent fill replaces the pixels below it and so
        // punches a hole. Alpha blending has to be restored at the end, or later layers would
        // overwrite instead of blend.
        if (cut) _c.SetBlendMode(BlendMode::None);
        const float alpha = Num(j, "alpha", 1);
        Color fill, stroke, gradient;
        const bool hasFill = !open && type != "ring" && (cut || ColorOf(j.value("fill", Json()), fill));
        if (cut) fill = Color::Clear();
        // ColorOf must come first in this condition: it also fills in `stroke`, which a ring or an
        // open line needs as well.
        const bool hasStroke = ColorOf(j.value("stroke", Json()), stroke) || type == "ring" || open;
        // Rings and open lines have no interior, so without a "stroke" key their "fill" colours
        // the line, with black as the last resort.
        if ((type == "ring" || open) && !j.contains("stroke")) {
            if (!ColorOf(j.value("fill", Json()), stroke)) stroke = Color::Black();
        }
        fill.a *= alpha;
        stroke.a *= alpha;
        if (hasFill) {
            if (ColorOf(j.value("gradient", Json()), gradient)) {
                gradient.a *= alpha;
                float y0 = pts[0].y, y1 = pts[0].y;
                for (Vec2 p : pts) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                std::vector<Vertex2D> v;
                // The colour runs from `fill` at the top to `gradient` at the bottom. For a shape
                // from y 10 to 50, a point at y 20 gets a quarter of the gradient colour. A shape
                // without height takes plain `fill`, avoiding a division by zero.
                for (Vec2 p : pts) v.push_back({p, Color::Lerp(fill, gradient, y1 > y0 ? (p.y - y0) / (y1 - y0) : 0), {}});
                const auto idx = Triangulate(pts);
                _c.DrawTriangles(v, idx);
            } else {
                _c.FillPolygon(pts, fill);
            }
        }
        if (hasStroke && !cut) {
            const float w = strokeWidth > 0 ? strokeWidth : Num(j, "width", 0.05f) * _m;
            _c.DrawPolyline(pts, stroke, w, !open);
            if (open && j.value("roundCaps", true)) {
                _c.FillCircle(pts.front(), w / 2, stroke);
                _c.FillCircle(pts.back(), w / 2, stroke);
            }
        }
        if (cut) _c.SetBlendMode(BlendMode::Alpha);
    }

    // Takes a bare string or an object; in an object "glyph" wins over "text", and "fill" over
    // "color".
    void Text(const Json& j, Vec2 center, float defaultSize) {
        std::string glyph = j.is_string() ? j.get<std::string>() : j.value("glyph", j.value("text", std::string()));
        if (glyph.empty()) return;
        Color color = Color::White();
        const Json colorJson = j.is_object() ? j.value("fill", j.value("color", Json())) : Json();
        ColorOf(colorJson, color);
        TextStyle st;
        st.size = (j.is_object() ? Num(j, "size", defaultSize) : defaultSize) * _m;
        st.color = color;
        st.bold = j.is_object() ? j.value("bold", true) : true;
        st.align = HAlign::Center;
        st.valign = VAlign::Middle;
        st.wrap = false;
        st.rich = false;
        if (j.is_object() && j.contains("center")) center = P(j["center"]);
        // The box is twice the sprite's size and centred on the point, which leaves wide glyphs
        // room past the edges. For a 64x64 sprite centred at (32, 32) it starts at (-32, -32) and
        // is 128 on each side.
        _c.DrawText(glyph, {center.x - _w, center.y - _h, 2 * _w, 2 * _h}, st);
    }

    // Serves both a sprite's own "layers" and the lists that make up face parts. Entries paint in
    // list order, later ones on top, and those that are not objects are passed over.
    void Layers(const Json& layers) {
        if (!layers.is_array()) {
            Fail("\"layers\" must be a list");
            return;
        }
        for (const Json& l : layers) {
            if (!l.is_object()) continue;
            const std::string type = l.value("type", std::string());
            if (type == "text") Text(l, {_w / 2, _h / 2}, 0.6f);
            else Shape(type, l, 0);
        }
    }

    // The top-level keys count in sprite pixels, while Outline reads fractions, so this rewrites a
    // copy of the definition before drawing it.
    void TopShape(const Json& d) {
        const std::string type = d.value("shape", std::string("rect"));
        const float ow = std::max(0.f, Num(d, "outlineWidth", d.contains("outline") ? 4.f : 0.f));
        // The outline is stroked on the edge of a box inset by half its width, so it stays inside.
        Json j = d;
        // On a 64x64 sprite with an outline of 4, each inset is 0.03125. A circle gets radius
        // 0.46875, or 30 pixels, and its stroke reaches 2 further, exactly to the edge.
        const float ix = ow / 2 / _w, iy = ow / 2 / _h;
        j["rect"] = Json::array({ix, iy, 1 - 2 * ix, 1 - 2 * iy});
        j["center"] = Json::array({0.5, 0.5});
        // Other types, such as a rounded rect, give their corner radius in pixels. Dividing by
        // `_m` cancels the multiplication in Outline: 8 on a 64-pixel side becomes 0.125 and then
        // 8 again.
        j["radius"] = type == "circle" || type == "ring" || type == "star" || type == "gear" ? (0.5f - ow / 2 / _m)
                                                                                              : Num(d, "radius", 0) / _m;
        if (type == "ellipse") j["radii"] = Json::array({0.5f - ix, 0.5f - iy});
        if (type == "heart") j["size"] = 1 - ow / _m;
        // Only "outline" sets the edge at this level; a stray "stroke" is removed so that Shape
        // does not draw it.
        if (d.contains("outline")) j["stroke"] = d["outline"];
        else j.erase("stroke");
        j.erase("rotation");
        Shape(type, j, ow);
    }

    void TopText(const Json& t) { Text(t, {_w / 2, _h / 2}, 0.6f); }

    void Face(const Json& f) {
        if (!f.is_object()) {
            Fail("\"face\" must be an object of parts");
            return;
        }
        // Colour roles the parts refer to; the darker and lighter skin are derived.
        auto role = [&](const char* key, Color def) {
            Color c = def;
            if (f.contains(key)) ColorOf(f[key], c);
            _roles[key] = c;
            return c;
        };
        const Color skin = role("skin", Color::FromRGBA8(240, 200, 80));
        role("accent", Color::Lerp(skin, Color::White(), 0.6f));
        role("dark", Color::FromRGBA8(40, 36, 48));
        role("extra", Color::FromRGBA8(230, 80, 90));
        role("eyeColor", Color::FromRGBA8(40, 36, 48));
        _roles["skinDark"] = Color::Lerp(skin, Color::Black(), 0.35f);
        _roles["skinLight"] = Color::Lerp(skin, Color::White(), 0.35f);
        // Without an "outline" key the edge is the skin darkened by half: (240, 200, 80) gives
        // about (120, 100, 40). The empty colour set otherwise is replaced by the next line.
        _roles["outline"] = f.contains("outline") ? Color() : Color::Lerp(skin, Color::Black(), 0.5f);
        if (f.contains("outline")) role("outline", Color::Black());
        if (!_s.shared) return;
        const Json& parts = _s.shared->faceParts;
        // This list is the paint order, from the back part up to the hat, regardless of how the
        // keys are ordered in the file.
        for (const char* slot : {"back", "ears", "head", "muzzle", "cheeks", "eyes", "mouth", "hat"}) {
            if (!f.contains(slot)) continue;
            const std::string choice = f[slot].get<std::string>();
            if (choice == "none" || choice.empty()) continue;
            const auto partSlot = parts.find(slot);
            if (partSlot == parts.end() || !partSlot->contains(choice)) {
                Fail(std::string("no face part \"") + choice + "\" for \"" + slot + "\"");
                continue;
            }
            Layers((*partSlot)[choice]);
        }
    }

    const SpriteData& _s;
    Canvas2D& _c;
    float _w, _h, _m;
    std::map<std::string, Color, std::less<>> _roles;
};

// Averages k x k blocks, weighting colour by alpha so edges do not darken.
std::shared_ptr<Image> Downsample(const Image& big, int k, int w, int h) {
    auto out = Image::Create(w, h);
    if (!out) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    const Color c = big.GetPixel(x * k + i, y * k + j);
                    // With k = 2, two opaque red samples and two clear ones sum to r = 2 and a =
                    // 2, giving full red at alpha 0.5. Averaging the colours alone would give a
                    // half-dark red.
                    r += c.r * c.a; g += c.g * c.a; b += c.b * c.a; a += c.a;
                }
            // A block without any coverage has no colour to divide out, so it becomes clear.
            out->SetPixel(x, y, a > 0 ? Color{r / a, g / a, b / a, a / (k * k)} : Color::Clear());
        }
    out->MarkChanged();
    return out;
}

// Squares of 8 pixels, so the 32x32 placeholder shows four by four of them.
std::shared_ptr<Image> Checker(int w, int h) {
    auto img = Image::Create(w, h);
    if (!img) return nullptr;
    const Color magenta{1, 0, 1, 1}, black{0, 0, 0, 1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img->SetPixel(x, y, ((x / 8 + y / 8) % 2 == 0) ? magenta : black);
    img->MarkChanged();
    return img;
}

// A canvas or capture that cannot be had also ends in the checker, so the failure is visible on
// screen instead of leaving a gap.
std::shared_ptr<Image> Paint(const SpriteData& s) {
    if (s.placeholder) return Checker(s.size.x, s.size.y);
    constexpr int k = SpriteAtlas::kSupersample;
    auto canvas = SurfaceCanvas::Create(s.size.x * k, s.size.y * k);
    if (!canvas) return Checker(s.size.x, s.size.y);
    canvas->Clear(Color::Clear());
    // Enlarges everything by k, which lets the painter work in sprite pixels without knowing about
    // supersampling.
    canvas->SetTransform(Affine2D::Scaling({static_cast<float>(k), static_cast<float>(k)}));
    SpritePainter painter(s, *canvas, {});
    painter.Sprite();
    auto big = canvas->Capture();
    if (!big) return Checker(s.size.x, s.size.y);
    return Downsample(*big, k, s.size.x, s.size.y);
}
} // namespace

// ---------------------------------------------------------------- Sprite

namespace {
// Name returns a reference, so an empty Sprite needs a string that outlives the call.
const std::string kEmptyName;
}
const std::string& Sprite::Name() const { return _data ? _data->name : kEmptyName; }
Vec2i Sprite::PixelSize() const { return _data ? _data->size : Vec2i{}; }
float Sprite::PixelsPerUnit() const { return _data ? _data->ppu : kDefaultPPU; }
Vec2 Sprite::Size() const {
    // World units: 64 pixels at 100 per unit is 0.64. LoadJson replaces any `ppu` that is not
    // above zero, so the division holds.
    return _data ? Vec2{_data->size.x / _data->ppu, _data->size.y / _data->ppu} : Vec2{};
}
Vec2 Sprite::Pivot() const { return _data ? _data->pivot : Vec2{0.5f, 0.5f}; }
Border Sprite::GetBorder() const { return _data ? _data->border : Border{}; }
bool Sprite::IsPlaceholder() const { return _data && _data->placeholder; }
std::shared_ptr<Image> Sprite::GetImage() const {
    if (!_data) return nullptr;
    // Paints on first use. A null result is not remembered, so the next call tries again.
    if (!_data->image) _data->image = Paint(*_data);
    return _data->image;
}

// ---------------------------------------------------------------- SpriteAtlas

struct SpriteAtlas::Impl {
    std::map<std::string, std::shared_ptr<SpriteData>, std::less<>> entries;
    // The map sorts by name, so the document's own order is kept here for Names.
    std::vector<std::string> order;
    std::set<std::string, std::less<>> reported;
    // Neither loading nor Clear touches this, so one placeholder serves the atlas for its whole
    // life.
    std::shared_ptr<SpriteData> placeholder;
};

SpriteAtlas::SpriteAtlas() : _impl(std::make_unique<Impl>()) {}
SpriteAtlas::~SpriteAtlas() = default;

SpriteAtlas& SpriteAtlas::Shared() {
    static SpriteAtlas atlas;
    return atlas;
}

bool SpriteAtlas::Load(const std::string& path) { return Shared().LoadFile(path); }
Sprite SpriteAtlas::Get(std::string_view name) { return Shared().Find(name); }

namespace {
// Each minigame or screen keeps its sprites in "<atlas stem>/<name>.json" beside the main file, so
// no two of them share one file. Their entries and palette colours join the main document; the
// main file's defaults and face parts apply to them.
std::vector<std::filesystem::path> SideFiles(const std::string& path) {
    const std::filesystem::path main(path);
    // For "art/sprites.json" the folder is "art/sprites".
    const auto folder = main.parent_path() / main.stem();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that does not exist gives an empty loop instead of an
    // exception, so side files are optional.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, and in the merge a later file wins over an earlier one;
    // sorting makes the outcome the same everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

// The file's document (discarded when it is not JSON); none when it cannot be opened.
std::optional<Json> ParseFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The flags turn parse exceptions off, giving a discarded value on bad input, and let the
    // files contain comments.
    return Json::parse(text, nullptr, false, true);
}

// `files` and `parsed` run in parallel and hold side files only; the caller removes the main file
// from both first. The parsed documents are moved from.
void MergeSideFiles(Json& doc, const std::vector<std::filesystem::path>& files, std::vector<std::optional<Json>>& parsed) {
    if (files.empty() || !doc.is_object()) return;
    Json& sprites = doc["sprites"];
    // A main file without "sprites" can still be filled entirely by its side files. Any other
    // wrong type is left for LoadJson to report.
    if (sprites.is_null()) sprites = Json::object();
    if (!sprites.is_object()) return;
    std::vector<Json> extras;
    std::size_t count = sprites.size();
    for (std::size_t i = 0; i < files.size(); ++i) {
        Json extra = parsed[i] ? std::move(*parsed[i]) : Json(Json::value_t::discarded);
        if (extra.is_discarded() || !extra.is_object() || !extra.contains("sprites") || !extra["sprites"].is_object()) {
            Log::Errorf("The sprite file \"{}\" has no \"sprites\" object; skipped", files[i].string());
            // A null stands in for the skipped file, so `extras` keeps the same indices as
            // `files`.
            extras.emplace_back();
            continue;
        }
        count += extra["sprites"].size();
        extras.push_back(std::move(extra));
    }
    // The ordered object looks names up one by one, and its entries are copied whenever it grows:
    // a set of the names taken and room made at once keep the merge linear.
    auto& entries = sprites.get_ref<Json::object_t&>();
    entries.reserve(count);
    std::unordered_set<std::string> taken;
    for (const auto& [name, def] : entries) taken.insert(name);
    for (std::size_t i = 0; i < files.size(); ++i) {
        Json& extra = extras[i];
        if (extra.is_null()) continue;
        const auto& file = files[i];
        for (auto& [name, def] : extra["sprites"].get_ref<Json::object_t&>()) {
            if (taken.insert(name).second) {
                entries.emplace_back(name, std::move(def));
                continue;
            }
            Log::Warningf("{}: sprite \"{}\" replaces an earlier one", file.string(), name);
            // Replaces the definition but keeps the name's earlier place in the order.
            sprites[name] = std::move(def);
        }
        // Colours merge without a warning, and a side file's value overrides the main file's for
        // the same name.
        if (auto pal = extra.find("palette"); pal != extra.end() && pal->is_object())
            for (auto& [k, v] : pal->items()) doc["palette"][k] = v;
    }
}
} // namespace

bool SpriteAtlas::LoadFile(const std::string& path) {
    // The main file and its side files parse side by side on the workers: together they are the
    // largest text a launch reads.
    std::vector<std::filesystem::path> files = SideFiles(path);
    // The main file takes index 0, which the checks after the parse rely on.
    files.insert(files.begin(), path);
    std::vector<std::optional<Json>> parsed(files.size());
    // Each job writes only its own slot of a vector that is already full size, so no lock is
    // needed. Complete must return before any slot is read.
    Jobs::ParallelFor(int(files.size()), 1, [&](int i) { parsed[std::size_t(i)] = ParseFile(files[std::size_t(i)]); })
        .Complete();
    if (!parsed[0]) {
        Log::Errorf("The sprite atlas \"{}\" could not be opened", path);
        return false;
    }
    Json doc = std::move(*parsed[0]);
    if (doc.is_discarded()) {
        Log::Errorf("The sprite atlas \"{}\" is not valid JSON", path);
        return false;
    }
    files.erase(files.begin());
    parsed.erase(parsed.begin());
    MergeSideFiles(doc, files, parsed);
    return LoadJson(std::move(doc), path);
}

// Every failing return comes before the members are touched, so after a bad reload the previous
// sprites remain. Faults in a single sprite or colour are logged and the rest still loads.
bool SpriteAtlas::LoadJson(Json doc, const std::string& origin) {
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        Log::Errorf("The sprite atlas \"{}\" has no \"sprites\" object", origin);
        return false;
    }
    auto shared = std::make_shared<AtlasShared>();
    if (auto pal = doc.find("palette"); pal != doc.end() && pal->is_object()) {
        for (auto& [k, v] : pal->items()) {
            Color c;
            if (v.is_string() && ParseColor(v.get<std::string>(), c)) shared->palette[k] = c;
            else Log::Errorf("{}: palette colour \"{}\" is not a colour", origin, k);
        }
    }
    if (auto parts = doc.find("faceParts"); parts != doc.end() && parts->is_object()) shared->faceParts = *parts;
    const Json defaults = doc.value("defaults", Json::object());

    Impl fresh;
    for (auto& [name, def] : doc["sprites"].items()) {
        if (!def.is_object()) {
            Log::Errorf("{}: sprite \"{}\" is not an object; skipped", origin, name);
            continue;
        }
        auto d = std::make_shared<SpriteData>();
        d->name = name;
        d->shared = shared;
        // The sprite's own value comes first, then the file's "defaults", then 64x64; `ppu` and
        // `pivot` follow the same chain.
        const Json size = def.value("size", defaults.value("size", Json::array({64, 64})));
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number()) {
            Log::Errorf("{}: sprite \"{}\" needs \"size\": [width, height]; skipped", origin, name);
            continue;
        }
        // Out-of-range sizes are pulled in rather than refused: [0, 5000] becomes 1x2048.
        d->size = {std::clamp(size[0].get<int>(), 1, kMaxSpriteSide), std::clamp(size[1].get<int>(), 1, kMaxSpriteSide)};
        d->ppu = def.value("ppu", defaults.value("ppu", kDefaultPPU));
        if (!(d->ppu > 0)) d->ppu = kDefaultPPU;
        const Json pivot = def.value("pivot", defaults.value("pivot", Json::array({0.5, 0.5})));
        if (pivot.is_array() && pivot.size() == 2) d->pivot = {pivot[0].get<float>(), pivot[1].get<float>()};
        if (auto b = def.find("border"); b != def.end()) {
            if (b->is_array() && b->size() == 4)
                d->border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>()};
            else
                Log::Errorf("{}: sprite \"{}\" border must be [left, bottom, right, top]", origin, name);
        }
        // This must stay after the last read of `def`, which is empty of its keys once moved.
        d->def = std::move(def);  // the document is this call's own copy
        if (!fresh.entries.contains(name)) fresh.order.push_back(name);
        fresh.entries[name] = std::move(d);
    }
    _impl->entries = std::move(fresh.entries);
    _impl->order = std::move(fresh.order);
    // A name that is still missing after a reload is logged again.
    _impl->reported.clear();
    Log::Infof("Sprite atlas \"{}\": {} sprites", origin, _impl->order.size());
    return true;
}

Sprite SpriteAtlas::Placeholder() {
    if (!_impl->placeholder) {
        _impl->placeholder = std::make_shared<SpriteData>();
        _impl->placeholder->name = "missing";
        _impl->placeholder->size = {32, 32};
        _impl->placeholder->placeholder = true;
    }
    return Sprite(_impl->placeholder);
}

// Always returns something to draw. A missing name is logged once, which matters for callers that
// look it up every frame.
Sprite SpriteAtlas::Find(std::string_view name) {
    if (auto it = _impl->entries.find(name); it != _impl->entries.end()) return Sprite(it->second);
    if (!_impl->reported.contains(name)) {
        _impl->reported.emplace(name);
        Log::Errorf("Sprite \"{}\" is not in the sprite atlas; showing the placeholder", name);
    }
    return Placeholder();
}

bool SpriteAtlas::Has(std::string_view name) const { return _impl->entries.contains(name); }

// Names come in document order, and an empty prefix matches all of them.
std::vector<std::string> SpriteAtlas::Names(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& n : _impl->order)
        if (n.starts_with(prefix)) out.push_back(n);
    return out;
}

void SpriteAtlas::Clear() {
    _impl->entries.clear();
    _impl->order.clear();
    _impl->reported.clear();
}

// ---------------------------------------------------------------- canvas helpers

void Canvas2D::DrawSprite(const Sprite& sprite, Rect dst, const ImageStyle& style) {
    if (!_drawing || !sprite) return;
    if (auto img = sprite.GetImage()) DrawImage(*img, dst, style);
}

void Canvas2D::DrawSlicedSprite(const Sprite& sprite, Rect dst, float unitsPerPixel, const ImageStyle& style) {
    if (!_drawing || !sprite) return;
    if (auto img = sprite.GetImage()) DrawSliced(*img, dst, sprite.GetBorder(), unitsPerPixel, style);
}

void Canvas2D::DrawSpriteAt(const Sprite& sprite, Vec2 position, Vec2 scale, const ImageStyle& style) {
    if (!_drawing || !sprite) return;
    const Vec2 size{sprite.Size().x * scale.x, sprite.Size().y * scale.y};
    const Vec2 pivot = sprite.Pivot();
    // A negative determinant means the transform flips an axis, taken here as a space whose y
    // points up.
    const bool yUp = _transform.Determinant() < 0;
    ImageStyle st = style;
    // The sprite's pivot counts from the bottom, so it is flipped where y points down. A sprite 1
    // high with pivot y 0, placed at y 20, then spans 19 to 20; with y up it spans 20 to 21. Its
    // bottom edge sits on the position both times.
    st.pivot = {pivot.x, yUp ? pivot.y : 1 - pivot.y};
    const Rect dst{position.x - size.x * st.pivot.x, position.y - size.y * st.pivot.y, size.x, size.y};
    DrawSprite(sprite, dst, st);
}

} // namespace engine
