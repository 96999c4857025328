/*
 * Drives one runner along its lane. Taps raise the speed, and each update shows it in the
 * animation, lets it decay and then moves the body by what is left. Touching the finish trigger
 * reports to Race, whose answer decides whether this runner celebrates.
 */
#include "games/onebutton/race/Racer.h"

#include <algorithm>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "games/onebutton/race/Race.h"

namespace Quorrel::Frolix::Games::Race {

engine::Routine Racer::Init(std::string characterId, engine::Ref<UI::Joystick> joystick, const RaceRatio& ratio) {
    _ratio = ratio;
    return ArenaPawn::Init(std::move(characterId), std::move(joystick));
}

void Racer::Click() {
    if (!Playing()) return;
    _speed += _ratio.speedUp;
}

void Racer::OnUpdate(float dt) {
    Anima(dt);
    SpeedCorrect(dt);
    Move(dt);
}

void Racer::Anima(float) {
    auto* avatar = GetAvatar();
    auto* animator = avatar ? avatar->GetAnimator() : nullptr;
    if (!animator) return;
    static const General::Common::Animator::Key run("Run"), runSpeed("RunSpeed");
    // Decay takes a share of the speed and so only creeps towards zero; the tolerance lets the run
    // animation stop.
    if (engine::MathUtil::Approximately(_speed, 0)) {
        animator->SetBool(run, false);
        return;
    }
    // With a factor of 0.5, a speed of 1.5 plays at 0.75, and from 2 upwards it stays at 1.
    animator->SetFloat(runSpeed, std::clamp(_speed * _ratio.speed, 0.f, 1.f));
    animator->SetBool(run, true);
}

void Racer::SpeedCorrect(float dt) {
    _speed -= _speed * dt * _ratio.reduce;
    // A long frame, where dt times the decay exceeds 1, would otherwise make the speed negative
    // and send the runner backwards.
    if (_speed < 0) _speed = 0;
}

void Racer::Move(float dt) {
    auto* b = Body();
    engine::Vec3 p = b->position();
    p.x += _speed * _ratio.velocity * dt;
    // Dropping the speed as well as the position lets the next update end the run animation.
    if (p.x >= laneEnd) {
        p.x = laneEnd;
        _speed = 0;
    }
    b->SetPosition(p);
}

void Racer::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Finish")) return;
    auto* race = dynamic_cast<Race*>(Level::Existing());
    if (!race) return;
    bool first = false;
    race->Finished(player, first);
    if (!first) return;
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) animator->SetTrigger("Win");
    General::Common::SoundOneShot::Play(General::Common::SoundType::VoiceCanStopMe, engine::Random::Range(0.55f, 0.95f), 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
}

} // namespace Quorrel::Frolix::Games::Race
