/*
 * Runs a seat's bath from its setup to its win. Init shows the bath, loads the character's avatar
 * asynchronously under point and shrinks the water to nothing; Finish later grows the water and
 * plays the celebration. Missing data, an unknown avatar or a failed load ends in a warning, and
 * the later steps test each reference before using it.
 */
#include "games/table/pipes/Bath.h"

#include "core/DataManager.h"
#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace Quorrel::Frolix::Games::Pipes {

using General::Common::Avatar;

// playerId is taken by value so that the coroutine holds its own copy while it is suspended.
engine::Task<void> Bath::Init(std::string playerId) {
    engine::Ref<Bath> self(this);
    gameObject().SetActive(true);

    const auto* data = General::Common::DataManager::Existing();
    const auto* characters = data ? data->GetCharacters() : nullptr;
    const std::string reference = characters ? characters->GetAvatarReference(playerId) : std::string();
    if (reference.empty() || !engine::Templates::IsRegistered(reference)) {
        engine::Log::Warningf("Pipes: no avatar for character '{}'; the bath stays empty", playerId);
    } else {
        auto op = engine::Templates::InstantiateAsync(reference, point.Get());
        co_await op;
        // The bath can be destroyed during the wait, so self is tested before any member is
        // touched again.
        if (!self) co_return;
        if (op->failed() || !op->result || !*op->result) {
            engine::Log::Warningf("Pipes: the avatar '{}' failed to load: {}", reference, op->error());
        } else {
            engine::GameObject* copy = *op->result;
            // Kept before the Avatar component is looked up, so OnDestroy releases the copy even
            // if it has none.
            _avatarObject = copy;
            if (auto* avatar = copy->GetComponent<Avatar>()) {
                _avatar = avatar;
                if (auto* animator = avatar->GetAnimator()) animator->SetBool("Stay", true);
                avatar->ResetBody();
            }
        }
    }
    if (auto* w = water.Get()) w->SetLocalScale({0, 0, 0});
}

void Bath::Finish() {
    _finished = true;
    // An empty finish keeps the current sprite.
    if (auto* r = spriteRenderer.Get(); r && !finish.empty()) r->SetSpriteName(finish);
    if (auto* avatar = _avatar.Get())
        if (auto* animator = avatar->GetAnimator()) animator->SetTrigger("Win");
    if (auto* w = water.Get()) engine::Tween::Scale(w, 0.975f, 1.f);
    General::Common::SoundOneShot::Play(General::Common::SoundType::VoiceWin, engine::Random::Range(0.55f, 0.95f), 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
}

void Bath::OnDestroy() {
    // The copy came from Templates and goes back through it; clearing both references afterwards
    // leaves no pointer to the released avatar.
    if (auto* copy = _avatarObject.Get()) engine::Templates::ReleaseInstance(copy);
    _avatarObject.Reset();
    _avatar.Reset();
}

} // namespace Quorrel::Frolix::Games::Pipes
