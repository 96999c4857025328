/*
 * Draws shapes, lines and pictures through an SDL renderer by collecting triangles in one batch.
 * The drawing methods build vertex lists and hand them to PushVertices, which applies the current
 * transform and appends them. Flush sends the batch when the texture, blend mode, clip or target
 * changes, before pixels are read back, and at the end of a drawn frame. Pictures get their
 * texture from TextureFor, which keeps them on shared pages or in textures of their own until
 * EvictUnused drops them. BeginFrame decides whether a frame is drawn at all; if not, the drawing
 * methods return early.
 */
#include "engine/render/Canvas2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>

#include "engine/base/Log.h"
#include "engine/render/TextCache.h"

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
// A batch is sent once it holds this many vertices, whatever comes next.
constexpr std::size_t kMaxBatchVertices = 24000;

SDL_Color ToSDL(Color c) {
    // Clamping first keeps bright colours from wrapping round in the byte, and adding 0.5 rounds
    // to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

SDL_BlendMode ToSDL(BlendMode m) {
    switch (m) {
    case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

// Rounds towards minus infinity, so negative offsets wrap into 0..1 as well: -0.25 gives 0.75.
float Frac(float v) { return v - std::floor(v); }

// Two triangles for the quad a-b-c-d (in order around it). SDL's software renderer draws an
// axis-aligned textured pair as one copy and gets it wrong when the shared diagonal runs from
// top-right to bottom-left on the target, so the diagonal always runs top-left to bottom-right.
void AppendQuad(std::vector<int>& idx, int a, int b, int c, int d, Vec2 screenA, Vec2 screenC) {
    const Vec2 diag = screenC - screenA;
    // With y down, a diagonal such as (10, 10) or (-10, -10) already runs top-left to
    // bottom-right, so a-c is used. For (10, -10) the product is negative and the quad is split
    // along b-d.
    if (diag.x * diag.y >= 0) idx.insert(idx.end(), {a, b, c, a, c, d});
    else idx.insert(idx.end(), {b, c, d, b, d, a});
}

// The sector of the unit square around (0.5, 0.5) from `start` sweeping `sweep` degrees
// (positive = counter-clockwise with t up), as a fan: centre first.
std::vector<Vec2> RadialSector(float start, float sweep) {
    std::vector<float> angles{start};
    const float end = start + sweep;
    const float lo = std::min(start, end), hi = std::max(start, end);
    // The outline of the square bends at 45, 135, 225 and 315 degrees, so each corner inside the
    // sweep needs its own point or the fan would cut it off. Start 90 with sweep -90 covers 0..90:
    // k begins at -1, -45 is passed over, 45 is added and 135 ends the loop.
    for (float k = std::floor((lo - 45.f) / 90.f); ; k += 1) {
        const float a = 45.f + 90.f * k;
        if (a >= hi) break;
        if (a > lo) angles.push_back(a);
    }
    angles.push_back(end);
    // Only the corners between the two ends are sorted, falling for a negative sweep, so that the
    // points go round in one direction from start to end.
    if (sweep < 0) std::sort(angles.begin() + 1, angles.end() - 1, std::greater<float>());
    else std::sort(angles.begin() + 1, angles.end() - 1);
    std::vector<Vec2> pts{{0.5f, 0.5f}};
    for (float a : angles) {
        const float dx = std::cos(a * kDegToRad), dy = std::sin(a * kDegToRad);
        // Stretches the direction until its larger component is 0.5, which puts the point on the
        // square's edge. At 45 degrees both components are about 0.707, so m is about 0.707 and
        // the point is (1, 1).
        const float m = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        pts.push_back({0.5f + dx * m, 0.5f + dy * m});
    }
    return pts;
}
} // namespace

// A turn about y narrows the width and a turn about x the height: 60 degrees about y gives a
// factor of 0.5. Past 90 degrees the cosine is negative, which mirrors the picture.
Vec2 SquashFromEuler(float xDegrees, float yDegrees) {
    return {std::cos(yDegrees * kDegToRad), std::cos(xDegrees * kDegToRad)};
}

// A shared texture holding many small pictures on shelves, each with a one-pixel border that
// repeats its edge, so linear filtering at a picture's edge reads what its own texture's edge
// clamp would. A page whose pictures are all gone starts empty again.
struct Canvas2D::Page {
    static constexpr int Size = 1024;
    SDL_Texture* texture = nullptr;
    struct Shelf {
        // x is the first free column; a shelf fills from left to right.
        int y = 0, height = 0, x = 0;
    };
    std::vector<Shelf> shelves;
    // First row below the last shelf, where the next one starts.
    int bottom = 0;
    // Slots handed out and not yet freed; the page can start again once this reaches 0.
    int live = 0;

    // Takes the lowest shelf that fits but is not much too tall, to limit wasted rows: a slot 20
    // high accepts shelves from 20 to 20 + 10 + 2 = 32. If none fits, a new shelf is opened below
    // the others. An empty result means that this page has no room and the caller should try
    // another.
    std::optional<SDL_Rect> Allocate(int w, int h) {
        if (w > Size || h > Size) return std::nullopt;
        Shelf* best = nullptr;
        for (Shelf& shelf : shelves)
            if (shelf.height >= h && shelf.height <= h + h / 2 + 2 && shelf.x + w <= Size &&
                (!best || shelf.height < best->height))
                best = &shelf;
        if (!best) {
            if (bottom + h > Size) return std::nullopt;
            shelves.push_back({bottom, h, 0});
            bottom += h;
            best = &shelves.back();
        }
        const SDL_Rect r{best->x, best->y, w, h};
        best->x += w;
        ++live;
        return r;
    }
    // A single freed slot is not handed out again. Space comes back when the last picture leaves
    // and the shelves are dropped together, so no remaining entry can point into reused space.
    void Free() {
        if (--live > 0) return;
        live = 0;
        shelves.clear();
        bottom = 0;
    }
};

namespace {
// Pictures up to this size go on pages; larger ones and render textures keep their own.
constexpr int kPagedMaxWidth = 512, kPagedMaxHeight = 256;
// A 1024x1024 page with 4 bytes a pixel takes 4 MiB, so pages stop at 32 MiB. After that
// PlaceOnPage fails and TextureFor gives the picture its own texture.
constexpr std::size_t kMaxPages = 8;
} // namespace

// Triangles waiting to be sent in one SDL call. They share one texture, null for plain colour, and
// the indices count from the start of this vertex list.
struct Canvas2D::Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* texture = nullptr;
};

// ---------------------------------------------------------------- RenderTexture

RenderTexture::~RenderTexture() {
    // _owner expires when the canvas gives up its renderer. SDL destroys a renderer's textures
    // along with it, so destroying this one afterwards would free it twice.
    if (_texture && !_owner.expired()) SDL_DestroyTexture(_texture);
}

// ---------------------------------------------------------------- Canvas2D

Canvas2D::Canvas2D(SDL_Renderer* renderer)
    : _renderer(renderer), _batch(std::make_unique<Batch>()), _text(std::make_unique<TextCache>()),
      _alive(std::make_shared<bool>(true)) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _batch->vertices.reserve(4096);
    _batch->indices.reserve(8192);
}

