/*
 * Blends the lamp's sprite from its present colour to a target over several frames, keeping the
 * routine's handle so that a new fade can stop the old one.
 */
#include "games/survival/pantoon/Lamp.h"

#include <algorithm>

#include "core/Global.h"
#include "engine/core/Time.h"

namespace Quorrel::Frolix::Games::Pantoon {

// An index past the end of the palette gives the off colour too, so no index reads outside it.
engine::Color Lamp::TargetOf(int colorIndex) const {
    if (colorIndex < 0 || colorIndex >= int(General::Enums::Global::colors.size())) return lampColor;
    return General::Enums::Global::colors[std::size_t(colorIndex)];
}

void Lamp::ShowColor(int colorIndex, float time) {
    StopRoutine(_fade);
    _fade = StartRoutine(ShowColorAsync(colorIndex, time));
}

engine::Routine Lamp::ShowColorAsync(int colorIndex, float time) {
    engine::SpriteRenderer* r = lampRenderer.Get();
    if (!r) co_return;
    const engine::Color target = TargetOf(colorIndex);
    // A fade of no length is the end colour at once; there is nothing to divide by.
    if (time > 0) {
        const engine::Color start = r->color;
        for (float elapsed = 0; elapsed <= time;) {
            elapsed += engine::Time::deltaTime();
            const float t = std::clamp(elapsed / time, 0.f, 1.f);
            // The renderer may be gone after a frame's wait, so it is fetched again before each
            // use.
            if (!(r = lampRenderer.Get())) co_return;
            r->color = engine::Color::Lerp(start, target, t);
            co_await engine::NextFrame();
        }
        if (!(r = lampRenderer.Get())) co_return;
    }
    r->color = target;
}

} // namespace Quorrel::Frolix::Games::Pantoon
