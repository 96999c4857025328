#pragma once
// A scene's sprite drawn at a given size in world units, whatever its picture's pixel size: the
// scene builders of the minigames lay out their pieces in world units.
#include <string>

#include "engine/base/Types.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::General::Common {

// The pixels per world unit the sprite atlas builds pictures at.
inline constexpr float ScenePixelsPerUnit = 100;

inline engine::SpriteRenderer* AddSizedSprite(engine::GameObject* go, const std::string& name, engine::Vec2 worldSize,
                                              engine::Vec2 pixels, int order) {
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSpriteName(name);
    sprite->sortingOrder = order;
    go->transform().SetLocalScale(
        {worldSize.x * ScenePixelsPerUnit / pixels.x, worldSize.y * ScenePixelsPerUnit / pixels.y, 1});
    return sprite;
}

} // namespace Quorrel::Frolix::General::Common
