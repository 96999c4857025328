/*
 * Drives the floor's repeating drop. The set-up routine obtains the patterns, fills the platform
 * array and spawns a box for each platform; from then on PlayAnimation advances one clock, runs
 * the current state's job over the shared arrays, copies the result to the renderer and changes
 * state when the clock reaches its total. Platforms, animation entries, boxes, nav modifiers and
 * map points share one index, row by row, so their order has to stay the same.
 */
#include "games/survival/falling/Falling.h"

#include <algorithm>
#include <cfloat>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/camera/CameraFollow.h"
#include "engine/base/Random.h"
#include "engine/base/Rounding.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Falling {

using General::Common::SoundOneShot;
using General::Common::SoundType;

namespace {

// A fresh seed for each job that draws.
std::uint32_t JobSeed() { return std::uint32_t(engine::Random::Range(0, 100000000)); }
engine::Vec3 Rgb(engine::Color c) { return {c.r, c.g, c.b}; }
// Stops at the target from either side, so a large step never overshoots it.
float MoveTowards(float value, float target, float step) {
    if (value > target) return std::max(target, value - step);
    return std::min(target, value + step);
}

} // namespace

void Falling::Start() {
    _animationState = AnimationState::None;
    _nextWaitDuration = nextWaitDuration.y;
    _shakeDuration = shakeDuration.y;
    _animationTime = 0;
    // With FLT_MAX the calm cannot run out before OnFirstPlay puts in the first real wait.
    _animationDuration = _animationDurationTotal = FLT_MAX;
    SurvivalLevel::Start();
}

// With a platformSize of 1.65 the first centre is at -6.6, so 2.0 lies 5.2 cells along, rounds to
// cell 5 and gives 1.65. Cells are held to -1..9, where -1 and 9 are the ring outside the floor. A
// size of zero or less returns early, before the division.
engine::Vec2 Falling::SnapToGrid(engine::Vec2 position) const {
    const float o = -float(PlatformsTotalPerRow / 2) * platformSize;
    if (platformSize <= 0) return {o, o};
    const auto cell = [&](float v) {
        const int n = engine::Rounding::RoundToInt(double((v - o) / platformSize));
        return std::clamp(n, -1, PlatformsTotalPerRow);
    };
    return {o + float(cell(position.x)) * platformSize, o + float(cell(position.y)) * platformSize};
}

void Falling::SetUpBot(RunnerAI& bot, const Game::Player& seat) {
    bot.Init(*this);
    bot.isActive = seat.ai;
}

engine::Routine Falling::SetUpPawn(Runner& pawn, const Game::Player& seat, const Survival::PlayerData& data) {
    pawn.game = this;
    return SurvivalLevel::SetUpPawn(pawn, seat, data);
}

engine::Routine Falling::AfterSeatsAsync() {
    engine::Ref<Falling> self(this);
    const std::string key = mapsDataAssetReference;
    _mapsData = MapsData::Loaded(key);
    if (!_mapsData) {
        auto load = engine::AssetLoader::LoadJsonAsync(key);
        co_await load;
        // The level may be gone by the time the load ends, so this is checked before any member is
        // touched.
        if (!self) co_return;
        // A missing or broken asset logs its error and plays the built-in pattern.
        const nlohmann::json doc = load->result ? *load->result : nlohmann::json{};
        _mapsData = std::make_shared<MapsData>(MapsData::FromJson(doc, key));
        MapsData::Keep(key, _mapsData);
    }
    // The boxes and their modifiers have to exist before the surface is built from them.
    InitializeMap();
    GenerateFloor();
    engine::Ref<engine::NavSurface> floor = surface;
    if (!floor) co_return;
    auto build = floor->BuildAsync();
    auto built = engine::Until([build] { return build.IsCompleted(); });
    co_await built;
}

void Falling::InitializeMap() {
    FloorRenderer* system = platformsParticleSystem.Get();
    if (system) system->Emit(PlatformsTotal);
    if (_particles.size() < std::size_t(PlatformsTotal)) _particles.assign(PlatformsTotal, Platform{});
    if (_animations.size() < std::size_t(PlatformsTotal)) _animations.assign(PlatformsTotal, NativeAnimationInfo{});
    // The renderer's particles are taken over before the job runs, because the job sets only
    // position, rotation and size; the colour stays as it was copied.
    if (system) std::copy(system->particles.begin(), system->particles.end(), _particles.begin());
    InitializePlatformsJob job{PlatformsTotalPerRow, platformSize, rotationRandom, topPosition, topSize, JobSeed(), _particles};
    RunJob(job, PlatformsTotal, JobBatch);
    WriteBack();
}

