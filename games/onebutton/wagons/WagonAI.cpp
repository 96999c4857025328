/*
 * Counts down between looks and fires the wagon when a look finds a living rival near its inward
 * line. Init must hand over the level first, since both the clock and the look give up without it.
 * The result of a look picks the next wait, and looks that find nobody use up a counter that ends
 * in a forced shot.
 */
#include "games/onebutton/wagons/WagonAI.h"

#include <cmath>

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "games/onebutton/CannonBalls.h"
#include "games/onebutton/wagons/Wagon.h"
#include "games/onebutton/wagons/Wagons.h"

namespace Quorrel::Frolix::Games::Wagons {

using engine::Vec2;
using General::Enums::Difficult;

int WagonAI::DrawTryCap() const { return engine::Random::Range(int(tryCap.x), int(tryCap.y)); }

void WagonAI::Init(Wagons& game) {
    _game = &game;
    _nextTry = RandomIn(tryCooldown);
    _currentTry = DrawTryCap();
}

void WagonAI::OnUpdate(float dt) {
    Wagon* w = wagon.Get();
    if (!isActive || !_game || !w || w->IsDead() || !Arena::ArenaPawn::Playing()) return;
    _nextTry -= dt;
    if (_nextTry > 0) return;
    _nextTry = TryShot(General::Common::SaveManager::Settings().difficult) ? RandomIn(tryCooldown) : tryRetry;
}

bool WagonAI::TryShot(Difficult difficult) {
    Wagon* own = wagon.Get();
    if (!own || !_game) return false;
    const Vec2 at = own->Body()->position().xy();
    const Vec2 inward = -OneButton::DirectionTo({}, at);
    const auto inLine = [&](Vec2 point) { return OneButton::AngleBetween(inward, OneButton::DirectionTo(at, point)) < minAngle; };
    for (const auto& seat : _game->Players()) {
        const Wagon* other = seat.Pawn();
        if (seat.player == own->player || seat.dead || !other) continue;
        const Vec2 q = other->Body()->position().xy();
        if (difficult == Difficult::Hard && other->Radius() > 0) {
            // Speed over radius is the turn in radians per second, so b is the rival's angle one
            // second on: speed 3 on radius 6.6 turns about 0.45, or 26 degrees. Running clockwise
            // lowers the angle.
            const float turn = other->Speed() / other->Radius();
            const float b = std::atan2(q.y, q.x) + (other->Clockwise() ? -turn : turn);
            if (inLine(Vec2{std::cos(b), std::sin(b)} * other->Radius())) {
                own->Shot();
                return true;
            }
        }
        if (inLine(q)) {
            own->Shot();
            return true;
        }
    }
    // A count of 5 lets four looks fail and fires on the fifth. Shots at a rival in line leave the
    // count as it stands.
    if (--_currentTry > 0) return false;
    _currentTry = DrawTryCap();
    own->Shot();
    return true;
}

} // namespace Quorrel::Frolix::Games::Wagons
