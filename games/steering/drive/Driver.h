#pragma once
// Drive's car: a top-down body pushed by an engine force at its wheels, held on its line by a
// side grip that weakens with speed and turned by a torque that follows a curve of speed. A
// person's drag gives the wanted heading and, by its length, the throttle; the gear is chosen
// once per touch. A bot writes throttle and steering itself. The car also keeps its own race
// progress over the level's checkpoints and switches layers when it drives onto the bridge deck.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Event.h"
#include "engine/math/Curve.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "games/arena/ArenaPawn.h"

namespace Quorrel::Frolix::Games::Drive {

class Driver;
class DriverAI;
class Drivers;

// One wheel: it turns with the steering (front wheels), leaves skid marks when the car slides,
// raises dust off the road, and is where the engine pushes.
class DriverWheel : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<Driver> driver;
    engine::Ref<engine::Transform> body;  // the wheel's own transform when unset
    bool steering = false;
    float maximumWheelAngle = 30;  // degrees
    bool skidMark = false;
    engine::Ref<engine::TrailRenderer> skidMarkTrail;           // on the ground
    engine::Ref<engine::TrailRenderer> skidMarkTrailAlwaysTop;  // on the bridge deck
    float minimalSkidSlideSpeed = 5;
    bool dust = false;
    engine::Ref<engine::ParticleSystem> dustParticles;
    float emissionCount = 20;  // dust particles per unit of distance
    int roadLayerMask = 0;

    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    bool IsOffRoad() const { return _isOffRoad; }
    bool DustActive() const { return _emissionActive; }

    void OnUpdate(float dt);
    // Adds the car's engine force of this step at the wheel.
    void EnginePhysics(float step);
    void DisableAllForRespawn();

private:
    bool _isOffRoad = false;
    bool _emissionModuleInitialized = false;
    bool _emissionActive = false;
};

class Driver : public Arena::ArenaPawn {
public:
    enum class Gears { Forward = 0, Reverse = 1 };
    struct ShadowData {
        engine::Ref<engine::Transform> parent;
        engine::Ref<engine::Transform> body;
        engine::Vec3 offset{};
    };
    // A shorter stick neither moves the car's gear nor steers.
    static constexpr float MoveThreshold = 0.1f;
    static constexpr float CrashVolume = 0.1f;
    // The engine's pitch falls back to idle this fast at the finish.
    static constexpr float PitchReturnTime = 0.25f;

    // Designer-set.
    engine::Ref<engine::Rigidbody2D> rigidBody2d;
    engine::Ref<engine::Collider2D> collider2d;
    engine::Ref<engine::Transform> spawnPoint;  // where the character sits
    engine::Ref<DriverAI> driverAI;
    float engineForce = 1000;
    float offRoadPenaltyFactor = 2;
    int roadLayerMask = 0;
    float steeringSpeed = 100;
    float minimalTurningSpeed = 1;
    float fullThrottleVelocity = 30;
    engine::Curve torqueCurve;         // normalised speed -> torque factor
    engine::Curve backwardForceCurve;  // backward throttle -> reverse force
    float carGrip = 10;
    float gripSpeedFactor = 0.02f;
    int maxGripValue = 100;
    std::vector<engine::Ref<DriverWheel>> wheels;
    engine::Ref<engine::AudioSource> engineSound;
    float engineVolume = 0.5f;
    float minimalCrashSpeed = 2;
    float engineMaxPitch = 5.5f;
    float engineSpeedFactor = 0.1f;
    engine::Ref<engine::ParticleSystem> sparkles;
    int minimalSpeedForSparkles = 5;
    std::vector<ShadowData> shadowData;
    // Added to the drawing order of the car's pictures while it is on the bridge deck.
    int topSortingLift = 0;

    // Raised after every respawn.
    engine::Event<> OnRespawn;

    // The set-up by the level: the pose, the avatar in its seat, the joystick.
    engine::Routine Init(std::string characterId, engine::Ref<UI::Joystick> joystick, Drivers* level,
                         engine::Vec3 startPosition, float startRotation);

    // Keeps the start pose and puts the car there.
    void SetStart(engine::Vec3 position, float rotation);

    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;

