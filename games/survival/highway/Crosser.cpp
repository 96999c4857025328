/*
 * Moves a character over a grid in hops, with input choosing the direction and the release
 * starting the hop. _targetPosition is where the character logically stands, while the body eases
 * towards it from _previousPosition; tests and new hops start from the target, not from the body.
 * OnUpdate carries a standing rider along with its lili, or advances the hop and lands it, then
 * turns the body and places the shadow. Landing decides between drowning, riding and standing.
 * _dead is set once by Dead or Dip and stops input, movement and turning until ResetState.
 */
#include "games/survival/highway/Crosser.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/avatar/Animator.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "games/survival/highway/HighWay.h"

namespace Quorrel::Frolix::Games::HighWay {

using General::Common::SoundOneShot;
using General::Common::SoundType;
using General::Common::VibrationManager;
using General::Common::VibrationType;

namespace {

// Null when there is no level or it is of another type, so callers test it.
HighWay* TheLevel() { return dynamic_cast<HighWay*>(Level::Existing()); }

engine::QueryOptions Triggers() {
    engine::QueryOptions options;
    options.triggers = engine::QueryOptions::Triggers::Report;
    return options;
}

float VoiceVolume() { return engine::Random::Range(0.55f, 0.95f); }

} // namespace

engine::Vec2 Crosser::DirectionOf(CrossAction action) {
    switch (action) {
    case CrossAction::Left: return {-1, 0};
    case CrossAction::Right: return {1, 0};
    case CrossAction::Up: return {0, 1};
    case CrossAction::Down: return {0, -1};
    case CrossAction::None: break;
    }
    return {};
}

// Degrees about z, counterclockwise, with up as 0; no action also faces up.
float Crosser::FacingOf(CrossAction action) {
    switch (action) {
    case CrossAction::Left: return 90;
    case CrossAction::Right: return -90;
    case CrossAction::Down: return -180;
    default: return 0;
    }
}

Crosser::CrossAction Crosser::ActionOf(engine::Vec2 direction) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const engine::Vec2 n = length <= 0.00001f ? engine::Vec2{} : direction * (1 / length);
    // A tie goes to the vertical: (0.5, 0.5) is Up. A zero vector falls through both tests to
    // Down, so None never comes out.
    if (std::abs(n.x) > std::abs(n.y)) return n.x > 0 ? CrossAction::Right : CrossAction::Left;
    return n.y > 0 ? CrossAction::Up : CrossAction::Down;
}

engine::Vec2 Crosser::Position() const {
    const auto at = Body()->position();
    return {at.x, at.y};
}

engine::Vec2 Crosser::SnapPoint(engine::Vec2 p) const {
    return {HighWay::Snap(p.x, tileSize), HighWay::Snap(p.y, tileSize)};
}

void Crosser::SetPosition(engine::Vec2 p) { Body()->SetPosition({p.x, p.y, 0}); }

General::Common::Animator* Crosser::Anim() const {
    auto* avatar = GetAvatar();
    return avatar ? avatar->GetAnimator() : nullptr;
}

void Crosser::PlaceShadow() {
    if (auto* s = shadow.Get()) {
        const auto at = Body()->position();
        s->SetPosition({at.x + offset.x, at.y + offset.y, s->position().z});
        s->SetRotationZ(0);  // the shadow falls the same way whichever way the character faces
    }
}

void Crosser::PlaceAvatar(Avatar& avatar) { avatar.transform().SetLocalScale({avatarScale, avatarScale, 1}); }

void Crosser::ResetState() {
    if (auto* a = Anim()) a->SetFloat("JumpSpeed", jumpAnimationSpeed);
    _defaultLayerMask = engine::LayerMask::GetMask({"Default"});
    // Both ends of the hop start at the body, so the first hop sets off from where the character
    // was placed.
    _previousPosition = _targetPosition = Position();
    _desiredRotation = Body()->rotationZ();
    _movePasr.Init(0, 0, 0, moveTime);
    _rotatePasr.Init(0, 0, 0, rotateTime);
    _lastAction = _nextAction = CrossAction::None;
    _isMoving = _isRotating = _isLili = _dead = _click = false;
    _liliBody = nullptr;
    if (auto* c = circle.Get()) c->SetEnabled(true);
    PlaceShadow();
}

// The shadow comes last so that it follows this frame's move; it is placed for a dead character
// too.
void Crosser::OnUpdate(float dt) {
    UpdatePosition(dt);
    UpdateRotation(dt);
    PlaceShadow();
}

