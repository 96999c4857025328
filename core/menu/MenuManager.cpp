/*
 * Fills the menu with randomly chosen avatars and drives their timeline. Start launches Fill,
 * which walks the points one by one, waits for each avatar to be created and collects its
 * animator. After the loop the animators are bound to the director's tracks, and only then does
 * the ready flag rise. SetActive later shows or hides the backgrounds and lets the timeline run or
 * rest.
 */
#include "core/menu/MenuManager.h"

#include "core/DataManager.h"
#include "core/avatar/Avatar.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Menu {

using General::Common::Animator;
using General::Common::Avatar;
using General::Common::DataManager;

namespace {
// A filling step that fails still reports ready, with the avatars placed so far.
struct ReadyOnExit {
    bool& ready;
    // Runs on every way out of Fill, including the early co_return, so whoever waits for readiness
    // is not left hanging.
    ~ReadyOnExit() { ready = true; }
};
} // namespace

void MenuManager::Start() { StartRoutine(Fill()); }

engine::Routine MenuManager::Fill() {
    _isReady = false;
    _placed.clear();
    ReadyOnExit ready{_isReady};
    std::vector<Animator*> animators;
    const auto* data = DataManager::Existing();
    const auto* characters = data ? data->GetCharacters() : nullptr;
    if (!characters) {
        engine::Log::Warning("MenuManager: no character catalogue; the menu shows no avatars");
        co_return;
    }
    for (auto& pointRef : characterPoints) {
        auto* point = pointRef.Get();
        if (!point) continue;
        // Asked anew for each point with the looks placed so far, so that the characters stay
        // distinct.
        const auto groups = characters->GetFreeGroupIds(_placed);
        if (groups.empty()) {
            engine::Log::Warning("MenuManager: fewer character groups than points");
            break;
        }
        // The upper bound is the size itself, so the index is valid because Range excludes it for
        // integers.
        const auto& groupId = groups[engine::Random::Range(0, int(groups.size()))];
        const auto* group = characters->GetCharacterGroup(groupId);
        if (!group || group->ids.empty()) continue;
        std::string look = group->ids[engine::Random::Range(0, int(group->ids.size()))];
        // This group ignores the random draw and uses its first look.
        if (groupId == "dinos") look = group->ids.front();
        const auto reference = characters->GetAvatarReference(look);
        if (reference.empty() || !engine::Templates::IsRegistered(reference)) {
            engine::Log::Warning("MenuManager: no avatar for " + look);
            continue;
        }
        auto op = engine::Templates::InstantiateAsync(reference, point);
        co_await op;
        // A failed creation leaves this point empty and the loop goes on; nothing is added to
        // _placed.
        if (!op->result || !*op->result) continue;
        if (auto* avatar = (*op->result)->GetComponent<Avatar>()) {
            avatar->ResetBody();
            if (auto* animator = avatar->GetAnimator()) animators.push_back(animator);
            _placed.push_back(look);
        }
    }
    if (auto* director = playableDirector.Get()) {
        std::size_t next = 0;
        // Animators are matched to tracks by order, not by point. If the second of three points
        // stays empty, the third point's avatar drives the second track. Surplus tracks keep the
        // binding they had.
        for (auto& track : director->tracks)
            if (next < animators.size()) track.binding = animators[next++];
    }
}

void MenuManager::SetActive(bool active) {
    for (auto& background : backgrounds)
        if (auto* go = background.Get()) go->SetActive(active);
    if (auto* director = playableDirector.Get()) {
        if (active) director->Resume();
        else director->Pause();
    }
}

} // namespace Quorrel::Frolix::Menu
