#pragma once
// Effects on the graphic of the same object: a drop shadow, an image effect with a 0..1 factor
// (grey by default), rounded corners and a wave over the vertex stream.
#include "engine/base/Types.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A copy of the graphic drawn behind it, offset and tinted; switch it with SetEnabled.
class Shadow : public UIBehaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{4, -4};  // reference pixels, y up
    bool useGraphicAlpha = true;
};

// An image effect with a 0..1 factor: 0 shows the image as it is, 1 applies the effect fully.
class UIEffect : public UIBehaviour {
public:
    enum class Mode { Grayscale };
    Mode mode = Mode::Grayscale;
    float effectFactor = 0;
    void SetEffectFactor(float f) { effectFactor = f < 0 ? 0 : (f > 1 ? 1 : f); }
};

// Rounds the corners of the image on the same object.
class RoundedCorners : public UIBehaviour, public IMeshModifier {
public:
    float radius = 16;  // reference pixels; capped at half the shorter side
    int segmentsPerCorner = 6;
    void ModifyMesh(VertexHelper& vh) override;
};

// Bends the image's quad into a travelling wave along x (unscaled time).
class UIWave : public UIBehaviour, public IMeshModifier {
public:
    float amplitude = 10;    // reference pixels
    float wavelength = 200;  // reference pixels
    float speed = 1;         // waves per second
    int subdivisions = 16;
    float timeOffset = 0;
    void ModifyMesh(VertexHelper& vh) override;
    int Subdivisions() const override { return subdivisions; }
    // The offset the wave gives a point at local x at time t.
    float OffsetAt(float x, float t) const;
};

} // namespace engine::ui
