/*
 * Plays a cannon through the same press and release calls as a player's button. CalcNextShotData
 * fixes the waiting time, bearing and hold time together, and UpdateAI then works through them:
 * wait, press once CanShot agrees, count the hold down, release and plan again.
 */
#include "games/onebutton/snipers/CannonAI.h"

#include <cmath>

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "engine/math/MathUtil.h"
#include "games/onebutton/snipers/Cannon.h"
#include "games/onebutton/snipers/Snipers.h"

namespace Quorrel::Frolix::Games::Snipers {

namespace {
float RandomIn(engine::Vec2 range) { return engine::Random::Range(range.x, range.y); }
} // namespace

void CannonAI::Init(Snipers& level) {
    _game = &level;
    _isShooting = false;
    _hasTarget = false;
    _currentDifficult = RowFor(difficultData, General::Common::SaveManager::Settings().difficult);
    CalcNextShotData();
}

void CannonAI::CalcNextShotData() {
    // The wait and tolerances are drawn before the early returns, so they are fresh even when no
    // rival is found.
    _nextTryShot = RandomIn(_currentDifficult.nextTryShot);
    _nextAngleShotTolerance = RandomIn(_currentDifficult.shotAngleRange);
    _nextTimeShotTolerance = RandomIn(_currentDifficult.shotTimeRange);
    const Cannon* own = cannon.Get();
    if (!_game || !own) return;
    std::vector<const Cannon*> rivals;
    for (const auto& seat : _game->ActivePlayers())
        if (const Cannon* c = seat.Pawn(); c && seat.player != player && !seat.dead) rivals.push_back(c);
    _hasTarget = !rivals.empty();
    if (!_hasTarget) return;
    const Cannon* target = rivals[std::size_t(engine::Random::Range(0, int(rivals.size())))];
    const engine::Vec3 from = own->PlaceBody()->position(), to = target->PlaceBody()->position();
    const float d = engine::Vec3::Distance(to, from);
    _nextShotTime = HoldTimeFor(d, own->BallDistanceMinMax(), own->ChangeUpSpeed(), _nextTimeShotTolerance);
    _nextAngleShot = BearingTo(from.xy(), to.xy());
}

void CannonAI::OnUpdate(float dt) {
    const Cannon* c = cannon.Get();
    if (!isActive || !c || c->IsDead() || !_game || !Arena::ArenaPawn::Playing()) return;
    // No new plan is made in mid-hold, since it would overwrite the hold time being counted down.
    if (!_hasTarget && !_isShooting) CalcNextShotData();
    UpdateAI(dt);
}

void CannonAI::UpdateAI(float dt) {
    _nextTryShot -= dt;
    // Once the wait has run out it stays at or below zero, letting the hold below proceed until
    // the next plan refills it.
    if (_nextTryShot > 0) return;
    Cannon* c = cannon.Get();
    if (!c) return;
    if (_isShooting) {
        _nextShotTime -= dt;
        if (_nextShotTime <= 0) {
            _isShooting = false;
            // If the cannon has already fired at full charge, this release does nothing and the
            // bot simply plans on.
            c->OnPointerUp();
            CalcNextShotData();
        }
    } else if (CanShot()) {
        _isShooting = true;
        c->OnPointerDown();
    }
}

bool CannonAI::CanShot() const {
    const Cannon* c = cannon.Get();
    if (!c) return false;
    const float angle = engine::MathUtil::NormalizeAngle360(c->PlaceBody()->rotationZ());
    return std::fabs(AngleGap(angle, _nextAngleShot)) <= _nextAngleShotTolerance;
}

} // namespace Quorrel::Frolix::Games::Snipers
