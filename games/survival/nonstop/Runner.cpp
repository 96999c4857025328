/*
 * Moves one seat's character along the path at a steady speed, with taps as the only control. In
 * each update it moves, eases its turn and height, counts down a jump and then casts a ray along
 * its heading; an arrow met there arms _nextAction, which Click carries out and clears. The ground
 * test comes last, on the new position, and sends a runner with no tile under it to Die.
 * ResetState has to come first, as it fetches the layer masks for both tests.
 */
#include "games/survival/nonstop/Runner.h"

#include <algorithm>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "games/survival/nonstop/NonStop.h"
#include "games/survival/nonstop/NonStopGenerator.h"

namespace Quorrel::Frolix::Games::NonStop {

using General::Common::SoundOneShot;
using General::Common::SoundType;
using General::Common::VibrationManager;
using General::Common::VibrationType;

namespace {
NonStop* TheLevel() { return dynamic_cast<NonStop*>(Level::Existing()); }
float SizeTile() {
    auto* generator = NonStopGenerator::Instance();
    return generator ? generator->SizeTile() : 0;
}
} // namespace

engine::Routine Runner::Init(Players colour, std::string characterId, engine::Ref<UI::Joystick> joystick) {
    player = colour;
    _score = 0;
    return ArenaPawn::Init(std::move(characterId), std::move(joystick));
}

// Starts the runner heading right, for which Click uses the same rotation of -90. The timers,
// armed action and death flag are cleared together, or a new run could begin with an old tap or in
// mid-jump.
void Runner::ResetState() {
    _score = 0;
    _direction = _previous = {1, 0, 0};
    _directionRotation = _previousRotation = -90;
    _turnTime = 0;
    _jumpTime = _jumpTimeCheck = 0;
    _isJumping = false;
    _nextAction = NextAction::None;
    _normalizeTime = _normalizePosY = _startPosY = 0;
    _dead = false;
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) {
            animator->SetBool("Run", false);
            animator->SetFloat("RunSpeed", 1);
            animator->SetFloat("JumpSpeed", 1);
        }
    _layerMaskArrow = engine::LayerMask::GetMask({"Arrow"});
    _layerMaskWalkable = engine::LayerMask::GetMask({"Walkable"});
    Body()->SetRotationZ(_directionRotation);
    if (auto* s = shadow.Get()) s->SetPosition(Body()->position() + offset);
}

void Runner::SetBool(const char* name, bool value) {
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) animator->SetBool(name, value);
}

void Runner::Run() { SetBool("Run", true); }

void Runner::OnUpdate(float dt) {
    engine::Transform* b = Body();
    // Move; the height eases onto a finish tile's line during the second after crossing it.
    engine::Vec3 at = b->position() + _direction * (speedRun * dt);
    // While this block runs, it overrides the vertical part of the move. Crossing at y 4.1 with
    // the finish at 4 gives 4.05 after half a second. ResetState zeroes the timer and both
    // heights, so the first second of running holds y at 0 too.
    if (_normalizeTime <= 1) {
        _normalizeTime += dt;
        at.y = _startPosY + std::clamp(_normalizeTime, 0.f, 1.f) * (_normalizePosY - _startPosY);
        at.z = 0;
    }
    b->SetPosition(at);
    // _turnTime is a share of the turn, not seconds: at speedTurn 8 and 60 updates a second it
    // grows by about 0.13, and the eighth update passes 1. The min then puts the rotation exactly
    // on its target.
    if (_turnTime <= 1) {
        _turnTime += speedTurn * dt;
        const float t = std::min(_turnTime, 1.f);
        b->SetRotationZ(_previousRotation + (_directionRotation - _previousRotation) * t);
    }
    if (_isJumping) {
        _jumpTime -= dt;
        // An early landing in OnPath sets _jumpTime to 0, so the next update passes both tests and
        // clears the animation flag along with the jump.
        if (_jumpTime <= 0.15f) SetBool("Jump", false);
        if (_jumpTime <= 0) _isJumping = false;
    }
    if (!_isJumping) LookForArrow();
    if (!OnPath()) Die();
    if (auto* s = shadow.Get()) s->SetPosition(b->position() + offset);
}

// Looks along the heading only, so a turn changes which arrows can be seen. With no hit, an action
// armed earlier stays until another arrow replaces it or Click uses it.
void Runner::LookForArrow() {
    const engine::Vec3 at = Body()->position();
    engine::QueryOptions options;
    // An arrow whose trigger holds the runner counts as seen too.
    options.startInColliders = true;
    options.triggers = engine::QueryOptions::Triggers::Report;
    const auto hit = engine::Physics2D::Raycast({at.x, at.y}, {_direction.x, _direction.y}, LookAhead,
                                                _layerMaskArrow, options);
    if (!hit) return;
    auto& arrow = hit.collider->gameObject();
    const std::string& tag = arrow.tag();
    if (tag == "TapRight") _nextAction = NextAction::Right;
    else if (tag == "TapTop") _nextAction = NextAction::Top;
    else if (tag == "TapBottom") _nextAction = NextAction::Bottom;
    else if (tag == "TapJump") _nextAction = NextAction::Jump;
    if (auto* generator = NonStopGenerator::Instance()) generator->SetArrowGreen(arrow);
}