void Crosser::UpdatePosition(float dt) {
    if (_dead) return;
    // During a hop the ride is ignored, so a lili cannot drag the body off its path.
    if (!_isMoving && _isLili) {
        if (auto* lili = _liliBody.Get()) {
            const auto at = lili->position();
            SetPosition(engine::Vec2{at.x, at.y} + _liliOffset);
        }
        // The target drifts along with the ride, so the next hop starts from where the lili has
        // carried the character.
        _previousPosition = _targetPosition;
        _targetPosition = Position();
        // A lili that floats past the field's edge takes its rider down.
        if (_targetPosition.y > FieldLimit || _targetPosition.y < -FieldLimit) Dip();
        return;
    }
    if (!_isMoving) return;
    if (!_movePasr.isFinished()) {
        const float v = _movePasr.Tick(moveSpeedMultiplier * dt);
        // The share of the hop still to go. From x = 2 to x = 3 a share of 0.25 puts the body at
        // 2.75. The clamp keeps an overshooting curve from carrying it past either end.
        const float e = std::clamp(engine::EvaluateEase(moveEasing, v, {1, 0}), 0.f, 1.f);
        SetPosition(_targetPosition + (_previousPosition - _targetPosition) * e);
        return;
    }
    // Landing.
    _isMoving = false;
    // The test also boards a lili found at the target, so the ride begins with the next update.
    if (CheckDip(_targetPosition)) Dip();
    else {
        SetPosition(_targetPosition);
        CheckMayDay();
    }
}

