#pragma once
// Snipers' ball, island, effects and shark. A ball flies a straight line, swells and shrinks to
// show its height and lands: on an island it explodes and damages that island's cannon, on the
// water it splashes and sinks. The shark swims a fixed route as decor.
#include <functional>
#include <vector>

#include "core/Players.h"
#include "core/TimedEffect.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/Swimmer.h"

namespace Quorrel::Frolix::Games::Snipers {

using General::Enums::Players;

class Cannon;

// The ground under a cannon; its collider carries the tag "Road".
class Island : public engine::Behaviour {
public:
    engine::Ref<Cannon> cannon;  // designer-set

    Cannon* GetCannon() const { return cannon.Get(); }
    // Its cannon is seated and standing.
    bool IsActive() const;
};

class Ball : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::SpriteRenderer> mainRenderer;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Vec3 initScale{0.5f, 0.5f, 0.5f};
    engine::Curve heightCurve;  // height over the flight fraction 0..1
    float underWaterDuration = 0.5f;
    engine::Ref<engine::SpriteRenderer> underWaterRenderer;
    engine::Ref<engine::Transform> underWaterBody;
    engine::Ref<engine::GameObject> splashGo;
    float splashDuration = 1.5f;
    engine::Ref<engine::GameObject> explosionGo;
    std::vector<engine::Ref<engine::Renderer>> sortedRenderers;
    float sortLineUpHeight = 1;
    float sortLineDownHeight = 0.25f;

    bool IsActive() const { return _isActive; }
    bool AlwaysTop() const { return _alwaysTop; }
    bool Landed() const { return _explosion; }
    bool Sinking() const { return _underWatering; }
    Players Player() const { return _player; }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }

    // When the pool makes it.
    void Init();
    // Launches from the aim's position along its up axis; lands after `distance`.
    void Shot(Players player, engine::Transform& aim, float speed, float distance, float height,
              std::function<void()> onExplosion);
    void Update() override;
    void Explosion();
    void SetAlwaysTop(bool alwaysTop);

private:
    void Stop();
    engine::Routine ExplosionAsync();
    engine::Routine UnderWaterAsync();

    bool _isActive = false;
    bool _underWatering = false;
    float _time = 0;
    float _endTime = 0;
    float _height = 0;
    bool _alwaysTop = false;
    bool _explosion = false;
    Players _player = Players::Blue;
    std::function<void()> _onExplosion;
};

// A muzzle flash or a wreck: its look pops up and fades well before the effect hides.
class PopEffect : public General::Common::TimedEffect {
public:
    engine::Ref<engine::Transform> look;
    float popTime = 0.4f;

    PopEffect() { hideTime = 3; }
    void Update() override;

protected:
    void OnShow() override { _age = 0; }

private:
    float _age = 0;
};

class ShotEffect : public PopEffect {
public:
    // At the muzzle, tilted by the charge.
    void Show(engine::Vec3 position, engine::Vec3 eulerAngles);
    void Hide() { gameObject().SetActive(false); }
};

class DieEffect : public PopEffect {
public:
    void Show(engine::Vec2 position) { TimedEffect::Show(position.x, position.y); }
};

// The shark swims its path round and round; it eats nothing.
class Shark : public Arena::Swimmer {
public:
    Shark() { mode = Arena::SwimMode::PathCycle; }
};

} // namespace Quorrel::Frolix::Games::Snipers