// Places the boxes on the same grid as the platforms: index 40 is column 4, row 4, the centre at
// (0, 0). Without a prefab the lists stay empty and the loops over them do nothing.
void Falling::GenerateFloor() {
    _floorColliders.clear();
    _navMeshModifiers.clear();
    const float o = -float(PlatformsTotalPerRow / 2) * platformSize;
    for (int i = 0; i < PlatformsTotal && floorBoxCollider2DPrefab; ++i) {
        engine::GameObject* go = floorBoxCollider2DPrefab(poolParent.Get());
        if (!go) break;
        go->SetActive(true);
        go->transform().SetPosition({o + float(i % PlatformsTotalPerRow) * platformSize,
                                     o + float(i / PlatformsTotalPerRow) * platformSize, 0});
        auto* box = go->GetComponent<engine::BoxCollider2D>();
        if (box) {
            box->SetSize({platformSize, platformSize});
            box->SetEnabled(true);
        }
        auto* modifier = go->GetComponent<engine::NavModifier>();
        if (modifier) modifier->SetArea(engine::NavAreas::Walkable);
        // A missing component is stored as null rather than left out, so later entries keep their
        // platform's index.
        _floorColliders.emplace_back(box);
        _navMeshModifiers.emplace_back(modifier);
    }
}

void Falling::WriteBack() {
    if (FloorRenderer* system = platformsParticleSystem.Get())
        std::copy(_particles.begin(), _particles.begin() + std::min(_particles.size(), system->particles.size()),
                  system->particles.begin());
}

void Falling::OnFirstPlay() {
    _animationTime = 0;
    _animationDuration = _animationDurationTotal = _nextWaitDuration;
}

void Falling::UpdateAlways(float dt) {
    PlayAnimation(dt);
    if (Running()) Ramp(dt);
}

// At 0.01 per second the calm takes 125 s of play to shrink from 1.5 to 0.25, and the shake 175 s
// from 2 to 0.25. A state already entered keeps its length; the new values count from the next
// Enter.
void Falling::Ramp(float dt) {
    const float step = gameSpeedAcceleration * dt;
    _nextWaitDuration = MoveTowards(_nextWaitDuration, nextWaitDuration.x, step);
    _shakeDuration = MoveTowards(_shakeDuration, shakeDuration.x, step);
}

// Each call draws a new seed, so the jitter changes from frame to frame. The clock has to be
// advanced first, since its value is copied here.
ShakeInputs Falling::Shake(float dt) const {
    return {_animationTime, _animationDuration, dt, shakeFactor, shakeSmoothness, JobSeed()};
}

// Only the calm waits for Running(): a pause holds it, but a drop already under way plays through
// to the end.
void Falling::PlayAnimation(float dt) {
    if (!_isReady) return;
    switch (_animationState) {
    case AnimationState::None:
        if (!Running()) return;
        _animationTime += dt;
        if (_animationTime >= _animationDurationTotal) StartShaking();
        break;
    case AnimationState::Shaking: {
        _animationTime += dt;
        RunJob(PlayShakingAnimationJob{Shake(dt), _animations, _particles}, PlatformsTotal, JobBatch);
        WriteBack();
        if (_animationTime >= _animationDurationTotal) StartFalling();
        break;
    }
    case AnimationState::Falling: {
        _animationTime += dt;
        RunJob(PlayFallingAnimationJob{Shake(dt), _animations, _particles}, PlatformsTotal, JobBatch);
        WriteBack();
        // The job clears enabled as soon as a platform's delay is over, so its box goes off when
        // the platform starts to drop, not when it has finished.
        for (int i = 0; i < int(_floorColliders.size()); ++i)
            if (!_animations[std::size_t(i)].enabled) SetCollider(i, false);
        if (_animationTime >= _animationDurationTotal) StartWaiting();
        break;
    }
    case AnimationState::Waiting:
        _animationTime += dt;
        if (_animationTime >= _animationDurationTotal) StartReturning();
        break;
    case AnimationState::Returning: {
        _animationTime += dt;
        PlayReturningAnimationJob job{_animationTime, _animationDuration, _animations, _particles};
        RunJob(job, PlatformsTotal, JobBatch);
        WriteBack();
        // The job sets enabled again half way through a platform's return, so a box can be back
        // before the state ends.
        for (int i = 0; i < int(_floorColliders.size()); ++i)
            if (_animations[std::size_t(i)].enabled) SetCollider(i, true);
        if (_animationTime >= _animationDurationTotal) Stop();
        break;
    }
    }
}

