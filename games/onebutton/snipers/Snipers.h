#pragma once
// Snipers: an artillery duel between islands. Every seat's cannon swings by itself; holding the
// seat's button charges a lobbed shot (a power bar in the seat's score area shows the charge).
// A ball landing on an island damages that island's cannon by the distance from the impact;
// the last cannon standing wins. A shark swims a fixed route as decor.
#include <string>
#include <vector>

#include "core/Pool.h"
#include "engine/core/Scene.h"
#include "games/arena/ArenaLevel.h"
#include "games/onebutton/snipers/Cannon.h"
#include "games/onebutton/snipers/CannonAI.h"
#include "games/onebutton/snipers/SnipersPieces.h"
#include "ui/game/ScaleBar.h"

namespace Quorrel::Frolix::Games::Snipers {

// The effect class and the level's effect operation share a name.
using ShotEffectType = ShotEffect;

struct SnipersPlayer : Arena::ArenaSeat<Cannon, CannonAI> {
    using ArenaSeat::ArenaSeat;
    // The seat's power bar, made in its score area.
    UI::ScaleBar* PowerBar() const { return widget ? widget->GetComponent<UI::ScaleBar>() : nullptr; }
};

class Snipers : public Arena::ArenaLevel<SnipersPlayer> {
public:
    // The pools are sized for every seat colour, whatever the number of seats.
    static constexpr int PoolSeats = 4;

    // Designer-set.
    engine::Ref<engine::Transform> poolParent;
    engine::TemplateBuilder ballPrefab, shotEffectPrefab, dieEffectPrefab, scaleBarPrefab;
    int ballCount = 2;
    int shotEffectCount = 2;
    engine::Ref<Shark> shark;
    float volumeShotSound = 1;
    float volumeShotShake = 0.75f;
    float volumeExplosionShake = 1.5f;

    const std::vector<SnipersPlayer>& ActivePlayers() const { return _players; }

    Ball* GetBall() { return _balls.Get(); }
    ShotEffectType* GetShotEffect() { return _shotEffects.Get(); }
    DieEffect* GetDieEffect() { return _dieEffects.Get(); }
    // After every shot: sound, vibration, a shake.
    void ShotEffect();
    // A ball exploded on an island.
    void ExplosionEffect();

    const General::Common::Pool<Ball>& Balls() const { return _balls; }
    const General::Common::Pool<ShotEffectType>& ShotEffects() const { return _shotEffects; }
    const General::Common::Pool<DieEffect>& DieEffects() const { return _dieEffects; }

protected:
    void BuildPools() override;
    void BuildArena() override;
    void SetUpBot(CannonAI& bot, const Game::Player& seat) override;
    engine::GameObject* MakeSeatWidget(const Game::Player& seat, engine::Transform* parent) override;
    engine::Routine SetUpPawn(Cannon& cannon, const Game::Player& seat, const Arena::PlayerData& data) override;
    void AfterSeats() override;
    bool ShowsScoreLabels() const override { return true; }
    void UpdateAlways(float dt) override;

private:
    static engine::Routine SetUpCannon(engine::Ref<Snipers> self, engine::Ref<Cannon> cannon, std::string id,
                                       engine::Ref<UI::Joystick> joystick, engine::Ref<UI::ScaleBar> bar);

    engine::Ref<UI::ScaleBar> _newBar;  // the bar of the seat being set up
    General::Common::Pool<Ball> _balls;
    General::Common::Pool<ShotEffectType> _shotEffects;
    General::Common::Pool<DieEffect> _dieEffects;
};

} // namespace Quorrel::Frolix::Games::Snipers
