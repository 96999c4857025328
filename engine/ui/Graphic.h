#pragma once
// Base of everything the UI draws: a colour, a raycast switch and a rectangle. Drawing goes
// through engine/render's Canvas2D with the element's local-to-screen transform set, so each
// graphic draws in its own local units. Components on the same object that implement
// IMeshModifier rewrite the vertex stream of graphics that draw as meshes (images).
#include <vector>

#include "engine/base/Affine2D.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Canvas2D;
}

namespace engine::ui {

class Canvas;
class EventCamera;

struct UIVertex {
    Vec2 position;  // local units of the element
    Color color = Color::White();
    Vec2 uv;        // 0..1 over the picture
};

// A mesh under construction: vertices and triangles (three indices each).
class VertexHelper {
public:
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    int currentVertCount() const { return int(vertices.size()); }
    int currentIndexCount() const { return int(indices.size()); }
    void AddVert(const UIVertex& v) { vertices.push_back(v); }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // A quad split into `columns` x `rows` cells, so effects can bend it.
    void AddGrid(Rect r, Color color, int columns = 1, int rows = 1, Rect uv = {0, 0, 1, 1});
    void Clear() { vertices.clear(); indices.clear(); }
};

// A mesh effect: rewrites the vertices of the graphic on the same object before it is drawn.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    // Cells along x and y the effect wants the quad split into (a wave needs a few).
    virtual int Subdivisions() const { return 1; }
};

// What a graphic draws with: the canvas, its transform from local units to screen pixels and
// the alpha of its canvas groups.
struct UIDrawContext {
    Canvas2D* canvas = nullptr;
    Affine2D localToScreen;
    float groupAlpha = 1;
    bool hasOverrideColor = false;  // the shadow pass draws the shape in one colour
    Color overrideColor;
    bool overrideKeepsAlpha = true;
};

class Graphic : public UIBehaviour, public ITweenColor {
public:
    Graphic() : UIBehaviour(Kind::Graphic) {}
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // The nearest canvas on this object or a parent.
    Canvas* canvas() const;

    // The tint that selectable transitions and cross-fades animate, on top of `color`.
    Color tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; _fadeDuration = 0; }
    // Cross-fades run on unscaled time (UI keeps moving while the game is paused).
    void CrossFadeColor(Color target, float duration, bool useAlpha = false);
    void CrossFadeAlpha(float alpha, float duration);
    // Steps running cross-fades; called once a frame by the UI.
    static void StepCrossFades(float unscaledDelta);
    // Whether any cross-fade is listed (the UI steps them only then).
    static bool AnyCrossFade();

    // The colour drawn: color x tint x group alpha (or the context's override colour).
    Color DrawColor(float groupAlpha) const;
    Color DrawColor(const UIDrawContext& ctx) const;

    // Is the screen point inside this graphic's rectangle (as seen by `camera`)?
    virtual bool Raycast(Vec2 screen, const Canvas& canvas) const;
    // Draws the graphic (the context's transform is already set on the canvas).
    virtual void Draw(const UIDrawContext& ctx) = 0;
    // Fills the mesh used by mesh drawing (a plain quad by default).
    virtual void PopulateMesh(VertexHelper& vh, int subdivisions);
    // Mesh modifiers on this object, enabled ones only, in component order.
    void MeshModifiers(std::vector<IMeshModifier*>& out) const;

    // Tweens fade and colour `color`.
    Color TweenColor() const override { return color; }
    void SetTweenColor(Color c) override { color = c; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void StepFade(float dt);
    Color _tint = Color::White();
    Color _fadeFrom, _fadeTo;
    float _fadeTime = 0, _fadeDuration = 0;
};

// A graphic that draws nothing and only takes pointers (touch panels, joystick areas).
class InvisibleGraphic : public Graphic {
public:
    void Draw(const UIDrawContext&) override {}
};

} // namespace engine::ui
