/*
 * Plays an occasional idle voice and returns the body to its neutral local pose.
 */
#include "core/avatar/Avatar.h"

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"

namespace Quorrel::Frolix::General::Common {

void Avatar::PlayIdleSound() {
    if (engine::Random::Range(0, 100) > 90) SoundOneShot::Play(SoundType::VoiceIdle, engine::Random::Range(0.25f, 0.75f), 0);
}

void Avatar::ResetBody() {
    if (auto* b = body.Get()) {
        b->SetLocalPosition({0, 0, 0});
        b->SetLocalEulerAngles({0, 0, 0});
        b->SetLocalScale({1, 1, 1});
    }
    // Runs last, even without a body, so an override such as AvatarTrail's clears after the jump.
    Teleport();
}

} // namespace Quorrel::Frolix::General::Common
