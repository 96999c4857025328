#pragma once
// Cosmos: every seat steers a UFO over a field that wraps at the view's edges, leaving a trail of
// fire that grows as the match goes on. A UFO that touches a trail (its own too, once that part
// is half a second old) or another UFO is out; the last seat in wins, the others rank by how long
// they lasted. A time game with the plain skip; the UFOs show their own deaths.
#include <string>
#include <vector>

#include "core/camera/OrthoGameBounds.h"
#include "games/survival/SurvivalLevel.h"
#include "games/survival/cosmos/CosmoController.h"
#include "games/survival/cosmos/Planets.h"
#include "games/survival/cosmos/Ufo.h"
#include "games/survival/cosmos/UfoAI.h"

namespace Quorrel::Frolix::Games::Cosmos {

inline constexpr const char* LevelId = "Cosmos";

using General::Enums::Players;
using Arena::PlayerData;

struct CosmoPlayer : Arena::ArenaSeat<Ufo, UfoAI> {
    using ArenaSeat::ArenaSeat;
    int killed = 0;  // other seats this seat put out; counted only
};

class Cosmo : public Survival::SurvivalLevel<CosmoPlayer> {
public:
    // Its death effects are made on first need: the pool starts empty.
    Cosmo() { dieCount = 0; }

    // Designer-set.
    engine::Ref<Framework::OrthoGameBounds> gameCamera;
    engine::Ref<Planets> planets;
    engine::Ref<CosmoController> cosmoController;
    std::string alertClip;  // the lightning phase's loop

    // The running Cosmos level, if that is the level.
    static Cosmo* Running();

    bool WithAIs() const { return _withAIs; }

    // A UFO went out: `killer` is credited unless it is `killed` itself (its own trail).
    void Dead(Players killed, Players killer);
    using SurvivalLevel::Dead;

protected:
    void BuildArena() override;
    void BeforeSeats() override;
    engine::Routine SetUpPawn(Ufo& ufo, const Game::Player& seat, const PlayerData& data) override;
    void AfterSeats() override;
    void UpdateRunning(float dt) override;
    void UpdateSeat(CosmoPlayer& seat, float dt) override;
    bool ShowsOutEffect(const CosmoPlayer& /*seat*/) override { return false; }
    void CreditKill(CosmoPlayer& killer, CosmoPlayer& /*victim*/) override { ++killer.killed; }

private:
    const engine::Camera* Camera() const { return gameCamera ? gameCamera->GetCamera() : nullptr; }
    engine::Routine LoadAlert();

    bool _withAIs = false;
};

} // namespace Quorrel::Frolix::Games::Cosmos