Canvas2D::~Canvas2D() { ReleaseRenderer(); }

// The derived canvases call this in their destructors, while the window or surface under the
// renderer still exists. The base destructor calls it again and returns at the null check. Waiting
// triangles are thrown away, not drawn.
void Canvas2D::ReleaseRenderer() {
    if (!_renderer) return;
    _batch->vertices.clear();
    _batch->indices.clear();
    DropTextures();
    _text->entries.clear();
    _alive.reset();  // render textures still held elsewhere must not free their texture again
    SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
}

void Canvas2D::DropCaches() {
    // Waiting triangles may use a texture that is about to be destroyed, so they are sent first.
    Flush();
    DropTextures();
    _text->entries.clear();
}

// Entries that sit on a page have no texture of their own and are passed over in the first loop;
// their pages are destroyed once, in the second.
void Canvas2D::DropTextures() {
    for (auto& [id, t] : _textures)
        if (t.texture) SDL_DestroyTexture(t.texture);
    _textures.clear();
    for (auto& page : _pages) SDL_DestroyTexture(page->texture);
    _pages.clear();
}

std::size_t Canvas2D::PageCount() const { return _pages.size(); }

std::size_t Canvas2D::PagedPictureCount() const {
    std::size_t n = 0;
    for (const auto& page : _pages) n += std::size_t(page->live);
    return n;
}

