#pragma once
// A scene's walker of one seat colour: a top-down character on a round body that turns only by
// its own rule, tagged "Player" so the others and the hazards know it.
#include <string>

#include "core/Players.h"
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

} // namespace Quorrel::Frolix::Games::Survival
