/*
 * Decides what happens when a ball or a pickup touches something. A ball first looks for a wagon
 * through WagonOf, then for a ball of another seat, and hides itself once it has wrecked either.
 * The level supplies the explosion and its sound and shake; without one the hit still counts. A
 * touched pickup goes through Apply, which may play a voice line and then hands its kind to the
 * wagon.
 */
#include "games/onebutton/wagons/WagonsPieces.h"

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "games/onebutton/wagons/Wagon.h"
#include "games/onebutton/wagons/Wagons.h"

namespace Quorrel::Frolix::Games::Wagons {

using General::Common::SoundOneShot;
using General::Common::SoundType;

Wagon* WagonOf(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return nullptr;
    return other.gameObject().GetComponent<Wagon>();
}

void CannonBall::Shot(Players player, engine::Vec2 position, float rotation, engine::Vec2 velocity) {
    _player = player;
    // Balls are reused, so a mark left from an earlier flight has to go; otherwise the first
    // crossing of this one would be ignored.
    _touched = false;
    OneButton::CannonBall::Shot(position, rotation, velocity, nullptr);
}

void CannonBall::OnHit(engine::Collider2D& other) {
    Wagons* level = dynamic_cast<Wagons*>(Level::Existing());
    if (Wagon* wagon = WagonOf(other)) {
        // A ball flies on through a wagon already wrecked, so one wreck can't stop a second ball.
        if (wagon->IsDead()) return;
        wagon->Die();
        Hide();
        if (level) level->ExplosionEffect();
        return;
    }
    if (!other.gameObject().CompareTag("Ball")) return;
    auto* ball = other.gameObject().GetComponent<CannonBall>();
    if (!ball || !ball->IsActive() || ball->Player() == _player) return;
    if (_touched) {
        _touched = false;
        return;
    }
    if (level && rigidBody2D && ball->rigidBody2D)
        if (auto* effect = level->GetExplosionEffect()) {
            const engine::Vec2 mid = (rigidBody2D->position() + ball->rigidBody2D->position()) * 0.5f;
            effect->Show(mid.x, mid.y, rigidBody2D->rotation());
        }
    ball->MarkTouched();
    ball->Hide();
    Hide();
    if (level) level->ExplosionEffect();
}

void AimCannonBall::Shot(Players player, engine::Vec2 position, float rotation, engine::Vec2 velocity, Wagon& target) {
    CannonBall::Shot(player, position, rotation, velocity);
    // The plain launch sets the seat and the flight; homing then follows the target's body from
    // the same starting point.
    homing.Begin(target.Body(), position);
}

void Bonus::OnTouched(engine::Collider2D& other) {
    if (Wagon* wagon = WagonOf(other)) Apply(*wagon);
}

void Bonus::Apply(Wagon& wagon) {
    Take();
    // One roll from 0 to 99 decides whether the voice is heard: r >= 51 leaves 49 rolls in 100 for
    // Triple, and r >= 26 leaves 74 for DownSize.
    const int r = engine::Random::Range(0, 100);
    switch (BonusType()) {
    case Type::Triple:
        if (r >= 51) SoundOneShot::Play(SoundType::VoiceBeCareful, 0.5f, 0);
        break;
    case Type::Aim:
        if (r >= 61) SoundOneShot::Play(SoundType::VoiceMayDay, 0.5f, 0);
        break;
    case Type::UpSize:
        if (r >= 36) SoundOneShot::Play(SoundType::VoiceOh, 0.5f, 0);
        break;
    case Type::DownSize:
        if (r >= 26) SoundOneShot::Play(SoundType::VoiceMayDay, 0.5f, 0);
        break;
    default: return;  // never spawned: stays hidden and untouchable
    }
    wagon.ApplyBonus(BonusType());
    gameObject().SetActive(false);
}

} // namespace Quorrel::Frolix::Games::Wagons