// While a render texture is the target, the canvas takes that texture's size. Clips, read back and
// captures follow it.
int Canvas2D::Width() const {
    if (_target) return _target->Width();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int Canvas2D::Height() const {
    if (_target) return _target->Height();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

bool Canvas2D::BeginFrame() {
    // A frame left open is finished first, so it is still presented and counted for eviction.
    if (_inFrame) EndFrame();
    ++_frameCount;
    _inFrame = true;
    // A headless canvas draws a frame only after a request, and the line below uses that request
    // up, so one request gives one frame.
    _drawing = !IsHeadless() || _frameRequested;
    _frameRequested = false;
    if (_target) SetTarget(nullptr);
    _transform = Affine2D::Identity();
    // This has to come after SetTarget, which puts the clips saved for the screen back into the
    // list.
    _clips.clear();
    _clipEmpty = false;
    if (_drawing) {
        // Emptying _clips does not reach SDL, so its clip rectangle is switched off here as well.
        SDL_RenderSetClipRect(_renderer, nullptr);
        SetBlendMode(BlendMode::Alpha);
        Clear(_clearColor);
    }
    return _drawing;
}

void Canvas2D::EndFrame() {
    if (!_inFrame) return;
    if (_drawing) {
        // Going back to the screen first sends what is waiting to the texture it was meant for,
        // before the frame is presented.
        if (_target) SetTarget(nullptr);
        Flush();
        Present();
    }
    _inFrame = false;
    // Drawing is on again between frames, so calls made outside a frame are not dropped because
    // the last frame was skipped.
    _drawing = true;
    EvictUnused();
}

void Canvas2D::EvictUnused() {
    // The sweep runs at every 60th frame and drops what was not used for more than 180. At frame
    // 240 a picture last used at 59 goes (239 < 240), while one used at 60 stays until frame 300.
    if (_frameCount % 60 != 0) return;
    const std::uint64_t keep = 180;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.lastFrame + keep < _frameCount) {
            // Release must come before the erase, since the entry alone knows which texture or
            // page slot to give back.
            Release(it->second);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(_text->entries, [&](const auto& e) { return e.second.lastFrame + keep < _frameCount; });
}

// ---------------------------------------------------------------- state

void Canvas2D::PushClip(Rect r) {
    if (!_drawing) return;
    const Vec2 corners[4] = {_transform.Apply({r.x, r.y}), _transform.Apply({r.xMax(), r.y}),
                             _transform.Apply({r.xMax(), r.yMax()}), _transform.Apply({r.x, r.yMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x); x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y); y1 = std::max(y1, c.y);
    }
    // The edges are rounded and the size is taken from them, so clips that share an edge meet
    // without a gap. From 10.4 to 20.6 becomes 10 to 21, a width of 11.
    SDL_Rect pixels{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
    pixels.w = std::max(0, static_cast<int>(std::lround(x1)) - pixels.x);
    pixels.h = std::max(0, static_cast<int>(std::lround(y1)) - pixels.y);
    SDL_Rect bounds = _clips.empty() ? SDL_Rect{0, 0, Width(), Height()} : _clips.back();
    SDL_Rect clipped{};
    // A clip with nothing left is still pushed, with zero size, so that the matching PopClip
    // removes this one and not its parent.
    if (!SDL_IntersectRect(&pixels, &bounds, &clipped)) clipped = {bounds.x, bounds.y, 0, 0};
    // Triangles already waiting belong to the old clip, so they are sent before it changes.
    Flush();
    _clips.push_back(clipped);
    ApplyClip();
}

void Canvas2D::PopClip() {
    if (!_drawing) return;
    if (_clips.empty()) {
        Log::Error("Canvas2D::PopClip without a matching PushClip");
        return;
    }
    Flush();
    _clips.pop_back();
    ApplyClip();
}

// An empty clip is not passed to SDL. SDL's clipping is switched off and _clipEmpty makes
// PushVertices drop the triangles instead.
void Canvas2D::ApplyClip() {
    _clipEmpty = !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0);
    SDL_RenderSetClipRect(_renderer, _clips.empty() || _clipEmpty ? nullptr : &_clips.back());
}

void Canvas2D::SetBlendMode(BlendMode mode) {
    if (!_drawing) return;
    // Flush reads _blend when it sends, so the waiting triangles must go out before the mode
    // changes.
    Flush();
    _blend = mode;
    // SDL uses the renderer's mode for untextured triangles; textured ones follow their texture's
    // mode, which Flush sets.
    SDL_SetRenderDrawBlendMode(_renderer, ToSDL(mode));
}

void Canvas2D::SetTarget(RenderTexture* target) {
    if (target == _target) return;
    // Textures share the _alive flag of the canvas that made them, so comparing the flags tells
    // whether this renderer owns the texture.
    if (target && target->_owner.lock() != _alive) {
        Log::Error("Canvas2D::SetTarget: the render texture belongs to another canvas");
        return;
    }
    Flush();
    // Clips are saved only when leaving the screen. Going from one texture to another keeps the
    // screen's list for the way back.
    if (!_target) _savedClips = _clips;
    if (SDL_SetRenderTarget(_renderer, target ? target->_texture : nullptr) != 0) {
        Log::Errorf("Could not switch the render target: {}", SDL_GetError());
        return;
    }
    _target = target;
    // In place, so switching targets every frame reuses the lists' room.
    if (target) _clips.clear();
    else _clips.assign(_savedClips.begin(), _savedClips.end());
    ApplyClip();
}

std::shared_ptr<RenderTexture> Canvas2D::CreateRenderTexture(int width, int height) {
    // Sizes of zero or less become 1, so the texture may be larger than asked for.
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        Log::Errorf("Could not create a {}x{} render texture: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto rt = std::shared_ptr<RenderTexture>(new RenderTexture(t, width, height));
    // A weak link to this canvas: SetTarget checks it for ownership, and the texture's destructor
    // checks whether the renderer still exists.
    rt->_owner = _alive;
    // Start transparent: a fresh target texture holds whatever the driver left in it.
    Flush();
    // This talks to SDL directly, not through SetTarget, so _target and the clip lists keep their
    // state. The flush before it sends waiting triangles to the target they were meant for.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, t);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    SDL_SetRenderTarget(_renderer, previous);
    // Changing targets also changes SDL's clip state, so the current clip is set again.
    ApplyClip();
    return rt;
}

// ---------------------------------------------------------------- batching

void Canvas2D::Flush() {
    Batch& b = *_batch;
    // Vertices can be left without indices when a call's indices were all out of range; they are
    // dropped here.
    if (b.indices.empty()) {
        b.vertices.clear();
        return;
    }
    // The mode is stored in the texture and set at sending time, so one texture can be drawn with
    // different modes in different batches.
    if (b.texture) SDL_SetTextureBlendMode(b.texture, ToSDL(_blend));
    if (SDL_RenderGeometry(_renderer, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                           b.indices.data(), static_cast<int>(b.indices.size())) != 0) {
        // Reported once per run, since a failing renderer would otherwise fill the log. The batch
        // is cleared after a failure too, so it is not sent again.
        static bool reported = false;
        if (!reported) Log::Errorf("SDL_RenderGeometry failed: {}", SDL_GetError());
        reported = true;
    }
    b.vertices.clear();
    b.indices.clear();
}

void Canvas2D::PushVertices(std::span<const Vertex2D> v, std::span<const int> idx, SDL_Texture* tex, bool transform,
                            const Rect* uv) {
    if (!_drawing || _clipEmpty || v.empty()) return;
    Batch& b = *_batch;
    // The limit is checked before adding, so one call with more than 24000 vertices still goes out
    // whole, in a batch of its own.
    if (b.texture != tex || b.vertices.size() + v.size() > kMaxBatchVertices) {
        Flush();
        b.texture = tex;
    }
    // The caller's indices count from its own first vertex. With 8 vertices already waiting, its
    // index 2 becomes 10.
    const int base = static_cast<int>(b.vertices.size());
    for (const Vertex2D& p : v) {
        const Vec2 q = transform ? _transform.Apply(p.position) : p.position;
        // Callers give 0..1 across the picture; uv says which part of the texture the picture
        // fills. With x 0.25 and width 0.5, a u of 1 becomes 0.75.
        const Vec2 t = uv ? Vec2{uv->x + p.uv.x * uv->width, uv->y + p.uv.y * uv->height} : p.uv;
        b.vertices.push_back(SDL_Vertex{{q.x, q.y}, ToSDL(p.color), {t.x, t.y}});
    }
    const int n = static_cast<int>(v.size());
    if (idx.empty()) {
        // Without indices, each three vertices in a row make a triangle, and one or two left over
        // are not drawn.
        for (int i = 0; i + 2 < n; i += 3) b.indices.insert(b.indices.end(), {base + i, base + i + 1, base + i + 2});
    } else {
        for (int i : idx)
            if (i >= 0 && i < n) b.indices.push_back(base + i);
        // A bad index would leave a partial triangle: drop the tail to whole triangles.
        b.indices.resize(b.indices.size() - (b.indices.size() % 3));
    }
}

// Finds the texture for a picture by its id and uploads it when it is new or its version has
// changed. The result names the texture and the part of it that holds the picture. Each use stamps
// the current frame, which keeps the entry from being evicted.
Canvas2D::Bound Canvas2D::TextureFor(const Image& image) {
    auto it = _textures.find(image.Id());
    if (it != _textures.end() && it->second.version == image.Version()) {
        it->second.lastFrame = _frameCount;
        return it->second.bound;
    }
    if (it != _textures.end()) {
        // The outdated copy is given back first; Release also sends triangles that still use it.
        Release(it->second);
        _textures.erase(it);
    }
    CachedTexture entry;
    entry.version = image.Version();
    entry.lastFrame = _frameCount;
    if (PlaceOnPage(image, entry)) return (_textures[image.Id()] = entry).bound;
    SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, image.Surface());
    if (!t) {
        Log::Errorf("Could not upload a {}x{} picture: {}", image.Width(), image.Height(), SDL_GetError());
        // Nothing is stored on failure, so the next draw tries the upload again. Callers take the
        // empty result as a sign to draw nothing.
        return {};
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    entry.texture = t;
    entry.bound = {t, {0, 0, 1, 1}};
    return (_textures[image.Id()] = entry).bound;
}

// Copies a small picture into a free slot on a shared page, so that different pictures can go out
// in one batch. Returns false when the picture is too large, has another pixel format or finds no
// room; TextureFor then makes a separate texture.
bool Canvas2D::PlaceOnPage(const Image& image, CachedTexture& entry) {
    SDL_Surface* surface = image.Surface();
    const int w = image.Width(), h = image.Height();
    // Rows are copied byte for byte into an RGBA32 page, so a surface in another format cannot go
    // this way.
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32 || w <= 0 || h <= 0 || w > kPagedMaxWidth ||
        h > kPagedMaxHeight)
        return false;
    std::optional<SDL_Rect> slot;
    int page = 0;
    // page is raised once more after the slot is found, so it ends one past the right page. That
    // is why page - 1 is used below, and why a fresh page sets it to the page count.
    for (; page < int(_pages.size()) && !slot; ++page) slot = _pages[std::size_t(page)]->Allocate(w + 2, h + 2);
    if (!slot) {
        if (_pages.size() >= kMaxPages) return false;
        SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, Page::Size, Page::Size);
        if (!t) return false;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        auto fresh = std::make_unique<Page>();
        fresh->texture = t;
        _pages.push_back(std::move(fresh));
        page = int(_pages.size());
        slot = _pages.back()->Allocate(w + 2, h + 2);
        if (!slot) return false;
    }
    Page& p = *_pages[std::size_t(page - 1)];
    // The picture with its edge repeated one pixel all round.
    static thread_local std::vector<std::uint32_t> padded;
    const int pw = w + 2, ph = h + 2;
    padded.resize(std::size_t(pw) * std::size_t(ph));
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < ph; ++y) {
        // The clamp repeats the first and last rows: for a picture 10 high, y = 0 and y = 1 both
        // read row 0, and y = 11 reads row 9.
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(std::clamp(y - 1, 0, h - 1)) * std::size_t(surface->pitch));
        std::uint32_t* out = padded.data() + std::size_t(y) * std::size_t(pw);
        // The outer pixels copy the row's ends. Since the border rows are built the same way, the
        // corners are filled too.
        out[0] = row[0];
        std::memcpy(out + 1, row, std::size_t(w) * 4);
        out[pw - 1] = row[w - 1];
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // Waiting triangles that read this page are sent while it still holds what they were made for.
    if (_batch->texture == p.texture) Flush();
    if (SDL_UpdateTexture(p.texture, &*slot, padded.data(), pw * 4) != 0) {
        // The slot was already counted, so the count is taken back.
        p.Free();
        return false;
    }
    entry.page = page - 1;
    entry.slot = *slot;
    constexpr float inv = 1.f / Page::Size;
    // Leaves out the border, which is there for filtering only. A 30x30 picture in the slot at (0,
    // 0) starts at 1/1024 and spans 30/1024 each way.
    entry.bound = {p.texture, {(slot->x + 1) * inv, (slot->y + 1) * inv, w * inv, h * inv}};
    return true;
}

