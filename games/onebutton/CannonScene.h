#pragma once
// Scene pieces of the one-button cannon games (Barrels, Wagons): a round ball, a puff effect and
// the floating pickup, laid out in world units. The games pass their own sprites, sizes and
// sorting orders.
#include <string>
#include <vector>

#include "core/utils/SceneSprite.h"
#include "engine/core/GameObject.h"
#include "engine/math/Curve.h"
#include "engine/physics/Collider2D.h"
#include "games/onebutton/CannonBalls.h"

namespace Quorrel::Frolix::Games::OneButton {

// A round ball of class T, tagged "Ball": its look under a child, a kinematic body and a
// trigger circle as wide as the look.
template <class T>
T* MakeRoundBall(engine::Transform* parent, const char* name, const char* sprite, float size, int order) {
    using namespace General::Common;
    auto* go = engine::GameObject::Create(name, parent);
    go->SetTag("Ball");
    AddSizedSprite(SceneChild("Look", &go->transform()), sprite, {size, size}, {64, 64}, order);
    auto* ball = go->AddComponent<T>();
    ball->rigidBody2D = KinematicBody(go);
    auto* c = go->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(size / 2);
    c->SetTrigger(true);
    ball->collider2d = c;
    return ball;
}

// A puff effect of class Effect: its look sits under the "Puff" node it scales.
template <class Effect>
engine::GameObject* MakePuff(engine::Transform* parent, const char* name, const char* sprite, engine::Vec2 size, int order) {
    using namespace General::Common;
    auto* go = engine::GameObject::Create(name, parent);
    auto* effect = go->AddComponent<Effect>();
    auto* holder = SceneChild("Puff", &go->transform());
    effect->look = &holder->transform();
    AddSizedSprite(SceneChild("Look", &holder->transform()), sprite, size, {64, 64}, order);
    return go;
}

// How a game's floating pickup looks: one sprite per kind, the first shown until a spawn.
struct PickupLook {
    float radius = 0.5f;  // of the trigger circle
    float size = 0.9f;
    int order = 0;
    std::vector<std::string> sprites;
    std::string shadowSprite;
    int shadowOrder = 0;
    engine::Vec3 shadowOffset{};
};

// The floating pickup of class T: a trigger circle, a shadow and the spinning, pulsing look.
template <class T>
engine::GameObject* MakePickup(engine::Transform* parent, const PickupLook& look) {
    using namespace General::Common;
    auto* go = engine::GameObject::Create("Bonus", parent);
    auto* bonus = go->AddComponent<T>();
    auto* c = go->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(look.radius);
    c->SetTrigger(true);
    bonus->collider2d = c;
    auto* shadow = SceneChild("Shadow", &go->transform());
    AddSizedSprite(shadow, look.shadowSprite, {look.size, look.size}, {64, 64}, look.shadowOrder);
    bonus->shadow = &shadow->transform();
    bonus->shadowOffset = look.shadowOffset;
    auto* main = SceneChild("Main", &go->transform());
    bonus->main = &main->transform();
    auto* face = SceneChild("Look", &main->transform());
    bonus->renderers.emplace_back(AddSizedSprite(face, look.sprites.front(), {look.size, look.size}, {64, 64}, look.order));
    bonus->sprites = look.sprites;
    bonus->rotateSpeed = 45;
    // A gentle pulse of a second round the grown size.
    bonus->scaleCurve = engine::Curve({{0, 1, 0, 0}, {0.5f, 1.12f, 0, 0}, {1, 1, 0, 0}});
    bonus->scaleCurve.postWrapMode = engine::WrapMode::Loop;
    return go;
}

} // namespace Quorrel::Frolix::Games::OneButton
