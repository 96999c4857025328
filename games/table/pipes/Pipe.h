#pragma once
// One pipe piece on a board: a body that turns a quarter at a tap, two openings that follow the
// body's angle, and a dry or wet look. A person's tap and a bot's turn both call Click.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/table/pipes/PipesRules.h"

namespace Quorrel::Frolix::Games::Pipes {

class Map;

class Pipe : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;  // turns
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
    std::string originSprite;  // dry look
    std::string waterSprite;   // wet look
    engine::Ref<engine::BoxCollider2D> box;
    float speed = 0.25f;  // fraction of a quarter turn per second
    engine::Ref<engine::Transform> shadow;
    engine::Vec2 offset{-0.2f, 0.2f};  // of the shadow from the body

    virtual PipeKind Kind() const = 0;
    // Openings anew from the body's angle.
    virtual void Turn() = 0;

    // A quarter turn anticlockwise, unless the piece is already turning; the water is traced
    // again once it settles.
    virtual void Click();
    virtual void SetWater(bool isWater);
    void ApplyRandomTurn();
    void EnablePipe();
    void DisablePipe();

    void SetMap(std::weak_ptr<Map> map) { _map = std::move(map); }
    void SetSelfPos(engine::Vec2i pos) { _selfPos = pos; }
    engine::Vec2i SelfPos() const { return _selfPos; }
    const FlowDir& Flow() const { return _flowDir; }
    bool HasWater() const { return _water; }
    bool IsTurning() const { return _wait; }
    bool IsEnabledForTouch() const;
    float Angle() const;

protected:
    virtual engine::Routine TurnOverTime();
    virtual engine::Routine WaitTurn();
    void SetAngle(float degrees);

    bool _water = false;
    bool _wait = false;
    engine::Vec2i _selfPos{};
    FlowDir _flowDir;
    std::weak_ptr<Map> _map;
};

class PipeStraight : public Pipe {
public:
    PipeKind Kind() const override { return PipeKind::Straight; }
    void Turn() override { _flowDir = Openings(PipeKind::Straight, QuarterOf(Angle())); }
};

class PipeCurved : public Pipe {
public:
    PipeKind Kind() const override { return PipeKind::Curved; }
    void Turn() override { _flowDir = Openings(PipeKind::Curved, QuarterOf(Angle())); }
};

} // namespace Quorrel::Frolix::Games::Pipes
