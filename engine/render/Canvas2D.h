#pragma once
// Canvas2D: the drawing API every renderer uses. Two backends share all drawing code through
// SDL_Renderer and SDL_RenderGeometry: a window (WindowCanvas) and a headless software
// surface (SurfaceCanvas) that can be saved as PNG.
//
// Coordinates are those of the current transform (identity = pixels of the current target,
// origin top-left, y down). A camera sets a transform (e.g. Affine2D::WorldToPixels) and
// draws in world units with y up. Pictures and text always come out upright on the target:
// when the transform flips y, the top of a picture sits at the rectangle's larger y.
// Angles are degrees, turning from +x towards +y of the current space.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <SDL_rect.h>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Geometry.h"
#include "engine/render/Image.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

class Sprite;
class TextLayout;
struct TextStyle;

struct Vertex2D {
    Vec2 position;
    Color color = Color::White();
    Vec2 uv;  // 0..1 over the bound picture
};

enum class BlendMode { Alpha, Additive, Multiply, None };

// Partial drawing of a picture, for health bars, timers and radial wipes.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct ImageStyle {
    Color tint = Color::White();
    float rotation = 0;               // degrees about the pivot
    Vec2 pivot = {0.5f, 0.5f};        // inside the destination rectangle, 0..1 from its min corner
    bool flipX = false, flipY = false;
    // Size factors about the pivot; a rotation about y (x) in a flat world is a squash of
    // x (y) by its cosine. A negative factor mirrors, so a card seen from behind reads right.
    Vec2 squash = {1, 1};
    Rect source{};                    // pixel sub-rectangle of the picture; empty = all of it
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;             // 0..1
    bool fillClockwise = true;        // radial fill direction, as seen on screen
    float fillStartAngle = 90;        // radial fill start, degrees on screen (90 = top)
    bool fillFromEnd = false;         // horizontal/vertical fill grows from the right/top
    float grey = 0;                   // 0 = colour, 1 = fully grey
    Vec2 uvOffset{};                  // scrolls the picture (wrapped), for conveyor stripes
};

// Squash factors for a rotation about x and y in degrees (cosines; negative shows the back).
Vec2 SquashFromEuler(float xDegrees, float yDegrees);

// A texture on one canvas that can be drawn into (SetTarget) and drawn as a picture.
class RenderTexture {
public:
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    int Width() const { return _width; }
    int Height() const { return _height; }
    SDL_Texture* Texture() const { return _texture; }

private:
    friend class Canvas2D;
    RenderTexture(SDL_Texture* t, int w, int h) : _texture(t), _width(w), _height(h) {}
    SDL_Texture* _texture = nullptr;
    int _width = 0, _height = 0;
    std::weak_ptr<bool> _owner;  // expires with the canvas, which frees the texture itself
};

class Canvas2D {
public:
    virtual ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    // Size of the current target in pixels.
    int Width() const;
    int Height() const;
    virtual bool IsHeadless() const = 0;

    // --- frames ---
    // True when this frame is drawn; a headless canvas only draws frames that were asked for.
    // A drawn frame starts from the clear colour, so nothing of the last frame shows through
    // where no camera clears.
    bool BeginFrame();
    void SetClearColor(Color c) { _clearColor = c; }
    Color ClearColor() const { return _clearColor; }
    void EndFrame();
    // Headless: the next frame is drawn (for a screenshot). The window draws every frame.
    void RequestFrame() { _frameRequested = true; }
    // False inside a frame that is not drawn: every draw call returns at once.
    bool IsDrawing() const { return _drawing; }
    std::uint64_t FrameCount() const { return _frameCount; }

    // --- state ---
    void SetTransform(const Affine2D& t) { _transform = t; }
    const Affine2D& Transform() const { return _transform; }
    // Clip to a rectangle of the current space (its pixel bounds), intersected with the
    // clip already in force. Every push needs its pop.
    void PushClip(Rect r);
    void PopClip();
    void SetBlendMode(BlendMode mode);
    // Draws into a render texture; null returns to the canvas itself. Resets the clip.
    void SetTarget(RenderTexture* target);
    RenderTexture* Target() const { return _target; }
    std::shared_ptr<RenderTexture> CreateRenderTexture(int width, int height);

    // --- shapes ---
    void Clear(Color c);
    void FillRect(Rect r, Color c, float rotation = 0);
    void DrawRect(Rect r, Color c, float thickness, float rotation = 0);
    void FillRoundedRect(Rect r, float radius, Color c);
    void FillCircle(Vec2 center, float radius, Color c);
    void DrawCircle(Vec2 center, float radius, Color c, float thickness);
    void FillEllipse(Vec2 center, Vec2 radii, Color c, float rotation = 0);
    void DrawEllipse(Vec2 center, Vec2 radii, Color c, float thickness, float rotation = 0);
    void FillConvex(std::span<const Vec2> points, Color c);
    void FillPolygon(std::span<const Vec2> points, Color c);  // concave too
    void DrawLine(Vec2 a, Vec2 b, Color c, float thickness);
    void DrawPolyline(std::span<const Vec2> points, Color c, float thickness, bool closed = false);
    // A strip with a colour and a width per point (trails, lines that fade or taper); a
    // shorter colour or width list repeats its last entry.
    void DrawStrip(std::span<const Vec2> points, std::span<const Color> colors, std::span<const float> widths,
                   bool closed = false);
    // Triangles with per-vertex colours; indices empty = every three vertices. An image
    // (or render texture) is mapped through the vertices' uv.
    void DrawTriangles(std::span<const Vertex2D> vertices, std::span<const int> indices = {},
                       const Image* image = nullptr);
    void DrawTriangles(std::span<const Vertex2D> vertices, std::span<const int> indices, const RenderTexture& texture);

