#pragma once
// A bomb: laid on a cell, it lies there while its fuse runs and then blasts a cross of cells up
// to its owner's reach, putting out the pawns there, breaking the first brick of each ray and
// setting off every other bomb it meets at once, depth-first. Kicks and magnets make it slide,
// belts carry it, and a thrown bomb flies to its cell.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Players.h"
#include "core/TimedEffect.h"
#include "engine/math/Curve.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "games/arena/bombers/BombersGrid.h"

namespace Quorrel::Frolix::Games::Bomber {

using General::Enums::Players;
class Bombers;
class Bomber;
struct BomberPlayer;

// A magnet's pull on a resting bomb: the way towards the magnet and the free cells between.
struct MagnetInfo {
    Cell Direction;
    int Distance = 0;
};

class Bomb : public engine::Behaviour, public IDestroy, public IMoved {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;      // root; the bomb's own transform when unset
    engine::Ref<engine::Transform> mainBody;  // the visible bomb, scaled by the curves
    engine::Ref<engine::Rigidbody2D> rigidBody2D;
    engine::Ref<engine::CircleCollider2D> collider2d;
    engine::Curve scaleCurve;     // over the fuse, 0 to 1
    float moveSpeed = 8;          // slide speed of a magnet pull
    float flySpeed = 8;
    engine::Curve flyScaleCurve;  // over a flight, 0 to 1
    float explosionTime = 3;      // fuse, seconds of game time
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::string groundLayer = "Ground", flyLayer = "Flight";
    engine::Ref<engine::TrailRenderer> trailRenderer;

    // The pool's set-up.
    void Initialize(Bombers& level);
    // Lays the bomb on `grid` with a full fuse; `destroyCallback` runs once after it exploded.
    void Spawn(Cell grid, Bomber& bomber, std::function<void()> destroyCallback);
    // Throws the bomb from `startGrid` to land on `endGrid`; a thrown bomb counts against no limit.
    void Fly(Cell startGrid, Cell endGrid, Bomber& bomber);
    void Push(Cell direction, float speed);
    void AddMagnet(MagnetInfo info);
    // Ends a slide on the centre of its cell.
    void Stop();
    // The blast walk along one step; the cells it covers.
    int GetExplosionLength(Cell step);
    void ClearIgnore();

    engine::GameObject* Object() override { return &gameObject(); }
    bool CanDestroy() const override { return true; }
    // The explosion; at most once per laying or throw.
    void Destroy() override;
    bool CanMoved(const engine::Collider2D& belt) override;
    void AddMove(engine::Vec2 move) override;

    bool IsActive() const { return gameObject().activeSelf(); }
    Players Player() const { return _player; }
    bool IsPunched() const { return _isPunched; }
    bool IsFlying() const { return _flying; }
    Cell Grid() const { return _grid; }
    int ExplosionLength() const;
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    engine::Rigidbody2D* Rigidbody() const { return rigidBody2D.Get(); }
    const BomberPlayer* IgnoredPlayer() const;

    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Place(engine::Vec2 position);
    void SetLayer(const std::string& layer);
    void SetEmitting(bool on);
    void MoveTo(Cell cell);
    engine::Routine Fuse();
    engine::Routine WalkOff(Cell cell);
    engine::Routine Flight();
    engine::Routine EvaluateMagnets();
    float Reach(const BomberPlayer& seat) const;

    engine::Ref<Bombers> _bombers;
    Cell _grid{};
    Players _player = Players::Blue;
    engine::Ref<Bomber> _bomber;
    std::function<void()> _destroyCallback;
    std::vector<MagnetInfo> _magnets;
    bool _isPunched = false;
    bool _flying = false;
    std::optional<Players> _ignorePlayer;
    engine::Ref<engine::Collider2D> _ignoredCollider;
};

// The blast's extent from the bomb's cell centre, world units.
struct Sides {
    float left = 0, right = 0, up = 0, down = 0;
};

// The explosion's look: two lines that streak across the blast from end to end, and a shake.
class BombExplosionEffect : public engine::Behaviour {
public:
    struct Line {
        engine::Ref<engine::GameObject> go;
        engine::Ref<engine::Transform> body;
    };

    // Designer-set.
    engine::Ref<engine::Transform> body;
    Line horizontalLine, verticalLine;
    float startAdd = 0.5f, endAdd = 0.5f;
    float hideTime = 1;
    float explosionShakeFactor = 1;

    bool IsActive() const { return gameObject().activeSelf(); }
    void Show(engine::Vec3 position, Sides sides);

private:
    engine::Routine Play(Sides sides);
};

// The puff of a broken brick and the flash of a pawn going out.
class BrickDestroyEffect : public General::Common::TimedEffect {};
class DieEffect : public General::Common::TimedEffect {};

} // namespace Quorrel::Frolix::Games::Bomber
