#pragma once
// A seat's character in HighWay: it stands on a grid of tiles and moves only by hops of one
// tile. A drag turns it towards up, down, left or forward; the release hops that way, and a tap
// hops forward. It rides the lilies of a river and drowns in open water; a car or a train, or the
// camera's edge, puts it out.
#include "core/utils/PasrTimer.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Ease.h"
#include "games/arena/ArenaPawn.h"

namespace Quorrel::Frolix::Games::HighWay {

class Crosser : public Arena::ArenaPawn {
public:
    enum class CrossAction { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
    // A hop refused beyond these rows, and a lily carried past the field's edge drowns its rider.
    static constexpr float RowLimit = 7, FieldLimit = 8;
    // The probe around a cell, in tiles.
    static constexpr float ProbeRadius = 0.45f;

    // Designer-set.
    engine::Ref<engine::CircleCollider2D> circle;
    float tileSize = 1.5f;
    engine::Ref<engine::Transform> shadow;
    engine::Vec2 offset{};
    float jumpAnimationSpeed = 1;
    float avatarScale = 1;  // the loaded character's size on its tile
    float moveTime = 0.3f;
    float moveSpeedMultiplier = 1;
    engine::Ease moveEasing = engine::Ease::OutFlash;
    float rotateTime = 0.3f;
    float rotateSpeedMultiplier = 1;
    engine::Ease rotateEasing = engine::Ease::InQuad;

    static engine::Vec2 DirectionOf(CrossAction action);
    static float FacingOf(CrossAction action);
    // The action of a drag direction: the larger axis wins, a tie or a zero drag goes up or down.
    static CrossAction ActionOf(engine::Vec2 direction);

    float TileSize() const { return tileSize; }
    engine::Vec2 Target() const { return _targetPosition; }
    bool IsMoving() const { return _isMoving; }
    bool IsLili() const { return _isLili; }
    bool IsDead() const { return _dead; }
    CrossAction NextAction() const { return _nextAction; }
    float DesiredRotation() const { return _desiredRotation; }

    void OnUpdate(float dt) override;
    // A hit (car, train, the camera's edge), and drowning; each acts once.
    void Dead();
    void Dip();

    bool CanHop();
    // Whether `point` is open water; notes a lily found there as the one to ride.
    bool CheckDip(engine::Vec2 point);

    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    std::string AvatarPose() const override { return {}; }
    bool SortsByColour() const override { return true; }
    void PlaceAvatar(Avatar& avatar) override;
    void ResetState() override;
    void OnPress() override;
    void OnDrive(engine::Vec2 direction) override;
    void OnRelease(bool playing) override;

private:
    engine::Vec2 Position() const;
    engine::Vec2 SnapPoint(engine::Vec2 p) const;
    void SetPosition(engine::Vec2 p);
    void UpdatePosition(float dt);
    void UpdateRotation(float dt);
    void SetDesiredRotationForDirection();
    void FinishHop();
    void Hop();
    void LiliHop();
    void CheckMayDay();
    void PlaceShadow();
    General::Common::Animator* Anim() const;

    CrossAction _lastAction = CrossAction::None, _nextAction = CrossAction::None;
    engine::Vec2 _previousPosition{}, _targetPosition{};
    float _desiredRotation = 0;
    General::Common::PasrTimer _movePasr, _rotatePasr;
    bool _isMoving = false, _isRotating = false;
    int _defaultLayerMask = 0;
    bool _isLili = false;
    engine::Ref<engine::Transform> _liliBody;
    engine::Vec2 _liliOffset{};
    bool _dead = false;
    bool _click = false;
};

} // namespace Quorrel::Frolix::Games::HighWay
