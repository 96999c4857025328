#pragma once
// A sprite of the procedural atlas in the world, at its transform by the sprite's pivot, one
// world unit per `pixelsPerUnit` pixels times the transform's scale. A rotation about x or y
// draws as a squash by its cosine (negative shows the back, mirrored), so a card flip reads
// right. Sliced sprites are nine-sliced over `size` (world units).
#include <string>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// The per-renderer material values the game sets on sprites.
struct MaterialProperties {
    float fillAmount = 1;                      // below 1: only this part is drawn
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;                 // radial fill direction on screen
    float fillStartAngle = 90;                 // radial start, degrees on screen (90 = top)
    float greyScale = 0;                       // 0 colour .. 1 grey
    Vec2 scrollOffset{};                       // scrolls the picture, wrapped (uv units)
    float stripeOffset = 0;                    // scrolls a striped picture along x, wrapped (uv units)
};

class SpriteRenderer : public Renderer {
public:
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    MaterialProperties material;

    const Sprite& sprite() const { return _sprite; }
    void SetSprite(Sprite s) { _sprite = std::move(s); }
    // Looks the name up in the shared atlas; an empty name clears the sprite.
    void SetSpriteName(const std::string& name);
    const std::string& spriteName() const;

    // Drawn size in world units before the transform's scale: the sprite's own size when
    // simple, the sliced size when sliced.
    Vec2 size() const;
    // Sets the sliced size (and stays simple when not sliced, as the sprite decides its size).
    void SetSize(Vec2 s) { _size = s; }

    void Draw(RenderContext& ctx) override;
    bool GetWorldBounds(Rect& out) const override;
    bool HasContent() const override { return bool(_sprite); }

    // The style the sprite is drawn with (tint, flips, squash, material values).
    ImageStyle Style() const;

private:
    void DrawPicture(Canvas2D& canvas, const Affine2D& m) const;
    Sprite _sprite;
    Vec2 _size{1, 1};
};

// Shows sprites with a mask interaction only inside (or outside) its box: the world-space box
// of its sprite (or of `size` without one), drawn axis-aligned on screen.
class SpriteMask : public Behaviour {
public:
    SpriteMask();
    ~SpriteMask() override;

    Sprite sprite;
    Vec2 size{1, 1};  // used without a sprite, world units before scale

    Rect WorldBounds() const;
    // Enabled masks on active objects, in creation order.
    static std::vector<SpriteMask*> Active();
};

} // namespace engine
