/*
 * Puts a face and a number on a flag and punches the number's rectangle by the designer's
 * settings. Icon, text and rectangle are each optional: a missing one drops only its own effect.
 */
#include "ui/game/Flag.h"

#include <string>

#include "engine/tween/Tween.h"

namespace Quorrel::Frolix::UI {

void Flag::SetFace(const engine::Sprite& sprite) {
    if (!icon) return;
    icon->preserveAspect = true;
    icon->SetSprite(sprite);
}

void Flag::SetFace(const std::string& spriteName) { SetFace(engine::SpriteAtlas::Get(spriteName)); }

// The punch plays on each call, even when the number is the same as before.
void Flag::SetCount(int number) {
    if (count) count->SetText(std::to_string(number));
    engine::ui::RectTransform* rt = countRT.Get();
    if (!rt) return;
    const AnimationInfo& p = punch;
    engine::Tween tween;
    switch (p.animationType) {
    case AnimationInfo::Type::Scale:
        tween = engine::Tween::PunchScale(rt, p.animationValue, p.animationDuration, p.animationVibration,
                                          p.animationElasticity);
        break;
    case AnimationInfo::Type::Rotate:
        tween = engine::Tween::PunchRotation(rt, p.animationValue, p.animationDuration, p.animationVibration,
                                             p.animationElasticity);
        break;
    case AnimationInfo::Type::Move:
        // An anchored position has two axes, so the z strength is not used.
        tween = engine::Tween::PunchAnchorPos(rt, p.animationValue.xy(), p.animationDuration, p.animationVibration,
                                              p.animationElasticity);
        break;
    // Leaves before the shared setup below, since no tween was made.
    case AnimationInfo::Type::None: return;
    }
    // Unscaled time keeps the punch running at full speed when the game's time scale is lowered or
    // zero.
    tween.SetDelay(p.animationDelay).SetEase(p.animationEase).SetUnscaled().Play();
}

} // namespace Quorrel::Frolix::UI
