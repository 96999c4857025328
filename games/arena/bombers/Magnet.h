#pragma once
// A magnet on a cell: it looks along its facing and pulls the first bomb it sees there, when
// at least one free cell lies between, towards itself. A blast turns it one step, clockwise or
// not as drawn at its start; it pulls nothing while it turns.
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/base/Event.h"
#include "games/arena/bombers/Bomb.h"
#include "games/arena/bombers/BombersGrid.h"

namespace Quorrel::Frolix::Games::Bomber {

class Bombers;

class Magnet : public engine::Behaviour, public IDestroy {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;  // turns with the facing; the art faces up at rotation 0
    float rotationDuration = 0.25f;
    engine::Ref<engine::Transform> shadowBody;
    engine::Vec3 shadowOffset{0.08f, -0.08f, 0};

    // Moves the body to a cell centre.
    void Prepare(engine::Vec3 position);
    // Draws the facing and the turning sense, faces it and starts listening to the grid.
    void Initialize(Bombers& level);

    engine::GameObject* Object() override { return &gameObject(); }
    bool CanDestroy() const override { return true; }
    // A blast: one turn step.
    void Destroy() override;
    // Pulls the first bomb along the facing (see the class note).
    void CheckBomb();

    Cell Direction() const;
    int DirectionIndex() const { return _directionIndex; }
    bool Clockwise() const { return _clockwise; }
    bool Rotating() const { return _rotating; }
    Cell Position() const { return _position; }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }

    void OnDestroy() override;

private:
    void Rotate();
    engine::Routine Turn();
    void PlaceShadow();
    static float AngleOf(Cell direction);

    Cell _position{};
    int _directionIndex = 0;
    bool _clockwise = false;
    bool _rotating = false;
    engine::RoutineHandle _rotate;
    engine::Ref<Bombers> _bombers;
    engine::Subscription _gridChanged = 0;
};

} // namespace Quorrel::Frolix::Games::Bomber
