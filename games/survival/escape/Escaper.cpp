/*
 * Voices a small random share of the character's collisions with colliders tagged "Player"; other
 * contacts pass silently.
 */
#include "games/survival/escape/Escaper.h"

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace Quorrel::Frolix::Games::Escape {

void Escaper::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider || !collision.collider->gameObject().CompareTag("Player")) return;
    // With VoicedBumps at 9 the draw has to come out above 90.
    if (engine::Random::Range(0, 100) > 100 - VoicedBumps - 1)
        General::Common::SoundOneShot::Play(General::Common::SoundType::VoiceOh, engine::Random::Range(0.55f, 0.95f), 0);
}

} // namespace Quorrel::Frolix::Games::Escape