// The early return leaves the sound to real changes. Only indices 0, 10, 20 up to 80 play it, so a
// whole floor switching at once makes nine sounds, not 81.
void Falling::SetCollider(int i, bool on) {
    auto* box = _floorColliders[std::size_t(i)].Get();
    if (!box || box->enabled() == on) return;
    box->SetEnabled(on);
    if (i % 10 == 0) SoundOneShot::Play(SoundType::Turn, engine::Random::Range(0.05f, 0.35f), 0);
}

void Falling::AllCollidersOn() {
    for (auto& box : _floorColliders)
        if (auto* b = box.Get()) b->SetEnabled(true);
}

// The duration is the length of one platform's move, the total that of the whole state. Falling
// takes 0.5 and 1.0 by default, so a platform with the longest delay, 0.5 s, still finishes its
// move.
void Falling::Enter(AnimationState state, float duration, float total) {
    _animationState = state;
    _animationTime = 0;
    _animationDuration = duration;
    _animationDurationTotal = total;
}

// Map points are used directly as nav areas when active; a modifier beyond the map's end, or any
// modifier when inactive, becomes Walkable. The events come from the completed update, so without
// a surface neither is raised.
void Falling::PrepareNavMeshMap(bool active) {
    for (int i = 0; i < int(_navMeshModifiers.size()); ++i)
        if (auto* modifier = _navMeshModifiers[std::size_t(i)].Get())
            modifier->SetArea(active && std::size_t(i) < _map.points.size() ? _map.points[std::size_t(i)]
                                                                            : engine::NavAreas::Walkable);
    auto* s = surface.Get();
    if (!s) return;
    engine::Ref<Falling> self(this);
    // The surface completes its updates in the order they were asked for, so a late OnStop
    // never follows the next OnShake.
    s->UpdateAsync().OnCompleted([self, active] {
        if (!self) return;
        if (active) self->OnShake.Invoke();
        else self->OnStop.Invoke();
    });
}

void Falling::StartShaking() {
    if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(cameraShakeFactor, cameraShakeDuration);
    SoundOneShot::Play(SoundType::Boom, engine::Random::Range(0.85f, 1.f), 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    _map.points = _mapsData ? _mapsData->GetNext() : MapsData::BuiltIn().points;
    // The job reads one entry for each platform, so the copy is brought to PlatformsTotal;
    // platforms a short map doesn't cover get 0 and stay put.
    std::vector<int> selection(_map.points);
    selection.resize(PlatformsTotal, 0);
    PrepareNavMeshMap(true);
    // This has to run before the shaking state begins, because it fills the entries the shaking
    // and falling jobs read. It also sets enabled to 1 for the whole floor, which AllCollidersOn
    // matches on the boxes.
    GenerateFallingAnimationJob job{animationDelay, downPosition, downSize, rotationRandom, JobSeed(),
                                    Rgb(topColor),  Rgb(downColor), _particles, selection,     _animations};
    RunJob(job, PlatformsTotal, JobBatch);
    AllCollidersOn();
    Enter(AnimationState::Shaking, _shakeDuration, _shakeDuration);
}

void Falling::StartFalling() { Enter(AnimationState::Falling, fallDuration, fallDuration + animationDelay); }

void Falling::StartWaiting() { Enter(AnimationState::Waiting, returnWaitDuration, returnWaitDuration); }

void Falling::StartReturning() {
    GenerateReturningAnimationJob job{animationDelay, rotationRandom, JobSeed(), _animations};
    RunJob(job, PlatformsTotal, JobBatch);
    Enter(AnimationState::Returning, returnDuration, returnDuration + animationDelay);
}

// Turns the boxes on without SetCollider's sound, and takes the wait as Ramp has left it by now.
void Falling::Stop() {
    PrepareNavMeshMap(false);
    AllCollidersOn();
    Enter(AnimationState::None, _nextWaitDuration, _nextWaitDuration);
}

} // namespace Quorrel::Frolix::Games::Falling
