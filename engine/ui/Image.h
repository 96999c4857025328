#pragma once
// An image: a sprite of the procedural atlas (or a plain colour without one), drawn simple,
// nine-sliced or filled (horizontal, vertical, radial 360) with an optional grey factor.
// Corner rounding, mesh effects and image effects come from components on the same object.
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal Left=0 Right=1; Vertical Bottom=0 Top=1;
    // Radial360 Bottom=0 Right=1 Top=2 Left=3.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;  // sliced borders: picture pixels per reference pixel
    float grey = 0;                     // 0 colour .. 1 fully grey

    const Sprite& sprite() const { return _sprite; }
    void SetSprite(Sprite s) { _sprite = std::move(s); }
    // Looks the name up in the shared atlas; an empty name clears the sprite.
    void SetSpriteName(const std::string& name);
    const std::string& spriteName() const;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float v);  // clamped to 0..1

    // The sprite's size in reference pixels (its pixel size); zero without a sprite.
    Vec2 NativeSize() const;
    void SetNativeSize();
    // The grey factor drawn: the image's own or an enabled image effect's, whichever is larger.
    float EffectiveGrey() const;
    // Corner radius from an enabled RoundedCorners component, 0 without one.
    float CornerRadius() const;

    void Draw(const UIDrawContext& ctx) override;

    // Layout answers: the sprite's size is the preferred size.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override { return NativeSize().x; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override { return NativeSize().y; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    // The rectangle drawn: the local rect, fitted to the sprite's aspect when asked.
    Rect DrawRect() const;

private:
    void DrawMesh(const UIDrawContext& ctx, Color c, const std::vector<IMeshModifier*>& mods, Rect r);
    Sprite _sprite;
    float _fillAmount = 1;
};

} // namespace engine::ui
