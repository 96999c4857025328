#pragma once
// An avatar that draws a trail; an instant move clears it, so a jump draws no streak.
#include "core/avatar/Avatar.h"
#include "engine/render/TrailRenderer.h"

namespace Quorrel::Frolix::General::Common {

class AvatarTrail : public Avatar {
public:
    // Designer-set.
    engine::Ref<engine::TrailRenderer> trailRenderer;

    void Teleport() override {
        if (auto* trail = trailRenderer.Get()) trail->Clear();
    }
};

} // namespace Quorrel::Frolix::General::Common
