#pragma once
// The one die every board rolls. It keeps its orientation as an angle triple (degrees, turned
// about z, then x, then y), turns it into a rotation each time it draws, and never reads angles
// back out of a rotation. Its own camera draws only the die, with the faces that look at the
// camera and their pips, into one 512 x 512 texture that every seat's die button shows.
// Headless the die turns, times and draws its random numbers the same way, unseen.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Quorrel::Frolix::Dice {

class DiceController;

// Draws the die's visible faces for the die camera alone.
class DiceRenderer : public engine::Renderer {
public:
    engine::Ref<DiceController> dice;
    void Draw(engine::RenderContext& ctx) override;
};

class DiceController : public engine::Behaviour {
public:
    enum class DiceType : int { Classic = 0, Cosmo = 1 };
    struct DiceMaterial {
        DiceType type = DiceType::Classic;
        engine::Color body = engine::Color::White();
        engine::Color pip = engine::Color::Black();
        engine::Color edge = engine::Color::Black();
    };
    using Angles = engine::Vec3;  // x, y, z in degrees
    using SideTable = std::array<std::array<Angles, 4>, 6>;

    static constexpr int TextureSize = 512;

    // The resting orientations, four per face (1 to 6), that show the face to the die camera.
    static const SideTable& Sides();
    // The unit outward normal of face index 0-5 in the die's own space.
    static engine::Vec3 FaceNormal(int face);
    // The rotation of an angle triple applied to a vector.
    static engine::Vec3 Rotate(Angles angles, engine::Vec3 v);
    // The face index that looks at the die camera for an angle triple.
    static int FacingFace(Angles angles);

    // Designer-set.
    engine::Ref<engine::Camera> diceCamera;
    engine::Ref<engine::Transform> diceBody;
    float spinDuration = 2;
    engine::Vec2i xTurnsRange{2, 3}, yTurnsRange{2, 3}, zTurnsRange{2, 3};
    engine::Curve turnsCurve;
    engine::Curve scaleCurve;
    engine::Ref<DiceRenderer> meshRenderer;
    std::vector<DiceMaterial> diceMaterials;

    std::shared_ptr<engine::RenderTexture> DiceTexture();
    // (Re)makes the texture and rests the die on `side`.
    void Initialize(int side);
    // Rests the die at once on face `side` (1-6; 0 or less: a random face; above 6: face 6).
    // Returns the face index 0-5.
    int SetSide(int side);
    void SetType(DiceType type);
    DiceType Type() const { return _type; }
    const DiceMaterial& Material() const { return _material; }
    // Starts a roll; the face index it will show, or -1 while a roll runs (no callback then).
    int StartSpin(int side, std::function<void(int)> onCompleted);
    bool IsSpinning() const { return _isSpinning; }

    Angles GetAngles() const { return _angles; }
    float Scale() const { return _scale; }
    // The angles a roll ends on (valid once StartSpin answered a face).
    Angles EndAngles() const { return _end; }

    void OnDestroy() override;

    // A die object, camera and renderer with the default look and curves.
    static DiceController* Create(engine::Transform* parent);

private:
    engine::Routine Spin(engine::Ref<DiceController> self, std::function<void(int)> onCompleted, int face);

    Angles _angles{};
    Angles _start{}, _end{};
    float _scale = 1;
    bool _isSpinning = false;
    DiceType _type = DiceType::Classic;
    DiceMaterial _material;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
};

} // namespace Quorrel::Frolix::Dice
