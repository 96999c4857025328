#pragma once
// Falling: a floor of 9 x 9 platforms shakes again and again, a pattern of platforms drops
// away, stays down a while and comes back; a character with no platform under it is out. The
// calm and the shaking grow shorter as the game goes on. The last seats standing win; a time
// game with the plain skip.
//
// The cycle runs each frame before anything else: calm (only while play runs), shaking,
// falling, down, returning, and calm again. The platforms are drawn from the level's own array
// and animated by jobs; 81 box colliders on "Road" are walked on, and a navigation surface
// built from them tells the bots where the pattern lies. Its updates complete some frames
// later, in the order they were asked for, and raise OnShake (the pattern is marked) and OnStop
// (the floor is whole again).
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavShape.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Collider2D.h"
#include "games/survival/SurvivalLevel.h"
#include "games/survival/falling/FallingJobs.h"
#include "games/survival/falling/FloorRenderer.h"
#include "games/survival/falling/MapsData.h"
#include "games/survival/falling/Runner.h"
#include "games/survival/falling/RunnerAI.h"

namespace Quorrel::Frolix::Games::Falling {

struct FallingPlayer : Arena::ArenaSeat<Runner, RunnerAI> {
    using ArenaSeat::ArenaSeat;
};

class Falling : public Survival::SurvivalLevel<FallingPlayer> {
public:
    static constexpr int PlatformsTotal = 81;
    static constexpr int PlatformsTotalPerRow = 9;
    static constexpr int JobBatch = 64;

    enum class AnimationState : int { None = 0, Shaking = 1, Falling = 2, Waiting = 3, Returning = 4 };

    // Designer-set.
    float cameraShakeFactor = 1;
    float cameraShakeDuration = 1;
    engine::Ref<FloorRenderer> platformsParticleSystem;
    float platformSize = 1.65f;
    float gameSpeedAcceleration = 0.01f;  // seconds off the waits per second of play
    engine::Color topColor = engine::Color::White();
    engine::Color downColor = engine::Color::White();
    float animationDelay = 0.5f;
    engine::Vec2 shakeDuration{0.25f, 2};  // starts at y, falls towards x
    float shakeFactor = 0.1f;
    float shakeSmoothness = 10;
    float fallDuration = 0.5f;
    float returnWaitDuration = 1;
    float returnDuration = 0.35f;
    engine::Vec2 nextWaitDuration{0.25f, 1.5f};  // starts at y, falls towards x
    float topPosition = -5, downPosition = 2;
    float topSize = 0.78f, downSize = 0.25f;
    engine::Vec2i rotationRandom{-2, 3};
    engine::Ref<engine::Transform> poolParent;
    engine::TemplateBuilder floorBoxCollider2DPrefab;  // a box on "Road" with a NavModifier
    std::string mapsDataAssetReference = "falling/MapsData";
    engine::Ref<engine::NavSurface> surface;

    engine::Event<> OnShake;
    engine::Event<> OnStop;

    float FallDuration() const { return fallDuration; }
    AnimationState Cycle() const { return _animationState; }
    float AnimationTime() const { return _animationTime; }
    float AnimationDurationTotal() const { return _animationDurationTotal; }
    float NextWait() const { return _nextWaitDuration; }
    float ShakeTime() const { return _shakeDuration; }
    const std::vector<Platform>& Particles() const { return _particles; }
    const std::vector<NativeAnimationInfo>& Animations() const { return _animations; }
    const std::vector<engine::Ref<engine::BoxCollider2D>>& FloorColliders() const { return _floorColliders; }
    const std::vector<int>& CurrentMap() const { return _map.points; }
    MapsData* Patterns() const { return _mapsData.get(); }

    // The centre of the nearest grid cell, one ring outside the floor included.
    engine::Vec2 SnapToGrid(engine::Vec2 position) const;
    General::Common::TimedEffect* GetDieEffect() { return GetDie(); }

    // The cycle's step; the level runs it first in every frame.
    void PlayAnimation(float dt);

    void Start() override;

protected:
    bool ShowsOutEffect(const FallingPlayer& /*seat*/) override { return false; }
    void SetUpBot(RunnerAI& bot, const Game::Player& seat) override;
    engine::Routine SetUpPawn(Runner& pawn, const Game::Player& seat, const Survival::PlayerData& data) override;
    engine::Routine AfterSeatsAsync() override;
    void OnFirstPlay() override;
    void UpdateAlways(float dt) override;

private:
    bool Running() const { return _gameStarted && !_gamePaused; }
    void InitializeMap();
    void GenerateFloor();
    void PrepareNavMeshMap(bool active);
    void WriteBack();
    ShakeInputs Shake(float dt) const;
    void SetCollider(int i, bool on);
    void AllCollidersOn();
    void Ramp(float dt);
    void StartShaking();
    void StartFalling();
    void StartWaiting();
    void StartReturning();
    void Stop();
    void Enter(AnimationState state, float duration, float total);

    std::vector<Platform> _particles;
    std::vector<NativeAnimationInfo> _animations;
    std::vector<engine::Ref<engine::BoxCollider2D>> _floorColliders;
    std::vector<engine::Ref<engine::NavModifier>> _navMeshModifiers;
    std::shared_ptr<MapsData> _mapsData;
    Map _map;
    AnimationState _animationState = AnimationState::None;
    float _animationTime = 0;
    float _animationDuration = 0;
    float _animationDurationTotal = 0;
    float _nextWaitDuration = 0;
    float _shakeDuration = 0;
};

} // namespace Quorrel::Frolix::Games::Falling
