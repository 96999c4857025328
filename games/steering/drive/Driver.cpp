/*
 * Turns stick or bot input into car motion in two beats. The frame update settles throttle,
 * steering and the road test, then lets the wheels and shadows follow; the physics step turns
 * those values into an engine force, a side grip and a turning torque. The wheels hold no driving
 * state of their own: they read steering, slide and engine force back from the car, which calls
 * them after its own work. Trigger contacts feed two separate counters, one for checkpoints in
 * order and one for bridge zones. Finishing stops both beats, and SetRace is what clears that
 * state again.
 */
#include "games/steering/drive/Driver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/audio/SoundOneShot.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "games/steering/drive/DriverAI.h"
#include "games/steering/drive/Drivers.h"

namespace Quorrel::Frolix::Games::Drive {

using engine::Vec2;

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The angle between two vectors, 0 to 180 degrees; 0 when either is (nearly) zero.
float AngleBetween(Vec2 a, Vec2 b) {
    const float lengths = a.Length() * b.Length();
    // Keeps a zero-length vector from causing a division by zero below.
    if (lengths < 1e-15f) return 0;
    // Rounding can push the ratio of two parallel vectors just past 1, where acos returns NaN,
    // hence the clamp.
    return std::acos(std::clamp(Dot(a, b) / lengths, -1.f, 1.f)) * 180.f / std::numbers::pi_v<float>;
}

} // namespace

// ---- wheels ---------------------------------------------------------------------------------

void DriverWheel::OnUpdate(float) {
    const Driver* car = driver.Get();
    if (!car) return;
    const auto at = Body()->position();
    // Each wheel tests its own spot, so one wheel can raise dust on the verge while the car's
    // centre, which decides the throttle penalty, is still on the road.
    _isOffRoad = !engine::Physics2D::OverlapPoint({at.x, at.y}, roadLayerMask);
    if (steering) {
        const float angle = std::abs(car->Steering()) < 1e-6f ? 0.f : car->Steering() * maximumWheelAngle;
        Body()->SetLocalEulerAngles({0, 0, angle});
    }
    if (skidMark) {
        const bool sliding = std::abs(car->SlideSpeed()) > minimalSkidSlideSpeed;
        // At most one of the two trails emits at a time. The sign of the slide only tells its
        // side, so the absolute value is compared.
        if (auto* trail = skidMarkTrail.Get()) trail->emitting = sliding && !car->IsTop();
        if (auto* trail = skidMarkTrailAlwaysTop.Get()) trail->emitting = sliding && car->IsTop();
    }
    if (dust)
        if (auto* ps = dustParticles.Get()) {
            // The first update forces the rate to zero whatever the particle system was set up
            // with, so that _emissionActive and the real rate agree before changes are tracked.
            if (!_emissionModuleInitialized) {
                _emissionModuleInitialized = true;
                _emissionActive = false;
                ps->emission.rateOverDistance = 0;
            }
            // The rate is written only when the wheel leaves or regains the road, not every frame.
            if (!_emissionActive && _isOffRoad) {
                _emissionActive = true;
                ps->emission.rateOverDistance = emissionCount;
            } else if (_emissionActive && !_isOffRoad) {
                _emissionActive = false;
                ps->emission.rateOverDistance = 0;
            }
        }
}

void DriverWheel::EnginePhysics(float step) {
    const Driver* car = driver.Get();
    auto* rb = car ? car->RigidBody() : nullptr;
    if (!rb) return;
    const auto at = Body()->position();
    // Each wheel adds the whole engine force, not a share of it, so adding or removing a wheel
    // changes the car's thrust.
    rb->AddForceAtPosition(car->EngineForce() * step, {at.x, at.y});
}

// Dust is emitted by distance moved, so the rate has to be zero before Respawn shifts the car.
// Clearing _emissionActive with it lets the next update start the dust again if the wheel is still
// off the road.
void DriverWheel::DisableAllForRespawn() {
    if (dust) {
        _emissionActive = false;
        if (auto* ps = dustParticles.Get()) ps->emission.rateOverDistance = 0;
    }
    if (skidMark)
        if (auto* trail = skidMarkTrail.Get()) trail->emitting = false;
}

// ---- set-up ---------------------------------------------------------------------------------

int Driver::DefaultLayer() { return engine::LayerMask::NameToLayer("Default"); }
int Driver::AlwaysTopLayer() { return engine::LayerMask::NameToLayer("Always Top"); }
int Driver::RoadIgnoreLayer() { return engine::LayerMask::NameToLayer("Road Ignore"); }