    // --- pictures ---
    void DrawImage(const Image& image, Rect dst, const ImageStyle& style = {});
    void DrawImage(const RenderTexture& texture, Rect dst, const ImageStyle& style = {});
    // Nine-slice: `border` is left, bottom, right, top in picture pixels (as the atlas gives it),
    // `unitsPerPixel` converts them to the current space.
    void DrawSliced(const Image& image, Rect dst, Border border, float unitsPerPixel, const ImageStyle& style = {});
    // A sprite stretched over a rectangle.
    void DrawSprite(const Sprite& sprite, Rect dst, const ImageStyle& style = {});
    // A sprite nine-sliced over a rectangle by its border; `unitsPerPixel` sizes the border
    // (1 for UI reference pixels, 1 / pixels-per-unit in the world).
    void DrawSlicedSprite(const Sprite& sprite, Rect dst, float unitsPerPixel, const ImageStyle& style = {});
    // A sprite at a position by its pivot, sized by its pixels per unit times `scale`,
    // turned about its pivot by `style.rotation` (the style's own pivot is not used).
    void DrawSpriteAt(const Sprite& sprite, Vec2 position, Vec2 scale = {1, 1}, const ImageStyle& style = {});

    // --- text (see Text.h) ---
    // Lays out (cached) and draws text inside a box of the current space.
    const TextLayout& DrawText(std::string_view text, Rect box, const TextStyle& style);

    // --- read back (in the window: before EndFrame, which presents) ---
    Color ReadPixel(int x, int y);  // of the current target; transparent outside
    std::shared_ptr<Image> Capture();
    bool SavePNG(const std::string& path);

    SDL_Renderer* Renderer() const { return _renderer; }
    // Uploaded textures and cached text layouts currently held.
    std::size_t CachedTextureCount() const { return _textures.size(); }
    // Shared texture pages in use, and pictures on them.
    std::size_t PageCount() const;
    std::size_t PagedPictureCount() const;
    // Frees every uploaded picture and layout (e.g. after the atlas reloads).
    void DropCaches();

protected:
    explicit Canvas2D(SDL_Renderer* renderer);
    virtual void Present() {}
    void ReleaseRenderer();
    SDL_Renderer* _renderer = nullptr;

private:
    struct Batch;
    struct TextCache;
    struct Page;
    // Where a picture lies: its texture and, 0..1 over that texture, its part of it.
    struct Bound {
        SDL_Texture* texture = nullptr;
        Rect uv{0, 0, 1, 1};
        explicit operator bool() const { return texture != nullptr; }
    };
    struct CachedTexture {
        SDL_Texture* texture = nullptr;  // its own texture, or null when it lies on a page
        std::uint32_t version = 0;
        std::uint64_t lastFrame = 0;
        int page = -1;
        SDL_Rect slot{};  // on the page, padding included
        Bound bound;
    };
    Bound TextureFor(const Image& image);
    bool PlaceOnPage(const Image& image, CachedTexture& entry);
    void Release(CachedTexture& entry);
    void DropTextures();
    void Flush();
    void ApplyClip();
    void PushVertices(std::span<const Vertex2D> v, std::span<const int> idx, SDL_Texture* tex, bool transform = true,
                      const Rect* uv = nullptr);
    void DrawQuadTexture(const Bound& tex, int texW, int texH, Rect dst, const ImageStyle& style);
    void EvictUnused();

    std::unique_ptr<Batch> _batch;
    std::unique_ptr<TextCache> _text;
    std::unordered_map<std::uint64_t, CachedTexture> _textures;
    // Small pictures share a few large textures, so that consecutive draws of different
    // pictures go to the renderer as one batch.
    std::vector<std::unique_ptr<Page>> _pages;
    std::vector<SDL_Rect> _clips;
    std::vector<SDL_Rect> _savedClips;  // the canvas's own clips while a render texture is the target
    std::shared_ptr<bool> _alive;
    bool _clipEmpty = false;
    Affine2D _transform;
    RenderTexture* _target = nullptr;
    BlendMode _blend = BlendMode::Alpha;
    Color _clearColor = Color::Black();
    std::uint64_t _frameCount = 0;
    bool _drawing = true;
    bool _inFrame = false;
    bool _frameRequested = false;
};

// Headless backend: a software renderer on an SDL_Surface of the window's size.
class SurfaceCanvas final : public Canvas2D {
public:
    // Null (with a logged error) when the surface cannot be made.
    static std::unique_ptr<SurfaceCanvas> Create(int width, int height);
    ~SurfaceCanvas() override;
    bool IsHeadless() const override { return true; }
    SDL_Surface* Surface() const { return _surface; }

private:
    SurfaceCanvas(SDL_Renderer* r, SDL_Surface* s) : Canvas2D(r), _surface(s) {}
    SDL_Surface* _surface = nullptr;
};

// Window backend: an SDL window with an accelerated renderer, or SDL's software one.
class WindowCanvas final : public Canvas2D {
public:
    // Initialises SDL video when needed; null (with a logged error) when no window can open.
    static std::unique_ptr<WindowCanvas> Create(const std::string& title, int width, int height,
                                                bool preferSoftware = false, bool resizable = true);
    ~WindowCanvas() override;
    bool IsHeadless() const override { return false; }
    SDL_Window* Window() const { return _window; }
    bool IsSoftware() const { return _software; }
    void SetVSync(bool on);

private:
    WindowCanvas(SDL_Renderer* r, SDL_Window* w, bool software) : Canvas2D(r), _window(w), _software(software) {}
    void Present() override;
    SDL_Window* _window = nullptr;
    bool _software = false;
};

} // namespace engine
