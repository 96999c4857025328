/*
 * Takes a runner from its reset, through the trigger tagged Finish, to its stop. The first entry
 * latches _finished, which Stopped() reports to the walker base; then the level is told and the
 * celebration plays.
 */
#include "games/steering/maze/Mazer.h"

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/level/Level.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "games/survival/RaceLevel.h"

namespace Quorrel::Frolix::Games::Maze {

void Mazer::ResetState() {
    Walker::ResetState();
    _finished = false;
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) animator->SetFloat("RunSpeed", animationSpeed);
}

void Mazer::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().CompareTag("Finish")) Finish();
}

void Mazer::Finish() {
    // A finished mazer that drifts or is pushed back into the trigger finishes nothing again.
    if (_finished) return;
    _finished = true;
    auto* animator = GetAvatar() ? GetAvatar()->GetAnimator() : nullptr;
    if (animator) animator->SetBool("Run", false);
    if (auto* rb = RigidBody2D()) rb->SetVelocity(FinishDrift);
    // The level answers through `first`. It stays false when the current level keeps no seat
    // finishes, so the voice and the Win animation need the level's word, while the vibration
    // plays for each finisher.
    bool first = false;
    if (auto* level = dynamic_cast<Survival::SeatFinishes*>(Level::Existing())) level->Finished(player, first);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    if (!first) return;
    General::Common::SoundOneShot::Play(General::Common::SoundType::VoiceCanStopMe, engine::Random::Range(0.55f, 0.95f), 0);
    if (animator) animator->SetTrigger("Win");
}

} // namespace Quorrel::Frolix::Games::Maze