Drivers* Driver::Level() const { return _game.Get(); }

void Driver::SetRace(Drivers* level, std::vector<engine::Ref<engine::Transform>> checkpoints) {
    _game = level;
    _checkpoints = std::move(checkpoints);
    _currentLap = 0;
    _currentWaypoint = 0;
    _lastWaypointCrossed = -1;
    _finisherPosition = 0;
    _finished = false;
}

// Not a coroutine itself: activation, race state and start pose are all applied during the call,
// and only the base class's routine is returned. A null level gives an empty checkpoint list, with
// which the score stays 0 and the car can't finish.
engine::Routine Driver::Init(std::string characterId, engine::Ref<UI::Joystick> joystick, Drivers* level,
                             engine::Vec3 startPosition, float startRotation) {
    gameObject().SetActive(true);
    SetRace(level, level ? level->checkpoints : std::vector<engine::Ref<engine::Transform>>{});
    SetStart(startPosition, startRotation);
    return ArenaPawn::Init(std::move(characterId), std::move(joystick));
}

void Driver::SetStart(engine::Vec3 position, float rotation) {
    _startPosition = position;
    _startRotation = rotation;
    Body()->SetPosition(position);
    Body()->SetEulerAngles({0, 0, rotation});
    // The pose is written to the physics body as well as the transform, because Up() reads its
    // rotation from the body when there is one. Old velocities are cleared so the car starts at
    // rest.
    if (auto* rb = RigidBody()) {
        rb->SetPosition({position.x, position.y});
        rb->SetRotation(rotation);
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
    }
}

// Clears driving and bridge state but leaves laps, waypoints and _finished alone; those belong to
// SetRace.
void Driver::ResetState() {
    _direction = {};
    _moving = false;
    _acceleration = _steering = _slideSpeed = 0;
    _engineForce = {};
    _currentGears = Gears::Forward;
    _canChangeGear = true;
    _isTop = false;
    _onTopCount = 0;
    SetLayers(false);
    PlaceShadows();
    StartRoutine(StartEngine(engine::Ref<Driver>(this)));
}

// Static, with the car passed as a Ref, because the car may be gone by the time the clip has
// loaded. The idle pitch is taken before the wait, since OnUpdate scales the sound from it
// meanwhile.
engine::Routine Driver::StartEngine(engine::Ref<Driver> self) {
    if (!self || !self->engineSound) co_return;
    self->_engineSoundPitch = self->engineSound->pitch();
    self->engineSound->SetVolume(self->engineVolume);
    auto load = engine::LoadAudioClip("sfx/EngineLoop");
    co_await load;
    // The race may also have ended during the load, in which case the loop must not start.
    if (!self || self->_finished || load->failed() || !load->result) co_return;
    if (auto* source = self->engineSound.Get(); source && source->isActiveAndEnabled()) {
        source->SetClip(*load->result);
        source->SetLoop(true);
        source->Play();
    }
}

// ---- the frame and the physics step ---------------------------------------------------------

bool Driver::BotActive() const {
    const DriverAI* bot = driverAI.Get();
    return bot && bot->isActive;
}

Vec2 Driver::Position() const {
    const auto at = Body()->position();
    return {at.x, at.y};
}

Vec2 Driver::Up() const {
    // Rotation 0 points up the screen and angles grow counter-clockwise: 0 degrees gives (0, 1),
    // 90 degrees gives (-1, 0).
    const float degrees = RigidBody() ? RigidBody()->rotation() : Body()->rotationZ();
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    return {-std::sin(r), std::cos(r)};
}

Vec2 Driver::Right() const {
    const Vec2 up = Up();
    // A quarter turn clockwise from Up(): (0, 1) becomes (1, 0).
    return {up.y, -up.x};
}

float Driver::Speed() const { return RigidBody() ? RigidBody()->velocity().Length() : 0.f; }

float Driver::NormalizedSpeed() const {
    if (fullThrottleVelocity == 0) return 0;
    return std::min(Speed() / fullThrottleVelocity, 1.f);
}

// False at a standstill too, which lets ApplyEngineForce engage reverse at once.
bool Driver::Forward() const { return RigidBody() && Dot(RigidBody()->velocity(), Up()) > 0; }