void Canvas2D::Release(CachedTexture& entry) {
    // Triangles using this texture go out before it is destroyed or its slot is reused. Clearing
    // the batch's pointer matters because a new texture could get the same address and be taken
    // for the old one.
    if (_batch->texture && _batch->texture == entry.bound.texture) Flush(), _batch->texture = nullptr;
    // A picture with its own texture frees it; one on a page just lowers that page's count.
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    else if (entry.page >= 0 && entry.page < int(_pages.size())) _pages[std::size_t(entry.page)]->Free();
    entry = {};
}

// ---------------------------------------------------------------- shapes

void Canvas2D::Clear(Color c) {
    if (!_drawing) return;
    // Sent after the clear, the waiting triangles would lie on top of the new background.
    Flush();
    const SDL_Color s = ToSDL(c);
    SDL_SetRenderDrawColor(_renderer, s.r, s.g, s.b, s.a);
    SDL_RenderClear(_renderer);
}

void Canvas2D::FillConvex(std::span<const Vec2> pts, Color c) {
    if (!_drawing || pts.size() < 3) return;
    // Kept between calls, so drawing allocates nothing once warm.
    static thread_local std::vector<Vertex2D> v;
    v.clear();
    v.reserve(pts.size());
    for (Vec2 p : pts) v.push_back({p, c, {}});
    static thread_local std::vector<int> idx;
    idx.clear();
    idx.reserve((pts.size() - 2) * 3);
    // A fan round point 0: five points give (0,1,2), (0,2,3) and (0,3,4). This holds for convex
    // outlines only; FillPolygon triangulates the others.
    for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    PushVertices(v, idx, nullptr);
}

void Canvas2D::FillPolygon(std::span<const Vec2> pts, Color c) {
    if (!_drawing || pts.size() < 3) return;
    const std::vector<int> idx = Triangulate(pts);
    std::vector<Vertex2D> v;
    v.reserve(pts.size());
    for (Vec2 p : pts) v.push_back({p, c, {}});
    PushVertices(v, idx, nullptr);
}

