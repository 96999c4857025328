/*
 * Gives a bot its goal tile and steers its character there. NextColor stores the goal and raises
 * _move; OnUpdate then runs UpdateAI while play is on, until the character is within stopDistance,
 * which releases the drive and drops _move until the next pick. Init must hand over the platform
 * first, since without one NextColor leaves the goal where it was.
 */
#include "games/survival/pantoon/PantoonerAI.h"

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "engine/math/MathUtil.h"
#include "games/survival/pantoon/Pantooner.h"
#include "games/survival/pantoon/Pantoons.h"
#include "games/survival/pantoon/Platform.h"

namespace Quorrel::Frolix::Games::Pantoon {

using General::Enums::Difficult;

// On Medium, round 12 is past 10 but under 15, so a % 5 decides: of the draws 0 to 14 only 0, 5
// and 10 miss, which leaves 12 right picks in 15. From round 30 on only the odd draws are right, 7
// in 15.
bool PantoonerAI::PicksRight(Difficult difficulty, int n, int a) {
    // The first round of each band: every pick right before it, then a mod 5, 4, 3 != 0, odd.
    int bands[4];
    switch (difficulty) {
    case Difficult::Medium: bands[0] = 10, bands[1] = 15, bands[2] = 20, bands[3] = 30; break;
    case Difficult::Hard: bands[0] = 15, bands[1] = 20, bands[2] = 25, bands[3] = 30; break;
    default: bands[0] = 3, bands[1] = 6, bands[2] = 9, bands[3] = 15; break;
    }
    if (n < bands[0]) return true;
    if (n < bands[1]) return a % 5 != 0;
    if (n < bands[2]) return a % 4 != 0;
    if (n < bands[3]) return a % 3 != 0;
    return a % 2 != 0;
}

void PantoonerAI::Init(Platform* platform) {
    _platform = platform;
    _target = transform().position();
    _move = false;
}

void PantoonerAI::NextColor(const Round& round, int index) {
    const int a = engine::Random::Range(0, 15);
    const int b = engine::Random::Range(0, 4);
    const Difficult difficulty = General::Common::SaveManager::Settings().difficult;
    // The random colour b may still happen to be the right one, so real misses are rarer than the
    // draw of a alone suggests.
    const int c = PicksRight(difficulty, round.Number, a) ? round[index] : b;
    _lastColor = c;
    if (Platform* p = Plat(); p && c < int(p->tiles.size())) {
        const engine::Vec2 scatter = engine::Random::InsideUnitCircle() * radius;
        const engine::Vec3 tile = (*p)[c];
        _target = {tile.x + scatter.x, tile.y + scatter.y, tile.z};
    }
    _move = true;
}

void PantoonerAI::OnUpdate(float dt) {
    if (isActive && Pantooner::Playing()) UpdateAI(dt);
}

void PantoonerAI::UpdateAI(float dt) {
    Pantooner* p = pantooner.Get();
    if (!_move || !p) return;
    const engine::Transform* body = p->Body();
    const engine::Vec2 at = body->position().xy();
    const engine::Vec2 up = engine::MathUtil::Rotate({0, 1}, body->rotationZ());
    const engine::Vec2 to = _target.xy() - at;
    const float distance = to.Length();
    // On the goal itself there is no direction to take, and the zero vector avoids a division by
    // zero.
    const engine::Vec2 want = distance <= 0.00001f ? engine::Vec2{} : to / distance;
    p->Drive(engine::MathUtil::MoveTowards(up, want, rotateSpeed * dt));
    if (distance < stopDistance) {
        p->Release();
        _move = false;
    }
}

} // namespace Quorrel::Frolix::Games::Pantoon