    // The steps of a frame and of a physics step, open for the car's tests.
    void ApplyInputs();
    // Whether the car stands on the road (the off-road query of the frame).
    void SenseRoad();
    void ApplyEngineForce();
    void ApplySlideVelocity(float step);
    void ApplyTorque(float step);
    // The steering for a stick `direction` given the car's axes: 0 when not moving; toward the
    // stick's side, at full lock when it points more than 90 degrees off the heading.
    static float CalcSteering(engine::Vec2 direction, engine::Vec2 up, engine::Vec2 right, bool forward, bool moving);

    // Race progress.
    int Score() const;
    int CurrentLap() const;
    int FinalRank() const { return _finisherPosition; }
    bool Finished() const { return _finished; }
    bool HasJustFinished(int finalRankPosition);
    void Finish();
    void Respawn();
    // A trigger tagged "Finish" was touched (the checkpoint rule).
    void CrossCheckpoint(const engine::Transform& checkpoint);
    int CurrentWaypoint() const { return _currentWaypoint; }
    int LastWaypointCrossed() const { return _lastWaypointCrossed; }
    // The level and checkpoints of a car that races without the level's set-up (tests).
    void SetRace(Drivers* level, std::vector<engine::Ref<engine::Transform>> checkpoints);

    // Bridges.
    bool IsTop() const { return _isTop; }
    int OnTopCount() const { return _onTopCount; }
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    engine::Rigidbody2D* RigidBody() const { return rigidBody2d.Get(); }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float a) { _acceleration = a; }
    float Steering() const { return _steering; }
    void SetSteering(float s) { _steering = s; }
    engine::Vec2 EngineForce() const { return _engineForce; }
    float SlideSpeed() const { return _slideSpeed; }
    float SteeringSpeed() const { return steeringSpeed; }
    void SetSteeringSpeed(float s) { steeringSpeed = s; }
    Gears CurrentGear() const { return _currentGears; }
    bool IsOffRoad() const { return _isOffRoad; }
    bool Moving() const { return _moving; }
    engine::Vec2 StickDirection() const { return _direction; }
    float Speed() const;
    float NormalizedSpeed() const;
    bool Forward() const;
    engine::Vec2 Up() const;
    engine::Vec2 Right() const;
    engine::Vec2 Position() const;
    // Whether the crash sound played on the last hit, and whether the sparkles did.
    bool LastHitCrashed() const { return _lastHitCrashed; }
    bool LastHitSparkled() const { return _lastHitSparkled; }

    // The layers a car moves between.
    static int DefaultLayer();
    static int AlwaysTopLayer();
    static int RoadIgnoreLayer();

protected:
    std::string AvatarPose() const override { return "Sit"; }
    engine::Transform* AvatarAnchor() const override { return spawnPoint ? spawnPoint.Get() : Body(); }
    // The car's handlers ignore the match state: a gear can be chosen during the countdown.
    bool ListensWhileStopped() const override { return true; }
    void ResetState() override;
    void OnPress() override { _canChangeGear = true; }
    void OnDrive(engine::Vec2 direction) override { _direction = direction; }
    void OnRelease(bool) override { _direction = {}; }

private:
    bool BotActive() const;
    bool OnRoadAt(engine::Vec2 point) const;
    void SetLayers(bool top);
    void PlaceShadows();
    static engine::Routine StartEngine(engine::Ref<Driver> self);

    Drivers* Level() const;
    engine::Ref<Drivers> _game;
    std::vector<engine::Ref<engine::Transform>> _checkpoints;
    engine::Vec2 _direction{};
    bool _moving = false;
    float _acceleration = 0;
    float _steering = 0;
    float _slideSpeed = 0;
    engine::Vec2 _engineForce{};
    Gears _currentGears = Gears::Forward;
    bool _isOffRoad = false;
    float _engineSoundPitch = 1;
    int _currentLap = 0;
    int _currentWaypoint = 0;
    int _lastWaypointCrossed = -1;
    int _finisherPosition = 0;
    engine::Vec3 _startPosition{};
    float _startRotation = 0;
    bool _canChangeGear = true;
    bool _finished = false;
    bool _isTop = false;
    int _onTopCount = 0;
    bool _lifted = false;
    bool _lastHitCrashed = false;
    bool _lastHitSparkled = false;
};

} // namespace Quorrel::Frolix::Games::Drive
