/*
 * Turns contacts in the Barrels water into game effects, all through one lookup that yields a
 * barrel or null. A ball passes its pose to the barrel it strikes, which loses a section; a pickup
 * hands its kind over; the shark's mouth removes a sunk barrel. The chain ball adds its own
 * opening: Shot starts it, Update widens it and Hide closes it again.
 */
#include "games/onebutton/barrels/BarrelsPieces.h"

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "games/onebutton/barrels/Barrel.h"
#include "games/onebutton/barrels/Barrels.h"

namespace Quorrel::Frolix::Games::Barrels {

using General::Common::SoundOneShot;
using General::Common::SoundType;

namespace {
Barrel* BarrelOf(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return nullptr;
    return other.gameObject().GetComponent<Barrel>();
}
} // namespace

void CannonBall::OnHit(engine::Collider2D& other) {
    Barrel* barrel = BarrelOf(other);
    // A barrel already sunk loses no more sections.
    if (!barrel || barrel->IsDead() || !rigidBody2D) return;
    barrel->DestroySection(rigidBody2D->position(), rigidBody2D->rotation());
}

void AimCannonBall::Shot(engine::Vec2 position, float rotation, engine::Vec2 velocity, engine::Collider2D* ignore,
                         Barrel& target) {
    CannonBall::Shot(position, rotation, velocity, ignore);
    homing.Begin(target.Body(), position);
}

void ChainCannonBall::Shot(engine::Vec2 position, float rotation, engine::Vec2 velocity, engine::Collider2D* ignore) {
    CannonBall::Shot(position, rotation, velocity, ignore);
    opening.elapsed = 0;
    opening.opening = true;
}

void ChainCannonBall::Hide() {
    CannonBall::Hide();
    opening.opening = false;
    Open(0);
}

// s is half the distance between the balls. At s = 1 they sit at -1 and 1, the chain is stretched
// to 2 and the box is 2.5 wide; at 0 the box shrinks to a 0.5 square.
void ChainCannonBall::Open(float s) {
    if (leftBall) leftBall->SetLocalPosition({-s, 0, 0});
    if (rightBall) rightBall->SetLocalPosition({s, 0, 0});
    if (auto* chain = chainSpriteRenderer.Get()) chain->transform().SetLocalScale({2 * s, 1, 1});
    if (box) box->SetSize({2 * s + 0.5f, 0.5f});
}

void ChainCannonBall::Update() {
    if (opening.opening) Open(opening.Advance(engine::Time::deltaTime()));
}

void ChainCannonBall::FixedUpdate() {
    if (auto* rb = rigidBody2D.Get()) rb->SetRotation(rb->rotation() + rotateSpeed * engine::Time::fixedDeltaTime());
}

void Bonus::OnTouched(engine::Collider2D& other) {
    if (Barrel* barrel = BarrelOf(other)) Apply(*barrel);
}

void Bonus::Apply(Barrel& barrel) {
    Take();
    // One draw serves all kinds, and a higher threshold makes the voice rarer: 58 speaks for
    // Triple and Chain but not for Aim.
    const int k = engine::Random::Range(0, 100);
    switch (BonusType()) {
    case Type::Triple:
        if (k >= 51) SoundOneShot::Play(SoundType::VoiceBeCareful, 0.5f, 0);
        gameObject().SetActive(false);
        barrel.ApplyBonus(Type::Triple);
        break;
    case Type::Chain:
        if (k >= 56) SoundOneShot::Play(SoundType::VoiceBeCareful, 0.5f, 0);
        gameObject().SetActive(false);
        barrel.ApplyBonus(Type::Chain);
        break;
    case Type::Aim:
        if (k >= 61) SoundOneShot::Play(SoundType::VoiceMayDay, 0.5f, 0);
        barrel.ApplyBonus(Type::Aim);
        gameObject().SetActive(false);
        break;
    default: break;
    }
}

void Shark::Initialize(Barrels& game) {
    engine::Ref<Barrels> level(&game);
    // The finder asks the level anew at each call, and an empty reference gives no prey.
    findPrey = [level]() -> std::optional<engine::Vec2> {
        if (!level) return std::nullopt;
        return level->GetUnderWaterPlayer();
    };
    Swimmer::Initialize();
}

void SharkTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    Barrel* barrel = BarrelOf(other);
    if (!barrel || !barrel->IsDead() || !barrel->ReadyToEat()) return;
    barrel->gameObject().SetActive(false);
    ++eaten;
    // A shark that meets a sunk barrel without having targeted it still counts it in eaten but
    // gets no PreyEaten call.
    if (auto* s = shark.Get(); s && s->TargetsPrey()) s->PreyEaten();
}

} // namespace Quorrel::Frolix::Games::Barrels
