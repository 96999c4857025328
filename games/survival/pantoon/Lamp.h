#pragma once
// Pantoon's lamp in the middle of the water: it fades to a seat colour to show a round's
// sequence, and back to its own colour when off.
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Pantoon {

class Lamp : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::SpriteRenderer> lampRenderer;
    engine::Color lampColor{0.3f, 0.3f, 0.3f, 1};  // when off

    // The colour shown for an index: a seat colour, or the off colour for a negative one.
    engine::Color TargetOf(int colorIndex) const;
    // Fades to colour `colorIndex` (off when negative) over `time` seconds of game time; a
    // time of 0 or less sets it at once. A new fade replaces a running one.
    void ShowColor(int colorIndex, float time);
    engine::Routine ShowColorAsync(int colorIndex, float time);

private:
    engine::RoutineHandle _fade;
};

} // namespace Quorrel::Frolix::Games::Pantoon
