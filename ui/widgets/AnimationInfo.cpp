/*
 * Turns a list of punch entries into one tween sequence on a single target. Play adds the button
 * sound and a tap vibration, has Build assemble the sequence, then starts it and returns it. A
 * caller that takes the sequence from Build alone has to start it itself.
 */
#include "ui/widgets/AnimationInfo.h"

#include "ui/UISound.h"

namespace Quorrel::Frolix::UI::Widgets {

using engine::Tween;

AnimationInfo AnimationInfo::ScalePunch(float amount, float duration) {
    AnimationInfo info;
    info.animationType = Type::Scale;
    info.animationDuration = duration;
    info.animationVibration = 8;
    info.animationElasticity = 0.6f;
    // A z of 0 leaves the depth scale alone; the default amount of 0.12 punches x and y equally.
    info.animationValue = {amount, amount, 0};
    return info;
}

engine::Sequence TapPunch::Build(engine::Transform& target, const std::vector<AnimationInfo>& animations) {
    auto sequence = Tween::NewSequence();
    for (const auto& a : animations) {
        Tween punch;
        switch (a.animationType) {
        case AnimationInfo::Type::Scale:
            punch = Tween::PunchScale(&target, a.animationValue, a.animationDuration, a.animationVibration,
                                      a.animationElasticity);
            break;
        case AnimationInfo::Type::Rotate:
            punch = Tween::PunchRotation(&target, a.animationValue, a.animationDuration, a.animationVibration,
                                         a.animationElasticity);
            break;
        case AnimationInfo::Type::Move:
            punch = Tween::PunchPosition(&target, a.animationValue, a.animationDuration, a.animationVibration,
                                         a.animationElasticity);
            break;
        default:
            // Skips None and unknown types, so that an empty Tween never reaches the sequence.
            continue;
        }
        punch.SetDelay(a.animationDelay).SetEase(a.animationEase).SetUnscaled();
        // Inserting at 0 rather than appending makes the entries overlap: two of 0.3 s with delays
        // of 0 and 0.1 end at 0.3 and 0.4 s.
        sequence.Insert(0, punch);
    }
    sequence.SetUnscaled().SetLink(&target.gameObject());
    return sequence;
}

engine::Sequence TapPunch::Play(engine::Transform& target, const std::vector<AnimationInfo>& animations) {
    // Sound and vibration come even when the list is empty or holds only skipped entries.
    UISound::Play(General::Common::SoundType::Button, 0.5f);
    UISound::Vibrate(General::Common::VibrationType::Tap);
    auto sequence = Build(target, animations);
    sequence.Play();
    return sequence;
}

} // namespace Quorrel::Frolix::UI::Widgets
