/*
 * Takes a block out of play when it meets a collider tagged as the floor, with a cry after a
 * random delay if it was still moving.
 */
#include "games/table/stacks/Block.h"

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Stacks {

using General::Common::SoundOneShot;
using General::Common::SoundType;

void Block::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag(FloorTag)) return;
    auto* body = rigidBody.Get();
    const bool falling = body && body->bodyType() == engine::RigidbodyType2D::Dynamic && body->simulated();
    // Resting blocks are kinematic, so they leave silently; the speed check ignores direction.
    if (falling && body->velocity().Length() > 0.25f && !SoundOneShot::IsQuitingDontDesroyed()) {
        const float volume = engine::Random::Range(0.6f, 0.9f);
        const float delay = engine::Random::Range(0.25f, 1.5f);
        SoundOneShot::Play(SoundType::StackCry, volume, delay);
    }
    gameObject().SetActive(false);
}

} // namespace Quorrel::Frolix::Games::Stacks
