/*
 * Plays a bot seat as two alternating countdowns, switched by _detected. While that is false, the
 * waiting time runs out and the ray is cast; a dart on the line starts the launch delay, whose end
 * clicks the darter and switches back. Init starts in the launch phase, so the first throw needs
 * no ray.
 */
#include "games/onebutton/darts/DarterAI.h"

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "games/onebutton/darts/Darter.h"
#include "games/onebutton/darts/Darts.h"

namespace Quorrel::Frolix::Games::Darts {

void DarterAI::Init(Darts& level) {
    _darts = &level;
    _layerMask = engine::LayerMask::GetMask({"Default"});
    _detected = true;
    _timeLaunch = NextLaunch(0.15f);
    _waitingTime = engine::Random::Range(0.25f, 1.5f);
}

float DarterAI::NextLaunch(float dt) const {
    // With a top speed of 3 and the trunk at 1, Init's dt of 0.15 adds 0.3 seconds; OnUpdate
    // passes its own, usually much shorter, frame time.
    const float slower = _darts ? (_darts->TrunkMaxSpeed() - _darts->TrunkSpeed()) * dt : 0.f;
    const auto range = LaunchDelayRange(General::Common::SaveManager::Settings().difficult);
    if (!range) return 0.25f;
    return slower + engine::Random::Range(range->x, range->y);
}

bool DarterAI::RayCast() const {
    const engine::Transform& point = transform();
    const auto hit = engine::Physics2D::Raycast(point.position().xy(), point.up(), RayLength, _layerMask);
    return hit.collider && hit.collider->gameObject().CompareTag("Dart");
}

void DarterAI::OnUpdate(float dt) {
    if (!isActive) return;
    if (_detected) {
        _timeLaunch -= dt;
        if (_timeLaunch <= 0) {
            if (Darter* d = darter.Get()) d->Click();
            _detected = false;
        }
        return;
    }
    _waitingTime -= dt;
    if (_waitingTime > 0) return;
    // After a miss the waiting time stays at or below zero, so the next update casts again.
    _detected = RayCast();
    if (_detected) {
        _timeLaunch = NextLaunch(dt);
        _waitingTime = engine::Random::Range(0.25f, 1.5f);
    }
}

} // namespace Quorrel::Frolix::Games::Darts