void Canvas2D::FillRect(Rect r, Color c, float rotation) {
    if (!_drawing) return;
    if (rotation == 0) {
        const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
        FillConvex(corners, c);
        return;
    }
    const auto pts = RotatedRectPoints(r, rotation);
    FillConvex(pts, c);
}

void Canvas2D::DrawRect(Rect r, Color c, float thickness, float rotation) {
    if (!_drawing) return;
    // Stroke inside the rectangle, so an outline never grows past its box.
    const float h = std::min({thickness / 2, r.width / 2, r.height / 2});
    // The line runs h inside the box and is 2 * h wide, so its outer edge meets the box. For
    // 100x50 with thickness 4, h is 2 and the inner box is 96x46. A thickness beyond the shorter
    // side fills the box.
    const Rect inner{r.x + h, r.y + h, r.width - 2 * h, r.height - 2 * h};
    std::vector<Vec2> pts = {{inner.x, inner.y}, {inner.xMax(), inner.y}, {inner.xMax(), inner.yMax()}, {inner.x, inner.yMax()}};
    // Both fractions come to 0.5, as in (50 - 2) / 96, so the inner box is turned about the centre
    // it shares with the outer one. The max avoids dividing by zero when the line fills the box.
    if (rotation != 0) pts = RotatedRectPoints(inner, rotation, {(r.width / 2 - h) / std::max(inner.width, 1e-6f) , (r.height / 2 - h) / std::max(inner.height, 1e-6f)});
    DrawPolyline(pts, c, 2 * h, true);
}

void Canvas2D::FillRoundedRect(Rect r, float radius, Color c) {
    // The radius is scaled to target pixels before choosing the detail, so zoomed shapes stay
    // smooth. Each corner gets a quarter of a full circle's segments, but at least 3.
    const auto pts = RoundedRectPoints(r, radius, std::max(3, SegmentsForRadius(radius * _transform.Scale()) / 4));
    FillConvex(pts, c);
}

void Canvas2D::FillCircle(Vec2 center, float radius, Color c) { FillEllipse(center, {radius, radius}, c); }

void Canvas2D::DrawCircle(Vec2 center, float radius, Color c, float thickness) {
    DrawEllipse(center, {radius, radius}, c, thickness);
}

void Canvas2D::FillEllipse(Vec2 center, Vec2 radii, Color c, float rotation) {
    if (!_drawing) return;
    // The larger radius decides the detail, so a long thin ellipse does not look angular at its
    // ends.
    const auto pts = EllipsePoints(center, radii, rotation, SegmentsForRadius(std::max(radii.x, radii.y) * _transform.Scale()));
    FillConvex(pts, c);
}

void Canvas2D::DrawEllipse(Vec2 center, Vec2 radii, Color c, float thickness, float rotation) {
    if (!_drawing) return;
    const auto pts = EllipsePoints(center, radii, rotation, SegmentsForRadius(std::max(radii.x, radii.y) * _transform.Scale()));
    DrawPolyline(pts, c, thickness, true);
}

void Canvas2D::DrawLine(Vec2 a, Vec2 b, Color c, float thickness) {
    const Vec2 pts[2] = {a, b};
    DrawPolyline(pts, c, thickness, false);
}

void Canvas2D::DrawPolyline(std::span<const Vec2> in, Color c, float thickness, bool closed) {
    const Color colors[1] = {c};
    const float widths[1] = {thickness};
    DrawStrip(in, colors, widths, closed);
}

