#pragma once
// Wagons: every seat's wagon runs round one ring about the arena centre. A tap fires a ball
// inward and reverses the wagon; a ball wrecks the first living wagon it touches, and balls of
// two seats destroy each other. Pickups on the ring give a fan of three, a homing ball, or grow
// or shrink the wagon. The last wagon left wins; the others rank by how long they lasted.
#include <string>
#include <vector>

#include "core/Pool.h"
#include "engine/core/Scene.h"
#include "games/arena/ArenaLevel.h"
#include "games/onebutton/wagons/Wagon.h"
#include "games/onebutton/wagons/WagonAI.h"
#include "games/onebutton/wagons/WagonsPieces.h"
#include "ui/game/BallImages.h"

namespace Quorrel::Frolix::Games::Wagons {

// The effect class and the level's effect operation share a name.
using ExplosionEffectType = ExplosionEffect;

struct WagonsPlayer : Arena::ArenaSeat<Wagon, WagonAI> {
    using ArenaSeat::ArenaSeat;
    // The seat's ammunition row, made in the in-game screen.
    UI::BallImages* BallRow() const { return widget ? widget->GetComponent<UI::BallImages>() : nullptr; }
};

class Wagons : public Arena::ArenaLevel<WagonsPlayer> {
public:
    // Designer-set.
    engine::TemplateBuilder ballImagesPrefab;
    float volumeShotSound = 0.25f;
    float volumeShotShake = 0.25f;
    float volumeExplosionShake = 0.55f;
    engine::Ref<engine::Transform> poolParent;
    engine::TemplateBuilder sparkleEffectPrefab, cannonBallPrefab, aimCannonBallPrefab, explosionEffectPrefab,
        dieEffectPrefab, bonusPrefab;
    int sparkleEffectCount = 3;
    int cannonBallCount = 3;
    int explosionEffectCount = 2;
    int bonusCount = 2;
    engine::Vec2 bonusSpawnCooldown{4, 7};  // seconds between two spawns
    float bonusRetry = 1;                   // seconds before the next try when no gap is wide enough
    float bonusRadius = 6.6f;               // the pickups' circle about the centre
    int bonusCap = 2;                       // most pickups lying at once

    const std::vector<WagonsPlayer>& Players() const { return _players; }

    SparkleEffect* GetSparkle() { return _sparkleEffects.Get(); }
    CannonBall* GetCannonBall() { return _cannonBalls.Get(); }
    AimCannonBall* GetAimCannonBall() { return _aimCannonBalls.Get(); }
    ExplosionEffectType* GetExplosionEffect() { return _explosionEffects.Get(); }
    DieEffect* GetDieEffect() { return _dieEffects.Get(); }
    Bonus* GetBonus() { return _bonuses.Get(); }

    // After every shot: sound, vibration, a short shake.
    void ShotEffect();
    // After a ball wrecked a wagon or another ball.
    void ExplosionEffect();

    // The pickup clock and one spawn try when it has passed 0.
    void TrySpawnBonus();
    float BonusSpawnTimer() const { return _bonusSpawnTimer; }
    void SetBonusSpawnTimer(float seconds) { _bonusSpawnTimer = seconds; }
    std::vector<Bonus*> ActiveBonuses() const;
    const General::Common::Pool<CannonBall>& PlainBalls() const { return _cannonBalls; }
    const General::Common::Pool<AimCannonBall>& AimBalls() const { return _aimCannonBalls; }
    const General::Common::Pool<Bonus>& Bonuses() const { return _bonuses; }

    // The sizes a wagon's size table lacks, in size order.
    static std::vector<WagonSize> MissingSizes(const std::vector<WagonSizeData>& sizeData);

    void StartGame() override;

protected:
    void BuildPools() override;
    void BuildArena() override;
    void SetUpBot(WagonAI& bot, const Game::Player& seat) override;
    engine::GameObject* MakeSeatWidget(const Game::Player& seat, engine::Transform* parent) override;
    engine::Routine SetUpPawn(Wagon& wagon, const Game::Player& seat, const Arena::PlayerData& data) override;
    void AfterSeats() override;
    bool ShowsScoreLabels() const override { return true; }
    void UpdateRunning(float dt) override;

private:
    static engine::Routine SetUpWagon(engine::Ref<Wagons> self, engine::Ref<Wagon> wagon, std::string id,
                                      engine::Ref<UI::Joystick> joystick, engine::Ref<UI::BallImages> row);

    float _bonusSpawnTimer = 0;
    engine::Ref<UI::BallImages> _newRow;  // the row of the seat being set up
    General::Common::Pool<SparkleEffect> _sparkleEffects;
    General::Common::Pool<CannonBall> _cannonBalls;
    General::Common::Pool<AimCannonBall> _aimCannonBalls;
    General::Common::Pool<ExplosionEffectType> _explosionEffects;
    General::Common::Pool<DieEffect> _dieEffects;
    General::Common::Pool<Bonus> _bonuses;
};

} // namespace Quorrel::Frolix::Games::Wagons
