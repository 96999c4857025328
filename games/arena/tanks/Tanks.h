#pragma once
// Tanks: up to four tanks drive freely on a walled arena; each turret aims at the nearest rival
// and fires by itself while its tank holds still. A destroyed tank leaves a wreck that the bots'
// paths go around. The last tank driving wins; the others rank by kills, then damage dealt.
#include <optional>
#include <vector>

#include "core/Pool.h"
#include "engine/base/Event.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Physics2D.h"
#include "games/arena/ArenaLevel.h"
#include "games/arena/tanks/Bullet.h"
#include "games/arena/tanks/Tank.h"
#include "games/arena/tanks/TankAI.h"

namespace Quorrel::Frolix::Games::Tanks {

// A seat of Tanks: in play ranks above out; SubScore weighs a kill as 1000 damage.
struct TanksPlayer : Arena::ArenaSeat<Tank, TankAI> {
    using ArenaSeat::ArenaSeat;
    int score = 0;   // kills: tanks this seat destroyed
    int shoots = 0;  // shells fired
    int damage = 0;  // dealt by this seat's shells
    Tank* tank() const { return Pawn(); }
    TankAI* tankAI() const { return Bot(); }
    double Score() const override { return dead ? 0 : 1; }
    std::optional<double> SubScore() const override { return damage + 1000.0 * score; }
    EndKey Key() const { return {!dead, score, damage}; }
};

class Tanks : public Arena::ArenaLevel<TanksPlayer> {
public:
    static constexpr int WreckCount = 4;
    // The navigation mesh is rebuilt this long after the start and after each wreck.
    static constexpr float SurfaceDelay = 0.5f;

    // Designer-set.
    engine::TemplateBuilder bullet;   // a shell, under the parent it is given
    engine::Ref<engine::Transform> bulletParent;
    int bulletCount = 20;
    engine::Ref<engine::NavSurface> surface;
    engine::TemplateBuilder obstacle;  // a wreck
    engine::Ref<engine::Transform> obstacleParent;

    // Raised with a destroyed tank before its seat is booked out; every living tank listens.
    engine::Event<Tank*> OnDead;

    // A tank fires: its seat's shots counted and a free shell sent.
    void Shoot(Players player, engine::Vec2 point, engine::Vec2 direction, float rotation, float distance);
    // A shell hit an object tagged "Player"; `tank` null when it was none. The owner is credited
    // the shell's damage even when the tank is a wreck and takes none.
    void BulletDamage(Bullet& shell, Tank* tank);
    // A tank's health reached 0.
    void Dead(Tank& dead, Players killer);
    // The living tank of another colour nearest to `point` (within `radius`); an earlier seat
    // wins a tie.
    Tank* GetNearTank(Players player, engine::Vec2 point, float radius);
    Tank* GetNearTank(Players player, engine::Vec2 point);
    // A wreck at `position`, while the four last; the bots' mesh follows half a second later.
    void SetObstacle(engine::Vec2 position);
    Bullet* GetFreeBullet();

    const General::Common::Pool<Bullet>& Bullets() const { return _bullets; }
    const std::vector<engine::Ref<engine::GameObject>>& Obstacles() const { return _obstacles; }
    // Navigation updates asked for and answered (true when their mesh went live).
    int SurfaceRequests() const { return _surfaceRequests; }
    int SurfaceCompletions() const { return _surfaceCompletions; }

    void SkipGame() override;

protected:
    void BuildPools() override;
    void BuildArena() override;
    engine::Routine AfterSeatsAsync() override;
    void SetUpBot(TankAI& bot, const Game::Player& seat) override;
    engine::Routine SetUpPawn(Tank& tank, const Game::Player& seat, const Arena::PlayerData& data) override;
    bool CameraFollowsPawns() const override { return true; }
    bool GuardsRepeatedOut() const override { return true; }
    void OnSeatOut(TanksPlayer& seat, std::optional<Players> killer) override;
    void CreditKill(TanksPlayer& killer, TanksPlayer& victim) override;
    void AssignRanks() override;
    std::string SeatResult(const TanksPlayer& seat) override;

private:
    engine::Routine UpdateSurfaceLater();

    General::Common::Pool<Bullet> _bullets;
    std::vector<engine::Ref<engine::GameObject>> _obstacles;
    // Shells pass each other: the pair stays switched off for as long as the level lives.
    std::optional<engine::ScopedLayerCollision> _activePair;
    int _surfaceRequests = 0;
    int _surfaceCompletions = 0;
};

} // namespace Quorrel::Frolix::Games::Tanks