// Turns a line into a band of triangles, with two vertices at each point, one on each side.
// Colours and widths belong to the input points; when a list is shorter than the points, its last
// entry serves for the rest, which is how DrawPolyline passes a single one.
void Canvas2D::DrawStrip(std::span<const Vec2> in, std::span<const Color> colors, std::span<const float> widths, bool closed) {
    if (!_drawing || in.size() < 2 || colors.empty() || widths.empty()) return;
    auto colorAt = [&](std::size_t i) { return colors[std::min(i, colors.size() - 1)]; };
    auto widthAt = [&](std::size_t i) { return widths[std::min(i, widths.size() - 1)]; };
    std::vector<Vec2> p;
    std::vector<std::size_t> src;  // which input point each kept point came from
    p.reserve(in.size());
    // A point within about 1e-6 of the last kept one gives no direction to build a side from, so
    // it is skipped. src remembers the input index, so colours and widths stay with their points.
    for (std::size_t i = 0; i < in.size(); ++i)
        if (p.empty() || (in[i] - p.back()).SqrLength() > 1e-12f) {
            p.push_back(in[i]);
            src.push_back(i);
        }
    // A closed outline may repeat its first point at the end; the closing segment is added below
    // anyway.
    if (closed && p.size() > 2 && (p.front() - p.back()).SqrLength() <= 1e-12f) {
        p.pop_back();
        src.pop_back();
    }
    const int n = static_cast<int>(p.size());
    if (n < 2) return;
    // Closing two points would draw the same segment twice.
    if (n < 3) closed = false;
    auto normal = [](Vec2 d) { return Vec2{-d.y, d.x}; };
    std::vector<Vertex2D> v;
    v.reserve(n * 2);
    for (int i = 0; i < n; ++i) {
        const float hw = std::max(0.f, widthAt(src[i])) / 2;
        const Color c = colorAt(src[i]);
        const bool hasPrev = closed || i > 0, hasNext = closed || i < n - 1;
        Vec2 off;
        if (hasPrev && hasNext) {
            const Vec2 n0 = normal((p[i] - p[(i + n - 1) % n]).Normalized());
            const Vec2 n1 = normal((p[(i + 1) % n] - p[i]).Normalized());
            Vec2 m = n0 + n1;
            // The two normals cancel out when the line turns straight back on itself, leaving no
            // middle direction, so the next segment's normal is used.
            if (m.SqrLength() < 1e-8f) {
                off = n1 * hw;
            } else {
                m = m.Normalized();
                // Limit the miter at sharp corners so a spike never shoots out.
                const float denom = std::max(Vec2::Dot(m, n1), 0.3f);
                // Dividing by the cosine of half the turn keeps the band's width even round the
                // corner. A right angle gives about 0.707, so the corner lies 1.41 * hw out; the
                // 0.3 floor stops it at 3.33 * hw.
                off = m * (hw / denom);
            }
        } else if (hasNext) {
            off = normal((p[i + 1] - p[i]).Normalized()) * hw;
        } else {
            off = normal((p[i] - p[i - 1]).Normalized()) * hw;
        }
        // Point i owns vertices 2 * i and 2 * i + 1; the indices below rely on this pairing.
        v.push_back({p[i] + off, c, {}});
        v.push_back({p[i] - off, c, {}});
    }
    std::vector<int> idx;
    const int segs = closed ? n : n - 1;
    idx.reserve(segs * 6);
    for (int i = 0; i < segs; ++i) {
        // The remainder leads a closed line's last segment back to point 0.
        const int a = 2 * i, b = 2 * ((i + 1) % n);
        idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
    PushVertices(v, idx, nullptr);
}

void Canvas2D::DrawTriangles(std::span<const Vertex2D> vertices, std::span<const int> indices, const Image* image) {
    if (!_drawing) return;
    const Bound tex = image ? TextureFor(*image) : Bound{};
    // After a failed upload nothing is drawn, as a null texture would fill the triangles with
    // plain colour.
    if (image && !tex) return;
    PushVertices(vertices, indices, tex.texture, true, image ? &tex.uv : nullptr);
}

void Canvas2D::DrawTriangles(std::span<const Vertex2D> vertices, std::span<const int> indices, const RenderTexture& texture) {
    if (!_drawing) return;
    if (&texture == _target) {
        Log::Error("Canvas2D::DrawTriangles: a render texture cannot be drawn into itself");
        return;
    }
    // A render texture is not on a page, so the texture coordinates need no mapping.
    PushVertices(vertices, indices, texture.Texture());
}

// ---------------------------------------------------------------- pictures

namespace {
// Where a picture's unit square (s right, t up as seen on the target) lands in the current space.
struct Placement {
    Rect dst;
    bool yUp = false;
    Vec2 pivot;
    Vec2 squash;
    float rs = 0, rc = 1;

    Placement(Rect d, const ImageStyle& st, bool up) : dst(d), yUp(up), squash(st.squash) {
        // The style gives the pivot as a fraction of the rectangle; here it becomes a point, and
        // squash and rotation leave that point in place.
        pivot = {d.x + d.width * st.pivot.x, d.y + d.height * st.pivot.y};
        rs = std::sin(st.rotation * kDegToRad);
        rc = std::cos(st.rotation * kDegToRad);
    }
    Vec2 At(float s, float t) const {
        // t = 0 is the picture's bottom on the target. With y down, a box from 10 to 30 puts t = 0
        // at 30 and t = 1 at 10; with y up it is the other way round.
        const Vec2 p{dst.x + s * dst.width, yUp ? dst.y + t * dst.height : dst.yMax() - t * dst.height};
        // The squash comes before the rotation, so it works along the picture's own axes.
        const Vec2 q{(p.x - pivot.x) * squash.x, (p.y - pivot.y) * squash.y};
        return {pivot.x + q.x * rc - q.y * rs, pivot.y + q.x * rs + q.y * rc};
    }
};

struct UVRect {
    float u0, u1, vBottom, vTop;  // u at s=0 and s=1, v at t=0 and t=1
    Vec2 At(float s, float t) const { return {u0 + (u1 - u0) * s, vBottom + (vTop - vBottom) * t}; }
};

UVRect SourceUV(const ImageStyle& st, int texW, int texH) {
    Rect src = st.source;
    // A source without area means the whole texture.
    if (src.width <= 0 || src.height <= 0) src = {0, 0, static_cast<float>(texW), static_cast<float>(texH)};
    // Source rows count down from the top, so the bottom edge takes yMax. In a 64x64 texture,
    // source {0, 0, 32, 64} gives u from 0 to 0.5, vBottom 1 and vTop 0. A flip just swaps the two
    // ends.
    UVRect uv{src.x / texW, src.xMax() / texW, src.yMax() / texH, src.y / texH};
    if (st.flipX) std::swap(uv.u0, uv.u1);
    if (st.flipY) std::swap(uv.vBottom, uv.vTop);
    return uv;
}
} // namespace

void Canvas2D::DrawQuadTexture(const Bound& tex, int texW, int texH, Rect dst, const ImageStyle& style) {
    if (!_drawing || !tex || texW <= 0 || texH <= 0) return;
    // A negative determinant means that the transform mirrors, as it does when the current space
    // has y up and the target y down.
    const Placement place(dst, style, _transform.Determinant() < 0);
    const UVRect uv = SourceUV(style, texW, texH);
    // Kept between calls, so drawing allocates nothing once warm.
    static thread_local std::vector<Vertex2D> v;
    v.clear();
    static thread_local std::vector<int> idx;
    idx.clear();
    // Adds one polygon given in the picture's unit square, with uvAt supplying its texture
    // coordinates. Four points are split as a quad, other counts as a fan from the first point, so
    // the shape must be convex or, like a radial sector, have each point in view of the first.
    auto addPolygon = [&](std::span<const Vec2> st, auto uvAt) {
        const int base = static_cast<int>(v.size());
        for (Vec2 q : st) v.push_back({place.At(q.x, q.y), style.tint, uvAt(q.x, q.y)});
        if (st.size() == 4) {
            // The test needs target positions, so the current transform is applied here just to
            // look; PushVertices applies it again for the real vertices.
            const Vec2 a = _transform.Apply(v[base].position), b = _transform.Apply(v[base + 1].position);
            // A quarter-turned picture lies axis-aligned on screen with its texture turned; SDL's
            // software path takes such a pair for a plain copy and draws it unturned, so it goes
            // as a fan round its centre instead.
            if (std::fabs(b.x - a.x) < 1e-3f && std::fabs(b.y - a.y) > 1e-3f) {
                Vec2 mid{0, 0};
                for (Vec2 q : st) mid = {mid.x + q.x / 4, mid.y + q.y / 4};
                v.push_back({place.At(mid.x, mid.y), style.tint, uvAt(mid.x, mid.y)});
                const int c = base + 4;
                for (int i = 0; i < 4; ++i) idx.insert(idx.end(), {c, base + i, base + (i + 1) % 4});
                return;
            }
            AppendQuad(idx, base, base + 1, base + 2, base + 3, a, _transform.Apply(v[base + 2].position));
            return;
        }
        for (int i = 1; i + 1 < static_cast<int>(st.size()); ++i) idx.insert(idx.end(), {base, base + i, base + i + 1});
    };
    auto plain = [&](float s, float t) { return uv.At(s, t); };
    const float f = std::clamp(style.fillAmount, 0.f, 1.f);

    switch (style.fill) {
    case FillMethod::None:
        if (style.uvOffset.x != 0 || style.uvOffset.y != 0) {
            // Scrolling: up to four pieces, each mapping a wrapped part of the picture.
            const float ox = Frac(style.uvOffset.x), oy = Frac(style.uvOffset.y);
            // The cut lies where the picture wraps. With an offset of 0.25 the cuts are 0, 0.75
            // and 1: the first piece shows 0.25 to 1 of the picture, and the second, shifted by
            // -0.75, shows 0 to 0.25.
            const float sCuts[3] = {0, 1 - ox, 1}, tCuts[3] = {0, 1 - oy, 1};
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    const float s0 = sCuts[i], s1 = sCuts[i + 1], t0 = tCuts[j], t1 = tCuts[j + 1];
                    // With no offset along one axis the second piece has no size and is skipped.
                    if (s1 - s0 <= 1e-6f || t1 - t0 <= 1e-6f) continue;
                    const float us = i == 0 ? ox : -(1 - ox), vs = j == 0 ? oy : -(1 - oy);
                    const Vec2 quad[4] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
                    addPolygon(quad, [&](float s, float t) { return uv.At(s + us, t + vs); });
                }
        } else {
            const Vec2 quad[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            addPolygon(quad, plain);
        }
        break;
    case FillMethod::Horizontal: {
        if (f <= 0) return;
        // The same cut applies to position and texture, so the picture is uncovered and not
        // squeezed. An amount of 0.3 from the end shows s from 0.7 to 1.
        const float s0 = style.fillFromEnd ? 1 - f : 0, s1 = style.fillFromEnd ? 1 : f;
        const Vec2 quad[4] = {{s0, 0}, {s1, 0}, {s1, 1}, {s0, 1}};
        addPolygon(quad, plain);
        break;
    }
    case FillMethod::Vertical: {
        if (f <= 0) return;
        const float t0 = style.fillFromEnd ? 1 - f : 0, t1 = style.fillFromEnd ? 1 : f;
        const Vec2 quad[4] = {{0, t0}, {1, t0}, {1, t1}, {0, t1}};
        addPolygon(quad, plain);
        break;
    }
    case FillMethod::Radial360: {
        if (f <= 0) return;
        // Clockwise is a negative sweep, so a quarter filled clockwise sweeps -90 degrees.
        const auto sector = RadialSector(style.fillStartAngle, (style.fillClockwise ? -360.f : 360.f) * f);
        addPolygon(sector, plain);
        break;
    }
    }
    PushVertices(v, idx, tex.texture, true, &tex.uv);
}

void Canvas2D::DrawImage(const Image& image, Rect dst, const ImageStyle& style) {
    if (!_drawing) return;
    const float grey = std::clamp(style.grey, 0.f, 1.f);
    // At full grey the coloured picture would be covered, so it is not drawn.
    if (grey < 1) DrawQuadTexture(TextureFor(image), image.Width(), image.Height(), dst, style);
    if (grey > 0) {
        // Grey on top of colour: an even mix for opaque pixels.
        auto g = image.Greyscale();
        if (!g) return;
        ImageStyle gs = style;
        // The grey copy is laid over the colour with its alpha scaled: 0.25 over an opaque pixel
        // leaves three quarters of the colour. At full grey the tint's alpha stays as it is.
        if (grey < 1) gs.tint.a *= grey;
        DrawQuadTexture(TextureFor(*g), g->Width(), g->Height(), dst, gs);
    }
}

void Canvas2D::DrawImage(const RenderTexture& texture, Rect dst, const ImageStyle& style) {
    if (!_drawing) return;
    if (&texture == _target) {
        Log::Error("Canvas2D::DrawImage: a render texture cannot be drawn into itself");
        return;
    }
    DrawQuadTexture(Bound{texture.Texture()}, texture.Width(), texture.Height(), dst, style);
}

// Draws the picture as a grid of nine cells: the corners keep their size, the edges stretch one
// way and the middle both ways.
void Canvas2D::DrawSliced(const Image& image, Rect dst, Border border, float unitsPerPixel, const ImageStyle& style) {
    if (!_drawing) return;
    if (border.IsZero()) {
        DrawImage(image, dst, style);
        return;
    }
    const Bound tex = TextureFor(image);
    if (!tex) return;
    const int texW = image.Width(), texH = image.Height();
    // A flip also swaps the texture's ends, so the border sizes change sides with the parts they
    // belong to.
    if (style.flipX) std::swap(border.left, border.right);
    if (style.flipY) std::swap(border.top, border.bottom);
    // Border sizes in the destination, shrunk evenly when the box is smaller than both borders.
    float l = border.left * unitsPerPixel, r = border.right * unitsPerPixel;
    float b = border.bottom * unitsPerPixel, t = border.top * unitsPerPixel;
    const float w = std::fabs(dst.width), h = std::fabs(dst.height);
    // Two borders of 10 in a box 10 wide get k = 0.5 and become 5 each, leaving the middle column
    // without width instead of letting the corners overlap.
    if (l + r > w && l + r > 0) { const float k = w / (l + r); l *= k; r *= k; }
    if (b + t > h && b + t > 0) { const float k = h / (b + t); b *= k; t *= k; }
    // Cut positions as fractions of the box; the checks on w and h avoid dividing by zero.
    const float sEdge[4] = {0, w > 0 ? l / w : 0, w > 0 ? 1 - r / w : 1, 1};
    const float tEdge[4] = {0, h > 0 ? b / h : 0, h > 0 ? 1 - t / h : 1, 1};
    const UVRect uv = SourceUV(style, texW, texH);
    const float du = (uv.u1 - uv.u0), dv = (uv.vTop - uv.vBottom);
    const float uEdge[4] = {uv.u0, uv.u0 + du * (border.left / texW), uv.u1 - du * (border.right / texW), uv.u1};
    const float vEdge[4] = {uv.vBottom, uv.vBottom + dv * (border.bottom / texH), uv.vTop - dv * (border.top / texH), uv.vTop};
    const Placement place(dst, style, _transform.Determinant() < 0);
    // Kept between calls, so drawing allocates nothing once warm.
    static thread_local std::vector<Vertex2D> v;
    v.clear();
    v.reserve(16);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) v.push_back({place.At(sEdge[i], tEdge[j]), style.tint, {uEdge[i], vEdge[j]}});
    static thread_local std::vector<int> idx;
    idx.clear();
    // Nine cells of two triangles each need 54 indices.
    idx.reserve(54);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Vertex j * 4 + i is column i in row j, counted from the bottom, so a, a + 1, a + 5
            // and a + 4 go round one cell as AppendQuad expects.
            const int a = j * 4 + i;
            AppendQuad(idx, a, a + 1, a + 5, a + 4, _transform.Apply(v[a].position), _transform.Apply(v[a + 5].position));
        }
    PushVertices(v, idx, tex.texture, true, &tex.uv);
}

