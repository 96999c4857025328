#pragma once
// A short-lived world effect (a puff, a flash, a wreck): shown at a point, it hides itself after
// hideTime seconds of game time, so it stands still while the match is paused. Effects live in
// pools and are free again once hidden.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quorrel::Frolix::General::Common {

class TimedEffect : public engine::Behaviour {
public:
    // Designer-set; each effect class gives its own default in its constructor.
    engine::Ref<engine::Transform> body;  // placed by Show; the object's own transform when unset
    float hideTime = 1;                   // seconds of game time

    bool IsActive() const { return gameObject().activeSelf(); }

    // Puts the effect at (x, y, 0) and shows it; a second Show while shown starts the time again.
    void Show(float x, float y);
    void Show(float x, float y, float rotation);

protected:
    // Hooks for an effect's own look; run after the effect is placed and active.
    virtual void OnShow() {}

private:
    void ShowAt(float x, float y, std::optional<float> rotation);
    engine::Routine HideLater();
    engine::RoutineHandle _hide;
};

} // namespace Quorrel::Frolix::General::Common
