/*
 * Decides when a bot taps, while its runner decides what the tap does. Entering an arrow's trigger
 * starts a countdown of random length, and when it runs out OnUpdate calls the runner's Click,
 * which performs whatever action the runner has armed by then. Being inactive freezes a pending
 * countdown rather than cancelling it.
 */
#include "games/survival/nonstop/RunnerAI.h"

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "games/survival/nonstop/NonStopGenerator.h"
#include "games/survival/nonstop/Runner.h"

namespace Quorrel::Frolix::Games::NonStop {

void RunnerAI::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!isActive) return;
    const std::string& tag = other.gameObject().tag();
    if (tag == "TapRight" || tag == "TapTop" || tag == "TapBottom" || tag == "TapJump") {
        _actionTime = CalculateTime();
        _actionWait = true;  // a later arrow replaces a pending tap
    }
}

void RunnerAI::OnUpdate(float dt) {
    if (!isActive || !_actionWait) return;
    _actionTime -= dt;
    if (_actionTime > 0) return;
    _actionWait = false;
    if (auto* r = runner.Get()) r->Click(true);
}

float RunnerAI::CalculateTime() const {
    const auto* generator = NonStopGenerator::Instance();
    const float size = generator ? generator->SizeTile() : 0;
    const Runner* r = runner.Get();
    const float speed = r && r->SpeedRun() > 0 ? r->SpeedRun() : 1;
    const float t0 = (size - 0.01f) * 0.5f / speed;
    const float a = CalculateDifficult();
    return t0 + engine::Random::Range(-a * t0, a * t0);
}

// The thresholds are cumulative: on Medium, a roll of 30 fails 10 and 25 but passes 50, so the
// spread is 0.5.
float RunnerAI::CalculateDifficult() {
    using General::Enums::Difficult;
    const int r = engine::Random::Range(0, 100);
    switch (General::Common::SaveManager::Settings().difficult) {
    case Difficult::Easy: return r < 15 ? 1 : r < 45 ? 0.75f : r < 80 ? 0.5f : 0.25f;
    case Difficult::Medium: return r < 10 ? 1 : r < 25 ? 0.75f : r < 50 ? 0.5f : 0.25f;
    case Difficult::Hard: return r < 5 ? 1 : r < 10 ? 0.75f : r < 20 ? 0.5f : 0.25f;
    default: return 1;
    }
}

} // namespace Quorrel::Frolix::Games::NonStop