bool Driver::OnRoadAt(Vec2 point) const { return engine::Physics2D::OverlapPoint(point, roadLayerMask) != nullptr; }

void Driver::SenseRoad() { _isOffRoad = !OnRoadAt(Position()); }

void Driver::OnUpdate(float dt) {
    if (!Playing() || _finished) return;
    // Inputs come first so the wheels below turn by this frame's steering. The slide speed they
    // read is from the latest physics step.
    ApplyInputs();
    if (auto* source = engineSound.Get())
        source->SetPitch(std::min(engineMaxPitch, std::max(_engineSoundPitch, _engineSoundPitch * Speed() * engineSpeedFactor)));
    SenseRoad();
    for (auto& wheel : wheels)
        if (auto* w = wheel.Get()) w->OnUpdate(dt);
    PlaceShadows();
}

void Driver::OnFixedUpdate(float dt) {
    if (!Playing() || _finished) return;
    // Has to run first: it sets the gear that ApplyTorque checks and the force that the wheels
    // apply at the end of the step.
    ApplyEngineForce();
    ApplySlideVelocity(dt);
    ApplyTorque(dt);
    for (auto& wheel : wheels)
        if (auto* w = wheel.Get()) w->EnginePhysics(dt);
}

// Positive steering turns counter-clockwise. With up (0, 1) and right (1, 0), a stick at (0.6,
// 0.8) going forward gives -0.6, a proportional right turn; (0.6, -0.8) lies behind the heading
// and gives full lock, -1. In reverse the heading is the tail, so that same stick gives -0.6, and
// ApplyTorque flips it to swing the tail right.
float Driver::CalcSteering(Vec2 direction, Vec2 up, Vec2 right, bool forward, bool moving) {
    if (!moving) return 0;
    const Vec2 heading = forward ? up : up * -1.f;
    const float e = Dot(right, direction);
    if (AngleBetween(heading, direction) < 90) return -e;
    return e <= 0 ? 1.f : -1.f;
}

void Driver::ApplyInputs() {
    // An active bot sets throttle and steering through the setters, which this method would
    // otherwise overwrite.
    if (BotActive()) return;
    _moving = _direction.Length() > MoveThreshold;
    // Carries over the sign of the last throttle, so the direction chosen at the start of a touch
    // holds while the stick swings around. Facing up, a first stick of (0.3, -0.4) gives -0.5, and
    // moving it to (0.3, 0.4) still gives -0.5.
    float s = _acceleration;
    if (_canChangeGear && _moving) {
        _canChangeGear = false;
        s = Dot(Up(), _direction);
    }
    // The throttle has no threshold: a stick shorter than MoveThreshold still pushes a little,
    // though it neither steers nor picks a direction.
    _acceleration = s < 0 ? -_direction.Length() : _direction.Length();
    _steering = CalcSteering(_direction, Up(), Right(), s >= 0, _moving);
}

void Driver::ApplyEngineForce() {
    float a = _acceleration;
    if (_isOffRoad && offRoadPenaltyFactor != 0) a /= offRoadPenaltyFactor;
    // A negative throttle while rolling forward faster than minimalTurningSpeed keeps the forward
    // gear, and the backward force acts as a brake. Reverse engages once the car is slow enough or
    // no longer moving forward, and only then does the curve shape the force. At zero throttle the
    // gear stays as it was.
    if (_acceleration > 0) _currentGears = Gears::Forward;
    else if (_acceleration < 0 &&
             (Speed() <= minimalTurningSpeed || _currentGears == Gears::Reverse || !Forward())) {
        _currentGears = Gears::Reverse;
        a = -backwardForceCurve.Evaluate(-a);
    }
    _engineForce = Up() * (a * engineForce);
}

void Driver::ApplySlideVelocity(float step) {
    auto* rb = RigidBody();
    if (!rb) return;
    const Vec2 right = Right();
    _slideSpeed = Dot(right, rb->velocity());
    // Blends from maxGripValue at rest to carGrip at high speed. With 600, 200 and a factor of
    // 0.02, speed 15 gives 600 - 400 x 0.3 = 480, and the full drop is reached at speed 50.
    const float grip = float(maxGripValue) +
                       (carGrip - float(maxGripValue)) * std::clamp(Speed() * gripSpeedFactor, 0.f, 1.f);
    // Pushes against the slide; the mass factor makes cars of different mass lose sideways speed
    // at the same rate.
    rb->AddForce(right * (-_slideSpeed * grip * rb->mass() * step));
}

