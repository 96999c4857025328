#pragma once
// The tap punch every pressable control of the menus plays: a list of punch entries that run
// side by side (each after its own delay), with the button sound and a tap vibration.
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Quorrel::Frolix::UI::Widgets {

struct AnimationInfo {
    enum class Type : int { None = 0, Move = 1, Rotate = 2, Scale = 3 };

    Type animationType = Type::None;
    float animationDelay = 0;       // seconds
    float animationDuration = 0;    // seconds
    int animationVibration = 10;    // oscillations of the punch
    float animationElasticity = 1;  // 0..1
    engine::Vec3 animationValue{};  // offset, angles in degrees, or scale change
    engine::Ease animationEase = engine::Ease::OutQuad;

    // A scale punch: the usual press of a menu button.
    static AnimationInfo ScalePunch(float amount = 0.12f, float duration = 0.3f);
};

struct TapPunch {
    // Plays the entries on `target` (bound to its object, unscaled), with sound and vibration.
    static engine::Sequence Play(engine::Transform& target, const std::vector<AnimationInfo>& animations);
    // The sequence alone, without sound or vibration.
    static engine::Sequence Build(engine::Transform& target, const std::vector<AnimationInfo>& animations);
};

} // namespace Quorrel::Frolix::UI::Widgets