// ---------------------------------------------------------------- read back

Color Canvas2D::ReadPixel(int x, int y) {
    // Width and Height follow the current target, so the bounds fit whichever surface is read.
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Color::Clear();
    // Without this, triangles still waiting would be missing from the result.
    Flush();
    Uint8 px[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) {
        Log::Errorf("Could not read a pixel back: {}", SDL_GetError());
        return Color::Clear();
    }
    return Color::FromRGBA8(px[0], px[1], px[2], px[3]);
}

std::shared_ptr<Image> Canvas2D::Capture() {
    Flush();
    auto image = Image::Create(Width(), Height());
    if (!image) return nullptr;
    SDL_Surface* s = image->Surface();
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        Log::Errorf("Could not read the frame back: {}", SDL_GetError());
        return nullptr;
    }
    // The pixels were written straight into the surface, so the image has to be told that they
    // changed.
    image->MarkChanged();
    return image;
}

bool Canvas2D::SavePNG(const std::string& path) {
    auto image = Capture();
    if (!image) return false;
    if (!image->SavePNG(path)) return false;
    Log::Infof("Screenshot saved to \"{}\" ({}x{})", path, image->Width(), image->Height());
    return true;
}

// ---------------------------------------------------------------- SurfaceCanvas

std::unique_ptr<SurfaceCanvas> SurfaceCanvas::Create(int width, int height) {
    const int w = std::max(1, width), h = std::max(1, height);
    // Zeroed pages straight from the system: a headless run that draws no frame never touches them,
    // where the surface's own buffer would be cleared byte by byte at launch.
    void* pixels = std::calloc(std::size_t(w) * std::size_t(h), 4);
    // A surface made around existing memory does not own it, so the pixels must be freed
    // separately, both on the failure paths and in the destructor.
    SDL_Surface* s = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (!s) {
        Log::Errorf("Could not create a {}x{} drawing surface: {}", width, height, pixels ? SDL_GetError() : "out of memory");
        std::free(pixels);
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Errorf("Could not create the software renderer: {}", SDL_GetError());
        SDL_FreeSurface(s);
        std::free(pixels);
        return nullptr;
    }
    return std::unique_ptr<SurfaceCanvas>(new SurfaceCanvas(r, s));
}

