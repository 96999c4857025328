/*
 * Places an effect, activates it and lets a routine deactivate it after hideTime.
 */
#include "core/TimedEffect.h"

#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::General::Common {

void TimedEffect::Show(float x, float y) { ShowAt(x, y, std::nullopt); }

void TimedEffect::Show(float x, float y, float rotation) { ShowAt(x, y, rotation); }

void TimedEffect::ShowAt(float x, float y, std::optional<float> rotation) {
    engine::Transform* t = body ? body.Get() : &transform();
    t->SetPosition({x, y, 0});
    if (rotation) t->SetRotationZ(*rotation);
    gameObject().SetActive(true);
    // Cancels the earlier countdown. With hideTime 1, shows at 0 and 0.6 would otherwise hide the
    // effect at 1.0 instead of 1.6.
    StopRoutine(_hide);
    _hide = StartRoutine(HideLater());
    OnShow();
}

engine::Routine TimedEffect::HideLater() {
    co_await engine::Seconds(hideTime);
    gameObject().SetActive(false);
}

} // namespace Quorrel::Frolix::General::Common
