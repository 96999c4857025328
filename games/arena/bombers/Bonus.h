#pragma once
// A pickup: grows in on its cell, spins and pulses until a pawn walks over it, then gives that
// pawn its effect. Two of the kinds attack the rivals: Ice freezes each in an ice block, Triple
// throws a bomb at each. A pickup is no occupant: blasts pass over it.
#include <array>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Curve.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/bombers/BombersGrid.h"
#include "games/arena/bombers/BombersTuning.h"

namespace Quorrel::Frolix::Games::Bomber {

class Bombers;
class Bomber;

class Bonus : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;  // the object's own transform when unset
    engine::Ref<engine::Transform> main;  // the visible pickup, scaled and spun
    engine::Ref<engine::Collider2D> collider2d;  // a trigger
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
    std::array<std::string, 7> sprites;  // one per kind, by its value
    engine::Ref<engine::Transform> shadow;
    engine::Vec3 shadowOffset{0.08f, -0.08f, 0};
    float rotateSpeed = 90;  // degrees per second
    engine::Curve scaleCurve;  // the idle pulse over seconds; its value at 0 is the grown size
    float upScaleTime = 0.25f;

    // The voice threshold of a kind: the voice plays when a draw in [0, 99] reaches it.
    static int VoiceThreshold(BonusType type);

    void Initialize(Bombers& level) { _bombers = &level; }
    void Spawn(engine::Vec3 position, BonusType type);
    void Apply(Bomber& bomber);
    void ApplyIce(Bomber& bomber);
    void ApplyTriple(Bomber& bomber);

    bool IsActive() const { return gameObject().activeSelf(); }
    BonusType Type() const { return _type; }
    Cell Grid() const { return _grid; }
    bool UpScaled() const { return _upScaled; }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine UpScale();
    engine::Routine Logic();

    BonusType _type = BonusType::Power;
    engine::Ref<Bombers> _bombers;
    Cell _grid{};
    bool _upScaled = false;
};

} // namespace Quorrel::Frolix::Games::Bomber
