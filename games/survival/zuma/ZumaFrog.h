#pragma once
// A seat's frog in Zuma: it sits at the centre of its seat's spiral, turns to face the aim that
// the joystick's drag or the bot writes, and shoots its ball on release. Its handlers run in every
// match state, so a shot during the countdown goes along the frog's facing. Each shot starts a
// short reload whose eyes fade out of the shot colour into the next one.
#include <span>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/ArenaPawn.h"
#include "games/survival/zuma/ZumaBall.h"

namespace Quorrel::Frolix::Games::Zuma {

class ZumaFrog : public Arena::ArenaPawn {
public:
    // A drag shorter than this does not turn the frog.
    static constexpr float MoveThreshold = 0.1f;

    // Designer-set (`body`, the node that turns, comes from the pawn).
    engine::Ref<engine::Transform> spawnParent;  // the character's anchor
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    engine::Ref<engine::Transform> zumaBallParent;
    float prepareTime = 0.25f;
    engine::Vec3 holdPosition{}, firePosition{};
    engine::Ref<ZumaBall> zumaBall;
    float fireSpeed = 2;
    std::vector<engine::Ref<engine::SpriteRenderer>> eyeSprites;
    float eyeDownAlpha = 0.1f;
    engine::Ref<engine::Transform> shadow;
    engine::Vec3 shadowOffset{};

    engine::Routine Init(std::string playerId, engine::Ref<UI::Joystick> joystick, std::span<const int> colors);

    engine::Vec2 Direction() const { return _direction; }
    void SetDirection(engine::Vec2 direction) { _direction = direction; }
    bool IsReady() const;
    bool Preparing() const { return _preparing; }
    // Balls loaded so far: one more than the shots fired.
    int BallsLoaded() const { return _colorIndex; }
    // The loaded ball's colour.
    int ColorIndex() const;
    // The colour of shot `n` (from 0) of this seat.
    int ShotColor(int n) const;

    void OnUpdate(float dt) override;
    void OnDown() {}
    void OnDrag(engine::Vec2 direction) { _direction = direction; }
    void OnUp();
    void Fire();
    void Prepare();

protected:
    engine::Transform* AvatarAnchor() const override { return spawnParent ? spawnParent.Get() : Body(); }
    std::string AvatarPose() const override { return "Sit"; }
    bool ListensWhileStopped() const override { return true; }
    void OnPress() override { OnDown(); }
    void OnDrive(engine::Vec2 direction) override { OnDrag(direction); }
    void OnRelease(bool /*playing*/) override { OnUp(); }

private:
    void UpdateRotation(float dt);
    void UpdateShadow(float dt);
    static engine::Routine Reload(engine::Ref<ZumaFrog> self);
    void ShowEyes(int color, float alpha);
    void PlaceBall(float f);

    engine::Vec2 _direction{};
    bool _isMoving = false, _preparing = false;
    int _colorIndex = 0;
    std::vector<int> _colors;
};

} // namespace Quorrel::Frolix::Games::Zuma