void Crosser::UpdateRotation(float dt) {
    if (_dead || !_isRotating) return;
    if (_rotatePasr.isFinished()) {
        Body()->SetRotationZ(_desiredRotation);
        _isRotating = false;
        return;
    }
    const float v = _rotatePasr.Tick(rotateSpeedMultiplier * dt);
    const float e = engine::EvaluateEase(rotateEasing, v, {1, 0});
    // Brings the difference to the short way round: from 170 to -180 it is 350, which becomes -10,
    // so the body turns 10 degrees and not 350.
    float delta = std::fmod(Body()->rotationZ() - _desiredRotation, 360.f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    // The share applies to the angle left now, not to the angle at the start, so the turn closes
    // faster than the curve alone; the finished branch sets the exact angle.
    Body()->SetRotationZ(_desiredRotation + delta * e);
}

// The turn starts from the body's present angle, so a change of direction in mid-turn does not
// jump.
void Crosser::SetDesiredRotationForDirection() {
    if (_nextAction == CrossAction::None) return;
    _desiredRotation = FacingOf(_nextAction);
    _rotatePasr.Reset();
    _isRotating = true;
}

void Crosser::OnPress() {
    if (_dead) return;
    if (!_isMoving)
        if (auto* a = Anim()) a->SetBool("Bob", true);
    // Marks a tap until a drive arrives; OnRelease reads it.
    _click = true;
}

void Crosser::OnDrive(engine::Vec2 direction) {
    if (_dead) return;
    _click = false;
    const CrossAction action = ActionOf(direction);
    // Holding the same direction must not restart the turn timer each time.
    if (action == _nextAction) return;
    _lastAction = _nextAction;
    _nextAction = action;
    SetDesiredRotationForDirection();
}

// The release hops also while play is stopped, as the joystick's up always reaches the pawn.
void Crosser::OnRelease(bool) {
    if (_dead) return;
    if (auto* a = Anim()) a->SetBool("Bob", false);
    // A tap without a drive means a hop to the right, whatever the last direction was.
    if (_click && _nextAction != CrossAction::Right) {
        _lastAction = _nextAction;
        _nextAction = CrossAction::Right;
        SetDesiredRotationForDirection();
    }
    if (_isLili) {
        // CheckDip looks at the cell being left, not the one ahead: a hop already bound for open
        // water cannot be cut short by another, and its landing decides.
        if (CanHop() && !CheckDip(_targetPosition)) {
            FinishHop();
            LiliHop();
        }
        return;
    }
    if (CanHop() && !CheckDip(_targetPosition)) {
        FinishHop();
        Hop();
    }
}

// Brings the body to the end of the current hop, where the next one starts; for a character
// standing on its target the position does not change.
void Crosser::FinishHop() {
    // The jump animation restarts from its end; the cut hop's landing tests are skipped.
    SetPosition(_targetPosition);
    if (auto* a = Anim()) a->SetTrigger("InstantJump");
}

bool Crosser::CanHop() {
    const engine::Vec2 c = SnapPoint(_targetPosition) + DirectionOf(_nextAction);
    // Bounds the rows; the sides are not limited here.
    if (c.y > RowLimit || c.y < -RowLimit) return false;
    std::array<engine::Collider2D*, 3> found{};
    const int n = engine::Physics2D::OverlapCircle(c, ProbeRadius * tileSize, found, engine::Physics2D::AllLayers,
                                                   Triggers());
    for (int i = 0; i < n; ++i) {
        const auto& go = found[std::size_t(i)]->gameObject();
        if (go.CompareTag("Obstacle")) return false;
        // The probe can touch the character's own collider, on the body or on this object, which
        // must not block it.
        if (go.CompareTag("Player") && &go.transform() != Body() && &go != &gameObject()) return false;
    }
    return true;
}

// More than a test: finding a lili also makes it the carrier. Water under a lili does not drown,
// in whatever order the two colliders are found.
bool Crosser::CheckDip(engine::Vec2 point) {
    std::array<engine::Collider2D*, 5> found{};
    const int n = engine::Physics2D::OverlapPoint(point, found, engine::Physics2D::AllLayers, Triggers());
    bool water = false, lili = false;
    for (int i = 0; i < n; ++i) {
        auto& go = found[std::size_t(i)]->gameObject();
        if (go.CompareTag("Water")) water = true;
        else if (go.CompareTag("Lili")) {
            lili = true;
            _isLili = true;
            _liliBody = &go.transform();
            const auto at = go.transform().position();
            // Measured from _targetPosition, not from the point, so callers pass that same
            // position. A target at x = 2.3 on a lili at 2.0 keeps 0.3 for the whole ride.
            _liliOffset = _targetPosition - engine::Vec2{at.x, at.y};
        }
    }
    return water && !lili;
}

// Expects FinishHop just before, or the body would jump to the old target when the easing starts.
void Crosser::Hop() {
    if (_dead) return;
    _previousPosition = _targetPosition;
    _targetPosition = SnapPoint(_targetPosition) + DirectionOf(_nextAction) * tileSize;
    _movePasr.Reset();
    SoundOneShot::Play(SoundType::Jump, 1, 0);
    _isMoving = true;
}

void Crosser::LiliHop() {
    if (_dead) return;
    const engine::Vec2 step = DirectionOf(_nextAction) * tileSize;
    const engine::Vec2 probe = _targetPosition + step;
    std::array<engine::Collider2D*, 5> found{};
    const int n = engine::Physics2D::OverlapPoint(probe, found, engine::Physics2D::AllLayers, Triggers());
    bool water = false;
    // Asks for water alone; whether a lili floats there is left to the landing, as it may drift in
    // or away during the hop.
    for (int i = 0; i < n; ++i) water = water || found[std::size_t(i)]->gameObject().CompareTag("Water");
    _previousPosition = _targetPosition;
    // Along the river the hop keeps off the grid; onto land it snaps back.
    _targetPosition = water ? probe : SnapPoint(_targetPosition) + step;
    _liliBody = nullptr;
    // Without letting go here, the riding branch would pull the character back to the old lili
    // after landing.
    _isLili = false;
    _movePasr.Reset();
    _isMoving = true;
}

void Crosser::CheckMayDay() {
    engine::QueryOptions options = Triggers();
    // Looks at the cell just left: a vehicle there now means a narrow escape, which earns a shout.
    auto* hit = engine::Physics2D::OverlapPoint(_previousPosition, _defaultLayerMask, options);
    if (hit && (hit->gameObject().CompareTag("Car") || hit->gameObject().CompareTag("Train")))
        SoundOneShot::Play(SoundType::VoiceMayDay, VoiceVolume(), 0);
}

void Crosser::Dead() {
    if (_dead) return;
    // Set before the level is told, so a second hit or a call back into here does not count the
    // death twice.
    _dead = true;
    if (auto* c = circle.Get()) c->SetEnabled(false);
    if (auto* level = TheLevel()) level->Dead(player, true);
    if (auto* a = Anim()) a->SetBool("Stay", true);
    SoundOneShot::Play(SoundType::VoiceNo, VoiceVolume(), 0);
    VibrationManager::Play(VibrationType::Punch);
}

void Crosser::Dip() {
    if (_dead) return;
    _dead = true;
    // The false tells the level that this was a drowning, where Dead passes true for a vehicle.
    if (auto* level = TheLevel()) level->Dead(player, false);
    if (auto* a = Anim()) a->SetBool("Stay", true);
    SoundOneShot::Play(SoundType::VoiceNo, VoiceVolume(), 0);
    SoundOneShot::Play(SoundType::Splash, VoiceVolume(), 0);
    VibrationManager::Play(VibrationType::Explosion);
    // Sinks where it is: shrinking, drawn under the water after a tenth of a second.
    auto sequence = engine::Tween::NewSequence();
    sequence.Insert(0, engine::Tween::Scale(Body(), engine::Vec3{0.3f, 0.3f, 0.3f}, 0.25f));
    engine::Ref<Crosser> self(this);
    // Runs while the shrinking, 0.25 s long, is still under way; the character may be gone by
    // then, hence the reference test.
    sequence.InsertCallback(0.1f, [self] {
        if (!self) return;
        self->gameObject().SetLayerRecursively(engine::LayerMask::NameToLayer("Water"));
        if (auto* avatar = self->GetAvatar())
            if (auto* body = avatar->Body())
                for (auto* r : body->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
                    r->color = engine::Color{0.99f, 0.99f, 0.99f, 1};
        SoundOneShot::Play(SoundType::Splash, VoiceVolume(), 0);
    });
    sequence.SetLink(&gameObject()).Play();
}

void Crosser::OnTriggerEnter2D(engine::Collider2D& other) {
    if (_dead) return;
    if (other.gameObject().CompareTag("Car") || other.gameObject().CompareTag("Train")) Dead();
}

} // namespace Quorrel::Frolix::Games::HighWay