SurfaceCanvas::~SurfaceCanvas() {
    // The renderer draws into the surface, and the surface into the pixels, so they go in that
    // order. The pointer is read before the surface that holds it is freed.
    ReleaseRenderer();
    void* pixels = _surface ? _surface->pixels : nullptr;
    SDL_FreeSurface(_surface);
    std::free(pixels);
}

// ---------------------------------------------------------------- WindowCanvas

std::unique_ptr<WindowCanvas> WindowCanvas::Create(const std::string& title, int width, int height, bool preferSoftware,
                                                   bool resizable) {
    // SDL video may already be running, for instance for an earlier window, and is then left as it
    // is.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Errorf("Could not start SDL video: {}", SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) {
        Log::Errorf("Could not open the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = nullptr;
    bool software = preferSoftware;
    if (!preferSoftware) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Reached when software was asked for or the accelerated renderer failed; the warning is for
    // the second case only. Either way the canvas is recorded as software.
    if (!r) {
        if (!preferSoftware) Log::Warningf("No accelerated renderer ({}); drawing in software", SDL_GetError());
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        software = true;
    }
    if (!r) {
        Log::Errorf("Could not create a renderer for the window: {}", SDL_GetError());
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    Log::Infof("Window {}x{} with the \"{}\" renderer", width, height, info.name ? info.name : "?");
    return std::unique_ptr<WindowCanvas>(new WindowCanvas(r, w, software));
}

WindowCanvas::~WindowCanvas() {
    // The renderer belongs to the window, so it is destroyed before it.
    ReleaseRenderer();
    if (_window) SDL_DestroyWindow(_window);
}

void WindowCanvas::Present() { SDL_RenderPresent(_renderer); }

void WindowCanvas::SetVSync(bool on) { SDL_RenderSetVSync(_renderer, on ? 1 : 0); }

} // namespace engine
