/*
 * Aims a magnet and hands bombs on its line a pull. Initialize subscribes CheckBomb to the level's
 * grid changes, so the magnet looks again whenever the grid reports one. A blast starts Turn,
 * which blocks CheckBomb through _rotating and calls it once at the end. OnDestroy drops the
 * subscription, because the callback holds this object.
 */
#include "games/arena/bombers/Magnet.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "games/arena/bombers/Bombers.h"

namespace Quorrel::Frolix::Games::Bomber {

// The 90 is taken off because the art faces up at rotation 0: up gives 90 - 90 = 0, right gives
// -90.
float Magnet::AngleOf(Cell d) { return std::atan2(float(d.y), float(d.x)) * engine::MathUtil::Rad2Deg - 90; }

Cell Magnet::Direction() const { return Bombers::Directions[_directionIndex & 3]; }

void Magnet::Prepare(engine::Vec3 position) { Body()->SetPosition(position); }

void Magnet::Initialize(Bombers& level) {
    _bombers = &level;
    if (_gridChanged) level.OnGridChanged.Unsubscribe(_gridChanged);
    _gridChanged = level.OnGridChanged.Subscribe([this] { CheckBomb(); });
    // Read from the body, so Prepare must have placed it before.
    _position = level.CalculateNearestGrid(Body()->position().xy());
    _directionIndex = engine::Random::Range(0, 4);
    _clockwise = engine::Random::Range(0, 10) % 2 == 0;
    Body()->SetRotationZ(AngleOf(Direction()));
    PlaceShadow();
}

void Magnet::PlaceShadow() {
    if (shadowBody) shadowBody->SetPosition(Body()->position() + shadowOffset);
}

void Magnet::Destroy() { Rotate(); }

void Magnet::Rotate() {
    StopRoutine(_rotate);
    // Directions run left, up, right, down: one step on is a clockwise quarter turn.
    _directionIndex = (_directionIndex + (_clockwise ? 1 : 3)) % 4;
    _rotate = StartRoutine(Turn());
}

engine::Routine Magnet::Turn() {
    _rotating = true;
    const float from = Body()->rotationZ();
    const float to = AngleOf(Direction());
    float elapsed = 0;
    while (elapsed <= rotationDuration) {
        elapsed += engine::Time::deltaTime();
        // The small addend avoids a division by zero when rotationDuration is 0.
        Body()->SetRotationZ(engine::MathUtil::LerpAngle(from, to, elapsed / (rotationDuration + 0.0001f)));
        PlaceShadow();
        co_await engine::NextFrame();
    }
    Body()->SetRotationZ(to);
    PlaceShadow();
    _rotating = false;
    CheckBomb();
}

void Magnet::CheckBomb() {
    if (_rotating || !_bombers || !isActiveAndEnabled()) return;
    const Cell d = Direction();
    Cell cell = _position;
    int free = 0;
    for (int step = 0; step < _bombers->Width(); ++step) {
        cell = cell + d;
        if (!_bombers->Inside(cell)) return;
        IDestroy* occupant = _bombers->OccupantAt(cell);
        if (!occupant) {
            ++free;
            continue;
        }
        auto* bomb = dynamic_cast<Bomb*>(occupant);
        // Seen from (2,3) facing right, a bomb on (5,3) has two free cells before it and gets
        // direction (-1,0) with 2. A bomb right beside the magnet has none and is left alone.
        // Whatever occupant comes first ends the look, so a wall hides the bombs behind it.
        if (bomb && free >= 1 && !bomb->IsPunched() && !bomb->IsFlying())
            bomb->AddMagnet(MagnetInfo{Cell{-d.x, -d.y}, free});
        return;
    }
}

void Magnet::OnDestroy() {
    if (_bombers && _gridChanged) _bombers->OnGridChanged.Unsubscribe(_gridChanged);
    _gridChanged = 0;
}

} // namespace Quorrel::Frolix::Games::Bomber
