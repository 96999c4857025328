#pragma once
// The breaking hex floor: the pawns walk on a floor of hexagonal tiles; every tile a pawn enters
// cracks through its stages and leaves the floor, and a pawn with no tile under it falls and is
// out. The match runs until every seat has fallen, so a last survivor plays on and ranks first
// by its later fall; the skip ends it at once when one seat is left standing.
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavSourceCache.h"
#include "engine/navigation/NavSurface.h"
#include "games/arena/ArenaLevel.h"
#include "games/arena/break/BreakHex.h"
#include "games/arena/break/BreakTile.h"
#include "games/arena/break/Breaker.h"
#include "games/arena/break/BreakerAI.h"

namespace Quorrel::Frolix::Games::Break {

struct BreakPlayer : Arena::ArenaSeat<Breaker, BreakerAI> {
    using ArenaSeat::ArenaSeat;
};

class Break : public Arena::ArenaLevel<BreakPlayer> {
public:
    // Designer-set.
    engine::TemplateBuilder hexPrefab;  // makes one tile under the parent it is given
    engine::Vec2i gridSize{14, 11};
    engine::Vec2i gridStart{-5, -5};
    engine::Vec3 rotation{};            // degrees, given to every tile
    engine::Ref<engine::Transform> hexPrent;
    engine::Ref<engine::NavSurface> surface;
    engine::Ref<engine::NavSourceCache> cacheSources;

    const std::vector<engine::Ref<BreakTile>>& Tiles() const { return _tiles; }

    bool GameEnded() override;
    bool CanSkip() override;
    void SkipGame() override;

protected:
    void BuildArena() override;
    void SetUpBot(BreakerAI& bot, const Game::Player& seat) override;
    // Ready only once the floor's first mesh is live, so the bots plan from their first step
    // however fast the avatars loaded.
    engine::Routine AfterSeatsAsync() override;
    void UpdateAlways(float dt) override;
    void StopAtEnd() override;

private:
    int Standing() const;

    std::vector<engine::Ref<BreakTile>> _tiles;
};

} // namespace Quorrel::Frolix::Games::Break
