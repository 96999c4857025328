#pragma once
// The fixed camera of the one-button scenes seen from above: a rig at the origin that follows
// no pawn, shows `halfHeight` units above and below the middle and settles back after a shake.
#include "core/camera/CameraFollow.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Quorrel::Frolix::Games::OneButton {

inline Framework::CameraFollow* MakeFixedCameraRig(float halfHeight) {
    auto* rigGo = engine::GameObject::Create("Camera Rig");
    rigGo->transform().SetPosition({0, 0, -10});
    auto* camGo = engine::GameObject::Create("Main Camera", &rigGo->transform());
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographicSize = halfHeight;
    auto* rig = rigGo->AddComponent<Framework::CameraFollow>();
    rig->body = &rigGo->transform();
    rig->cam = cam;
    rig->minMaxSize = {halfHeight, halfHeight};
    rig->useLockedPosition = true;
    rig->lockedPosition = {0, 0, -10};
    rig->useReturnFromShake = true;
    return rig;
}

} // namespace Quorrel::Frolix::Games::OneButton
