/*
 * Keeps one seat's pool of darts and hands them to the tap one at a time. Darts are built
 * inactive; FreeDart switches one on, ActivateDart makes it the loaded one, and Click launches it
 * and empties the slot, so a second tap does nothing. Click does not reload: the level calls
 * ActivateDart once the dart has stuck.
 */
#include "games/onebutton/darts/Darter.h"

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Darts {

Dart* Darter::MakeDart() {
    if (!dart) return nullptr;
    engine::Transform* parent = dartParent ? dartParent.Get() : Body();
    engine::GameObject* go = dart(parent);
    if (!go) return nullptr;
    go->transform().SetLocalPosition({});
    go->transform().SetLocalEulerAngles({});
    go->transform().SetLocalScale(dartScale);
    go->SetActive(false);
    Dart* made = go->GetComponent<Dart>();
    if (made) _darts.emplace_back(made);
    return made;
}

void Darter::GeneratePool() {
    _darts.clear();
    _active = nullptr;
    for (int i = 0; i < dartCount; ++i) MakeDart();
}

Dart* Darter::FreeDart() {
    // Being active marks a dart as handed out, so the loaded one is passed over although it has
    // not been launched yet.
    for (auto& ref : _darts)
        if (Dart* d = ref.Get(); d && !d->Launched() && !d->gameObject().activeSelf()) {
            d->gameObject().SetActive(true);
            return d;
        }
    Dart* d = MakeDart();
    if (d) d->gameObject().SetActive(true);
    return d;
}

void Darter::Click() {
    Dart* d = _active.Get();
    if (!d || !Playing()) return;
    d->Launch();
    _active = nullptr;
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) {
            animator->SetFloat("PunchSpeed", 3);
            animator->SetTrigger("Punch");
        }
    General::Common::SoundOneShot::Play(General::Common::SoundType::Flip, 1, 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Tap);
}

} // namespace Quorrel::Frolix::Games::Darts
