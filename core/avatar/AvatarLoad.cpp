/*
 * Instantiates a character's avatar template under an anchor and delivers it through a shared
 * result, falling back to a simple avatar built on the spot. Each obstacle, from a missing key to
 * a tree without an Avatar, becomes a failure text that leads to one common log and fallback. The
 * caller awaits LoadAvatar before it reads the result.
 */
#include "core/avatar/AvatarLoad.h"

#include "core/DataManager.h"
#include "core/Global.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::General::Common {

// The arguments are taken by value because the coroutine keeps using them after it has been
// suspended, when the caller's own may be gone.
engine::Routine LoadAvatar(std::string characterId, engine::Ref<engine::Transform> anchor, Enums::Players colour,
                           std::shared_ptr<engine::Ref<Avatar>> out) {
    const auto* data = General::Common::DataManager::Existing();
    const auto* characters = data ? data->GetCharacters() : nullptr;
    const std::string key = characters ? characters->GetAvatarReference(characterId) : std::string();
    std::string failure;
    if (key.empty()) failure = "has no avatar key";
    else if (!engine::Templates::IsRegistered(key)) failure = "has no avatar template '" + key + "'";
    else {
        auto op = engine::Templates::InstantiateAsync(key, anchor.Get());
        co_await op;
        engine::GameObject* go = op->failed() || !op->result ? nullptr : *op->result;
        Avatar* avatar = go ? go->GetComponent<Avatar>() : nullptr;
        if (avatar) {
            *out = avatar;
            co_return;
        }
        failure = go ? "avatar '" + key + "' has no Avatar component" : "avatar '" + key + "' failed to load: " + op->error();
        // The unusable tree is removed, or it would stand beside the plain avatar.
        if (go) engine::World::Destroy(go);
    }
    engine::Log::Errorf("Character '{}' {}; the {} seat plays with a plain look", characterId, failure,
                        Enums::PlayersName(colour));
    // The anchor may have been destroyed during the load; then nothing is built and the result
    // keeps the value it came with.
    if (anchor) *out = MakePlainAvatar(anchor.Get(), colour, characterId);
}

Avatar* MakePlainAvatar(engine::Transform* anchor, Enums::Players colour, const std::string& characterId) {
    auto* root = engine::GameObject::Create("Avatar (plain)", anchor);
    auto* avatar = root->AddComponent<Avatar>();
    auto* bodyGo = engine::GameObject::Create("Body", &root->transform());
    auto* sprite = bodyGo->AddComponent<engine::SpriteRenderer>();
    const std::string face = "face/" + characterId;
    // A known face is shown in its own colours; only the disc is tinted, to tell the seats apart.
    if (engine::SpriteAtlas::Shared().Has(face)) {
        sprite->SetSpriteName(face);
    } else {
        sprite->SetSpriteName("shape/circle");
        sprite->color = Enums::Global::ColorOf(colour);
    }
    // The body is a child of the root, so ResetBody can reset it without moving the root under its
    // anchor.
    avatar->body = &bodyGo->transform();
    avatar->animator = bodyGo->AddComponent<Animator>();
    return avatar;
}

} // namespace Quorrel::Frolix::General::Common
