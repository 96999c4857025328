#pragma once
// Base of every world renderer (sprites, lines, trails, meshes, world text, particles).
// Cameras draw renderers by sorting layer, then sortingOrder, then depth (the larger world z
// is farther from the camera and drawn first, behind), then creation order.
// `color` tints everything the renderer draws and is what colour and fade tweens change.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Affine2D.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

class Camera;
class Canvas2D;

// What a renderer draws with: the canvas and the camera's view (world to target pixels).
struct RenderContext {
    Canvas2D& canvas;
    const Camera& camera;
    Affine2D view;
};

// SDL's software renderer draws an axis-aligned textured quad as a plain copy, which cannot
// turn a picture by a quarter: a matrix that does is nudged off the axes by a thousandth of a
// degree, so the quad goes through the triangle path and keeps its turn.
Affine2D NudgeQuarterTurn(const Affine2D& m);

// The axis-aligned box around a rectangle carried through a matrix.
Rect TransformedBounds(const Affine2D& m, Rect r);

class Renderer : public Behaviour, public ITweenColor {
public:
    Renderer();
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Color color = Color::White();

    int sortingLayerIndex() const;
    // Made earlier draws earlier when everything else ties.
    std::uint64_t creationOrder() const { return _creation; }
    // Enabled, on an active object, and with something to draw.
    bool ShouldDraw() const { return isActiveAndEnabled() && HasContent(); }

    virtual void Draw(RenderContext& ctx) = 0;
    // World-space box used to skip renderers outside a camera's view; false = always drawn.
    virtual bool GetWorldBounds(Rect& out) const { (void)out; return false; }
    virtual bool HasContent() const { return true; }

    Color TweenColor() const override { return color; }
    void SetTweenColor(Color c) override { color = c; }

    // Every live renderer, in no particular order.
    static const std::vector<Renderer*>& All();

protected:
    // The canvas transform that draws this renderer's local space.
    Affine2D LocalView(const RenderContext& ctx) const { return ctx.view * transform().localToWorld(); }

private:
    std::uint64_t _creation = 0;
    std::size_t _slot = 0;
};

} // namespace engine
