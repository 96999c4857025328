/*
 * Builds the layered look of walls and bricks out of child sprites, and takes a broken brick off
 * the grid. Prepare moves the body first, because the lower layers' shift is worked out from its
 * position, and then adds the shadow, the down layer and, if asked, the middle one. Brick settles
 * its random look before it hands over to the base Prepare, so the copies made there match it.
 */
#include "games/arena/bombers/Block.h"

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "games/arena/bombers/Bomb.h"
#include "games/arena/bombers/Bombers.h"

namespace Quorrel::Frolix::Games::Bomber {

void Block::Initialize(Bombers& level) { _bombers = &level; }

void Block::Prepare(engine::Vec3 position, bool useDouble) {
    Body()->SetPosition(position);
    CreateShadow();
    const engine::Vec3 offset = GetDistanceOffset();
    CreateDownLayer(offset);
    if (useDouble) CreateMiddleLayer(offset);
}

// With the default ratio of 0.015, a block at (10, 0, 0) gets (-0.15, 0, 0). At the origin there
// is no direction to shift in, so the offset is zero.
engine::Vec3 Block::GetDistanceOffset() const {
    const engine::Vec3 p = Body()->position();
    if (p.Length() < 0.00001f) return {};
    return -p * distanceRatio;
}

engine::SpriteRenderer* Block::CreateLayer(const char* name, const std::string& sprite, const std::string& layer,
                                           int orderBelowMain, engine::Vec3 worldOffset) {
    engine::Transform* b = Body();
    auto* go = engine::GameObject::Create(name, b);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSpriteName(sprite);
    r->sortingLayerName = layer;
    // Below a main order of 0 the shadow lands at -5, the middle layer at -6 and the down layer at
    // -7.
    r->sortingOrder = (mainRenderer ? mainRenderer->sortingOrder : 0) - orderBelowMain;
    go->transform().SetLocalEulerAngles({});
    go->transform().SetLocalScale({1, 1, 1});
    // Set in world space, so a brick's quarter turn does not turn the offset with it.
    go->transform().SetPosition(b->position() + worldOffset);
    return r;
}

void Block::CreateShadow() {
    if (!mainRenderer) return;
    auto* r = CreateLayer("Shadow", mainRenderer->spriteName(), mainRenderer->sortingLayerName, 5, shadowOffset);
    r->flipX = mainRenderer->flipX;
    r->flipY = mainRenderer->flipY;
    r->color = shadowColor;
}

void Block::CreateDownLayer(engine::Vec3 offset) { CreateLayer("Down", downSprite, downLayer, 7, offset); }

void Block::CreateMiddleLayer(engine::Vec3 offset) { CreateLayer("Middle", downSprite, middleLayer, 6, offset / 2); }

void Brick::Prepare(engine::Vec3 position, bool useDouble) {
    if (mainRenderer) {
        if (!sprites.empty()) mainRenderer->SetSpriteName(sprites[std::size_t(engine::Random::Range(0, int(sprites.size())))]);
        mainRenderer->flipX = engine::Random::Range(0, 100) % 2 == 0;
        mainRenderer->flipY = engine::Random::Range(0, 100) % 2 == 1;
    }
    Body()->SetLocalEulerAngles({0, 0, 90.f * float(engine::Random::Range(0, 4))});
    Block::Prepare(position, useDouble);
}

engine::SpriteRenderer* Brick::TintedCopy(engine::SpriteRenderer* layer) {
    if (mainRenderer) {
        layer->SetSpriteName(mainRenderer->spriteName());
        layer->flipX = mainRenderer->flipX;
        layer->flipY = mainRenderer->flipY;
    }
    layer->color = backColor;
    return layer;
}

void Brick::CreateDownLayer(engine::Vec3 offset) { TintedCopy(CreateLayer("Down", {}, downLayer, 7, offset)); }

void Brick::CreateMiddleLayer(engine::Vec3 offset) { TintedCopy(CreateLayer("Middle", {}, middleLayer, 6, offset / 2)); }

// The position is read up front and reused for the cell, the debris and the pickup. A brick
// without a level just disappears.
void Brick::Destroy() {
    const engine::Vec3 position = Body()->position();
    gameObject().SetActive(false);
    if (!_bombers) return;
    _bombers->ClearOccupantIf(_bombers->CalculateNearestGrid(position.xy()), this);
    if (auto* effect = _bombers->GetBrickDestroy()) effect->Show(position.x, position.y);
    _bombers->SpawnBonus(position);
}

} // namespace Quorrel::Frolix::Games::Bomber