// Tests the single point at the body's position, not the collider's width. It is more than a
// query: during a jump it may cut the jump short, and it returns true whatever lies below, so a
// gap cannot kill an airborne runner.
bool Runner::OnPath() {
    const engine::Vec3 at = Body()->position();
    engine::QueryOptions options;
    options.triggers = engine::QueryOptions::Triggers::Report;
    const bool over = engine::Physics2D::OverlapPoint({at.x, at.y}, _layerMaskWalkable, options) != nullptr;
    if (!_isJumping) return over;
    // Airborne in the first half of the jump; in the second half a tile underfoot lands at once.
    if (_jumpTimeCheck >= _jumpTime && over) _jumpTime = 0;
    return true;
}

void Runner::Click(bool ai) {
    if (!Playing() || _dead) return;
    SoundType sound = SoundType::Turn;
    switch (_nextAction) {
    case NextAction::Right:
    case NextAction::Top:
    case NextAction::Bottom: {
        _previous = _direction;
        _previousRotation = _directionRotation;
        if (_nextAction == NextAction::Right) _direction = {1, 0, 0}, _directionRotation = -90;
        else if (_nextAction == NextAction::Top) _direction = {0, 1, 0}, _directionRotation = 0;
        else _direction = {0, -1, 0}, _directionRotation = -180;
        _turnTime = 0;
        sound = SoundType::Turn;
        break;
    }
    case NextAction::Jump:
        _isJumping = true;
        // The jump covers just under two tiles: with tile size 1 and speed 4 it lasts 1.98 / 4 =
        // 0.495 s. From the halfway mark, 0.2475 s, OnPath may end it early.
        _jumpTime = (2 * SizeTile() - 0.02f) / speedRun;
        _jumpTimeCheck = _jumpTime / 2;
        SetBool("Jump", true);
        sound = SoundType::Jump;
        break;
    case NextAction::None: return;  // a tap with no arrow in sight is lost
    }
    SoundOneShot::Play(sound, 1, 0);
    if (ai) VibrationManager::Play(VibrationType::Tap);
    _nextAction = NextAction::None;
}

// A finish restarts the height easing in OnUpdate from the runner's present height. A trigger
// tagged neither Finish nor Player adds a point, and a dead runner gains none.
void Runner::OnTriggerEnter2D(engine::Collider2D& other) {
    if (_dead) return;
    auto& go = other.gameObject();
    if (go.CompareTag("Finish")) {
        const engine::Vec3 at = other.transform().position();
        if (auto* level = TheLevel()) level->Finish(at);
        _normalizePosY = at.y;
        _startPosY = Body()->position().y;
        _normalizeTime = 0;
    } else if (!go.CompareTag("Player"))
        ++_score;
}

// The flag is set before the level is told, so a repeated or nested call cannot report the seat
// out twice.
void Runner::Die() {
    if (_dead) return;
    _dead = true;
    if (auto* level = TheLevel()) level->ActorOut(player);
    SoundOneShot::Play(SoundType::VoiceNo, engine::Random::Range(0.55f, 0.95f), 0);
    VibrationManager::Play(VibrationType::Explosion);
    SetBool("Stay", true);
    // Sinks: half a tile on (unless airborne), shrinking, drawn under the water after 0.1 s.
    engine::Transform* b = Body();
    const float tile = SizeTile();
    // Half a tile in the time of a whole one is half the running speed: 0.5 units in 0.25 s at
    // speed 4. The fixed time avoids dividing by a zero speed.
    const float duration = speedRun > 0 ? tile / speedRun : 0.25f;
    auto sequence = engine::Tween::NewSequence();
    if (!_isJumping) sequence.Insert(0, engine::Tween::Move(b, b->position() + _direction * (tile / 2), duration));
    sequence.Insert(0, engine::Tween::Scale(b, b->localScale() * 0.3f, duration));
    engine::Ref<Runner> self(this);
    sequence.InsertCallback(0.1f, [self] {
        if (!self) return;
        const int water = engine::LayerMask::NameToLayer("Water");
        self->gameObject().SetLayerRecursively(water);
        if (auto* avatar = self->GetAvatar())
            if (auto* body = avatar->Body())
                for (auto* r : body->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
                    r->color = engine::Color{0.99f, 0.99f, 0.99f, 1};
        SoundOneShot::Play(SoundType::Splash, engine::Random::Range(0.55f, 0.95f), 0);
    });
    sequence.SetLink(&gameObject()).Play();
}

} // namespace Quorrel::Frolix::Games::NonStop
