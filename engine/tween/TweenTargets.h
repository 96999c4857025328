#pragma once
// Small interfaces through which tweens reach the parts of other modules: the UI image, sprite
// renderer, text and canvas group expose a colour; the UI rect transform exposes its anchored
// position and size. A class that implements one of them and is an engine Object binds its
// tweens to its own life (they die with it) and is their target for Tween::KillAll.
#include "engine/base/Types.h"

namespace engine {

class ITweenColor {
public:
    virtual ~ITweenColor() = default;
    virtual Color TweenColor() const = 0;
    virtual void SetTweenColor(Color color) = 0;
    // A canvas group has only an alpha: it overrides these two and maps the colour on them.
    virtual float TweenAlpha() const { return TweenColor().a; }
    virtual void SetTweenAlpha(float alpha) { SetTweenColor(TweenColor().WithAlpha(alpha)); }
};

class ITweenRect {
public:
    virtual ~ITweenRect() = default;
    virtual Vec2 TweenAnchoredPosition() const = 0;
    virtual void SetTweenAnchoredPosition(Vec2 position) = 0;
    virtual Vec2 TweenSizeDelta() const = 0;
    virtual void SetTweenSizeDelta(Vec2 size) = 0;
};

} // namespace engine
