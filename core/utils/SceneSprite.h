#pragma once
// Small pieces of the minigames' scene builders. A scene's sprite drawn at a given size in world units, whatever its picture's pixel size: the
// scene builders of the minigames lay out their pieces in world units.
#include <string>

#include "core/camera/CameraFollow.h"
#include "engine/base/Types.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::General::Common {

// The pixels per world unit the sprite atlas builds pictures at.
inline constexpr float ScenePixelsPerUnit = 100;

inline engine::SpriteRenderer* AddSizedSprite(engine::GameObject* go, const std::string& name, engine::Vec2 worldSize,
                                              engine::Vec2 pixels, int order,
                                              engine::Color color = engine::Color::White()) {
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSpriteName(name);
    sprite->sortingOrder = order;
    sprite->color = color;
    go->transform().SetLocalScale(
        {worldSize.x * ScenePixelsPerUnit / pixels.x, worldSize.y * ScenePixelsPerUnit / pixels.y, 1});
    return sprite;
}

// A named child at a local position, the builders' unit of layout.
inline engine::GameObject* SceneChild(const std::string& name, engine::Transform* parent, engine::Vec3 at = {}) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(at);
    return go;
}

// A bot's navigation agent on its object: it plans over `surface` at `speed` and stops
// `stoppingDistance` short of its destination.
inline engine::NavAgent* AddNavAgent(engine::GameObject* go, engine::NavSurface* surface, float speed,
                                     float stoppingDistance) {
    auto* agent = go->AddComponent<engine::NavAgent>();
    agent->surface = surface;
    agent->speed = speed;
    agent->stoppingDistance = stoppingDistance;
    return agent;
}

// A body moved by its own code (balls, wagons): kinematic, no gravity.
inline engine::Rigidbody2D* KinematicBody(engine::GameObject* go) {
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    rb->SetGravityScale(0);
    return rb;
}

// The main camera on a rig that stands still over `at` with a fixed half height; it only shakes,
// and eases back after a shake.
inline Framework::CameraFollow* StillCameraRig(engine::Vec2 at, float halfHeight) {
    auto* rigGo = engine::GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({at, -10});
    auto* camGo = engine::GameObject::Create("Main Camera", &rigGo->transform());
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = halfHeight;
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    rig->minMaxSize = {halfHeight, halfHeight};
    rig->useLockedPosition = true;
    rig->lockedPosition = {at, -10};
    rig->useReturnFromShake = true;
    return rig;
}

} // namespace Quorrel::Frolix::General::Common
