#pragma once
// A scene's walker of one seat colour: a top-down character on a round body that turns only by
// its own rule, tagged "Player" so the others and the hazards know it.
#include <string>

#include "core/Players.h"
#include "core/audio/MusicType.h"
#include "core/utils/SceneSprite.h"
#include "engine/base/Types.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Quorrel::Frolix::Games::Survival {

template <class TWalker>
TWalker* AddWalker(const std::string& name, General::Enums::Players colour, engine::Vec2 at, float radius, float speed) {
    auto* go = engine::GameObject::Create(name);
    go->SetTag("Player");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetFreezeRotation(true);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    auto* walker = go->AddComponent<TWalker>();
    walker->player = colour;
    walker->rigidBody2D = rb;
    walker->speed = speed;
    return walker;
}

// A walker's shadow: a sprite on a child, kept `offset` from the walker's body.
template <class TWalker>
void AddWalkerShadow(TWalker* walker, const std::string& sprite, engine::Vec2 size, engine::Vec2 pixels, int order,
                     engine::Vec2 offset) {
    auto* shadow = General::Common::SceneChild("Shadow", &walker->transform());
    General::Common::AddSizedSprite(shadow, sprite, size, pixels, order);
    walker->shadow = &shadow->transform();
    walker->offset = offset;
}

// The level of a survival scene on its own object: its id, fast music, the larger value ranking
// first, and the catalogue's "winner" and "result" texts of the id.
template <class TLevel>
TLevel* AddSurvivalLevel(const std::string& id) {
    auto* level = engine::GameObject::Create(id)->AddComponent<TLevel>();
    level->id = id;
    level->musicData = {General::Common::MusicType::Fast, 0.6f};
    level->resultDescending = true;
    level->winnerString = {id, "winner"};
    level->resultText = {id, "result"};
    return level;
}

} // namespace Quorrel::Frolix::Games::Survival