void Driver::ApplyTorque(float step) {
    auto* rb = RigidBody();
    if (!rb) return;
    float torque = _steering * rb->mass() * torqueCurve.Evaluate(NormalizedSpeed()) * steeringSpeed * step;
    if (_currentGears == Gears::Reverse) torque = -torque;
    rb->AddTorque(torque);
}

// The offset is added in world space and not turned with the car, so a shadow keeps falling to the
// same side in corners.
void Driver::PlaceShadows() {
    for (auto& shadow : shadowData)
        if (auto* s = shadow.body.Get())
            if (auto* p = shadow.parent.Get()) s->SetPosition(p->position() + shadow.offset);
}

// ---- race progress --------------------------------------------------------------------------

int Driver::Score() const {
    const int n = int(_checkpoints.size());
    return n == 0 ? 0 : _currentLap * n + _currentWaypoint;
}

int Driver::CurrentLap() const {
    const int n = int(_checkpoints.size());
    const int score = Score();
    // Zero-based, and it advances at checkpoint 0, not at the last one as _currentLap does: with 4
    // checkpoints, scores 1 to 4 are lap 0 and score 5 is lap 1.
    return n == 0 || score == 0 ? 0 : (score - 1) / n;
}

// Returns true once per race. The rank passed in must be above 0, as 0 marks a car that hasn't
// finished.
bool Driver::HasJustFinished(int finalRankPosition) {
    if (_finisherPosition > 0) return false;
    const Drivers* level = Level();
    const int n = int(_checkpoints.size());
    if (n == 0) return false;
    // A loop is done at checkpoint 0 after its last lap; an open track at its last checkpoint.
    const bool closed = !level || level->closedLoopTrack;
    // With 4 checkpoints and 3 laps, the last checkpoint of lap three brings the score to 12, and
    // crossing checkpoint 0 again makes it 13, which finishes. Without a level the track counts as
    // a loop of one lap.
    const bool done = closed ? Score() > (level ? level->laps : 1) * n : Score() >= n;
    if (!done) return false;
    _finisherPosition = finalRankPosition;
    return true;
}

void Driver::Finish() {
    if (_finished) return;
    // Set before the tween starts, because OnUpdate would otherwise write its own pitch each frame
    // and fight it.
    _finished = true;
    if (auto* bot = driverAI.Get(); bot && bot->isActive) bot->UnSubscribe();
    if (auto* source = engineSound.Get()) {
        engine::Ref<engine::AudioSource> s(source);
        engine::Tween::To([s] { return s ? s->pitch() : 0.f; },
                          [s](float p) {
                              if (s) s->SetPitch(p);
                          },
                          _engineSoundPitch, PitchReturnTime)
            .SetLink(source)
            .Play();
    }
}

void Driver::CrossCheckpoint(const engine::Transform& checkpoint) {
    const int n = int(_checkpoints.size());
    // Only the next checkpoint in order counts, so touching one again or skipping ahead changes
    // nothing.
    if (_currentWaypoint < n && _checkpoints[std::size_t(_currentWaypoint)].Get() == &checkpoint &&
        _lastWaypointCrossed + 1 == _currentWaypoint) {
        _lastWaypointCrossed = _currentWaypoint;
        _currentWaypoint += 1;
    }
    // The wrap keeps Score() continuous: with 4 checkpoints, lap 0 waypoint 3 scores 3, and
    // crossing it gives lap 1 waypoint 0, which scores 4.
    if (n > 0 && _currentWaypoint >= n) {
        _currentWaypoint = 0;
        _lastWaypointCrossed = -1;
        _currentLap += 1;
    }
    if (Drivers* level = Level()) level->SetWantUpdatePlayerInfos(true);
}

