#pragma once
// Floating barrels: every seat's barrel turns its cannon by itself, a tap fires and the recoil
// slides the barrel across the water. Three hits sink a barrel; the last afloat wins. Pickups on
// the water change the next shot (a fan of three, a homing ball, a chain), and a shark swims
// about and eats the sunk barrels.
#include <optional>
#include <vector>

#include "core/Pool.h"
#include "engine/core/Scene.h"
#include "games/arena/ArenaLevel.h"
#include "games/onebutton/barrels/Barrel.h"
#include "games/onebutton/barrels/BarrelAI.h"
#include "games/onebutton/barrels/BarrelsPieces.h"

namespace Quorrel::Frolix::Games::Barrels {

using General::Enums::Players;

struct BarrelsPlayer : Arena::ArenaSeat<Barrel, BarrelAI> {
    using ArenaSeat::ArenaSeat;
};

class Barrels : public Arena::ArenaLevel<BarrelsPlayer> {
public:
    // Designer-set.
    float shakeVolume = 0.25f;
    float volumeShot = 0.25f;
    engine::Ref<engine::Transform> poolParent;
    engine::TemplateBuilder shotEffectPrefab, cannonBallPrefab, aimCannonBallPrefab, chainCannonBallPrefab, bonusPrefab;
    int shotEffectCount = 1, cannonBallCount = 3, aimCannonBallCount = 1, chainCannonBallCount = 1, bonusCount = 1;
    engine::Vec2 bonusSpawnTimer{4, 8};        // seconds between two pickup attempts
    Box2D bonusBounds2D;                         // where pickups appear
    engine::Vec2 bonusSpawnDistance{2, 4};     // from the barrel a pickup is meant for
    engine::Ref<Shark> shark;
    float aimAngle = 30;     // full width of the homing ball's cone, degrees
    float tripleAngle = 10;  // between neighbouring balls of the fan, degrees

    // Fires a shot of that kind from the barrel; a kind outside the four fires no ball.
    void Shot(BonusKind type, engine::Vec2 position, float rotation, engine::Vec2 velocity, Barrel& barrel);
    ShotEffect* GetShotEffect() { return _shotEffects.Get(); }
    CannonBall* GetCannonBall(BonusKind type);
    Bonus* GetBonus();

    // The barrels afloat other than `barrel`, in seat order.
    std::vector<Barrel*> ActiveBarrels(const Barrel* barrel) const;
    // The pickups on the water, in pool order.
    std::vector<Bonus*> ActiveBonuses() const;
    // While the match is set up and running: the first sunk barrel not yet eaten.
    std::optional<engine::Vec2> GetUnderWaterPlayer() const;

    // The kind of a pickup for a draw k in 0..99.
    static BonusKind KindFor(int k);
    // The timed spawning, each frame of play.
    void TrySpawnBonus();
    // One pickup near that barrel.
    void TrySpawnBonus(Barrel& barrel);
    float BonusSpawnTimerLeft() const { return _bonusSpawnTimer; }
    const General::Common::Pool<CannonBall>& PlainBalls() const { return _cannonBalls; }
    const General::Common::Pool<AimCannonBall>& AimBalls() const { return _aimBalls; }
    const General::Common::Pool<ChainCannonBall>& ChainBalls() const { return _chainBalls; }
    const General::Common::Pool<Bonus>& Bonuses() const { return _bonuses; }

protected:
    void BuildPools() override;
    void SetUpBot(BarrelAI& bot, const Game::Player& seat) override;
    engine::Routine SetUpPawn(Barrel& barrel, const Game::Player& seat, const Arena::PlayerData& data) override;
    void AfterSeats() override;
    bool CameraFollowsPawns() const override { return true; }
    void UpdateAlways(float dt) override;
    void UpdateRunning(float dt) override;

private:
    static engine::Routine SetUpBarrel(engine::Ref<Barrels> self, engine::Ref<Barrel> barrel, std::string id,
                                       engine::Ref<UI::Joystick> joystick);
    void GeneratePools();
    void SpawnNear(const Barrel& barrel);

    float _bonusSpawnTimer = 0;
    General::Common::Pool<ShotEffect> _shotEffects;
    // Plain balls answer plain and fan shots alike.
    General::Common::Pool<CannonBall> _cannonBalls;
    General::Common::Pool<AimCannonBall> _aimBalls;
    General::Common::Pool<ChainCannonBall> _chainBalls;
    General::Common::Pool<Bonus> _bonuses;
};

} // namespace Quorrel::Frolix::Games::Barrels
