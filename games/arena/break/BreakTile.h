#pragma once
// One tile of the hex floor. The first step on it starts its breaking: after a short lead it
// shows each crack stage in turn, then leaves the floor (its layer becomes "Water", so no pawn
// finds it any more) and at last loses its collider. It leaves the navigation sources at its
// second stage, before it stops carrying pawns, so the bots stop planning over it in time. The
// breaking runs on game time and waits while the match is paused.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavSourceCache.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Break {

class BreakTile : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::PolygonCollider2D> poly;
    engine::Vec2 time{1.2f, 2.0f};     // range of the whole crack duration, drawn once
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::vector<std::string> broken;   // the crack stages' sprites, in order
    std::vector<engine::Color> colors; // one per stage
    engine::Ref<engine::ParticleSystem> currentParticleSystem;
    engine::Ref<engine::NavSourceCache> sources;  // the floor's navigation sources

    // Starts the breaking; later steps change nothing.
    void Step();
    bool Touched() const { return _touched; }
    int Stage() const { return _stage; }

    // The colour of stage k; a list too short reuses its last colour (white when empty).
    engine::Color ColorAt(int k) const;
    // False (with an error logged) when there are fewer colours than stages.
    bool CheckColors() const;

private:
    static engine::Routine Breaking(engine::Ref<BreakTile> self);
    void ShowStage(int k);

    bool _touched = false;
    int _stage = -1;
};

} // namespace Quorrel::Frolix::Games::Break