void Driver::Respawn() {
    engine::Vec3 at = _startPosition;
    float angle = _startRotation;
    const int n = int(_checkpoints.size());
    if (Score() != 0 && n > 0) {
        // Waypoint 0 with a score above 0 means a lap was just completed, so the last checkpoint
        // passed is the final one in the list. An empty reference there leaves the start pose in
        // use.
        const int last = _currentWaypoint == 0 ? n - 1 : _currentWaypoint - 1;
        if (auto* checkpoint = _checkpoints[std::size_t(last)].Get()) {
            at = checkpoint->position();
            angle = checkpoint->rotationZ();
        }
    }
    // Brings the angle into 0 to 360: 450 becomes 90, and -90 becomes 270.
    angle = std::fmod(angle, 360.f);
    if (angle < 0) angle += 360;
    for (auto& wheel : wheels)
        if (auto* w = wheel.Get()) w->DisableAllForRespawn();
    Body()->SetPosition(at);
    Body()->SetEulerAngles({0, 0, angle});
    if (auto* rb = RigidBody()) {
        rb->SetPosition({at.x, at.y});
        rb->SetRotation(angle);
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
    }
    // The poses lie off the bridge: a car taken from the deck is back on the ground, whatever
    // trigger exits the move reports.
    _onTopCount = 0;
    _isTop = false;
    SetLayers(false);
    if (auto* avatar = GetAvatar()) avatar->Teleport();
    // Raised last, so listeners find the car at its new pose, on the ground layer and at rest.
    OnRespawn.Invoke();
}

// ---- bridges and hits -----------------------------------------------------------------------

void Driver::SetLayers(bool top) {
    const int layer = top ? AlwaysTopLayer() : DefaultLayer();
    // Trails keep their own layer and drawing order; everything else of the car moves, and
    // draws above the deck while on it.
    const int lift = top == _lifted ? 0 : (top ? topSortingLift : -topSortingLift);
    _lifted = top;
    std::vector<engine::Transform*> open{&transform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        auto& go = t->gameObject();
        if (!go.GetComponent<engine::TrailRenderer>()) {
            if (layer >= 0) go.SetLayer(layer);
            if (lift != 0)
                for (auto* r : go.GetComponents<engine::Renderer>()) r->sortingOrder += lift;
        }
        // Children are visited even below a trail object, which is itself skipped.
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
}

void Driver::OnTriggerEnter2D(engine::Collider2D& other) {
    auto& go = other.gameObject();
    if (go.CompareTag("Finish")) CrossCheckpoint(other.transform());
    else if (go.CompareTag("TapTop")) {
        ++_onTopCount;
        // One zone alone doesn't lift the car; it takes two overlapping ones. Going over the
        // bridge counts 1 on the ramp, 2 where the deck begins, then 1 on the deck alone, and the
        // car stays on top until the count is back to 0.
        if (_onTopCount == 2 && !_isTop) {
            _isTop = true;
            SetLayers(true);
        }
        _onTopCount = std::min(_onTopCount, 2);
    } else if (go.CompareTag("TapJump") && _isTop) {
        // Only the car's root object changes layer here; its children stay on the deck layer.
        if (RoadIgnoreLayer() >= 0) gameObject().SetLayer(RoadIgnoreLayer());
    }
}

void Driver::OnTriggerExit2D(engine::Collider2D& other) {
    auto& go = other.gameObject();
    if (go.CompareTag("TapTop")) {
        // Respawn zeroes the count while the car may still be inside a zone, so a late exit must
        // not take it below 0 and spoil the next climb.
        if (_onTopCount == 0) return;
        --_onTopCount;
        if (_onTopCount == 0 && _isTop) {
            _isTop = false;
            SetLayers(false);
        }
    } else if (go.CompareTag("TapJump") && _isTop) {
        if (AlwaysTopLayer() >= 0) gameObject().SetLayer(AlwaysTopLayer());
    }
}

void Driver::OnCollisionEnter2D(const engine::Collision2D& collision) {
    _lastHitCrashed = _lastHitSparkled = false;
    const engine::Collider2D* other = collision.collider;
    if (!other || other->gameObject().CompareTag("Road")) return;
    // Obstacles make no crash sound but can still spark. The crash goes by the relative speed of
    // the two bodies, the sparks by the car's own speed.
    if (!other->gameObject().CompareTag("Obstacle") && collision.relativeVelocity.Length() >= minimalCrashSpeed) {
        _lastHitCrashed = true;
        General::Common::SoundOneShot::Play(General::Common::SoundType::Crash, CrashVolume, 0);
    }
    if (Speed() > float(minimalSpeedForSparkles) && collision.contactCount() > 0) {
        _lastHitSparkled = true;
        if (auto* ps = sparkles.Get()) {
            const Vec2 contact = collision.GetContact(0).point;
            const Vec2 at = collider2d ? collider2d->ClosestPoint(contact) : contact;
            ps->transform().SetPosition({at.x, at.y, 0});
            ps->Play();
        }
    }
}

} // namespace Quorrel::Frolix::Games::Drive
