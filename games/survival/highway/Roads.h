#pragma once
// HighWay's lanes, each one tile wide across the field: roads of cars, railway lines with one
// train at a time, rivers of lilies and grass with trees. The level activates a lane when it
// enters the stream, steps it every frame, and deactivates it once it is behind the camera;
// cars, trains and lilies move by their own bodies' velocities along y.
#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace Quorrel::Frolix::Games::HighWay {

class HighWay;

enum class RoadType {
    None = -1,
    Free = 0,  // grass
    Open = 1,  // the first, middle and last lane of a road
    Center = 2,
    Close = 3,
    Train = 4,
    WaterOpen = 5,  // the same for a river
    WaterCenter = 6,
    WaterClose = 7,
};

// Which way a lane's traffic runs.
enum class Direction { ToBottom = 0, ToTop = 1 };

class Road : public engine::Behaviour {
public:
    // Designer-set.
    RoadType type = RoadType::None;
    engine::Ref<engine::Transform> body;

    RoadType Type() const { return type; }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }

    virtual void Initialize(HighWay& highWay) { _highWay = &highWay; }
    virtual void Activate(engine::Vec2 position) = 0;
    virtual void Deactivate() = 0;
    virtual void OnUpdate(float dt) = 0;

protected:
    void Place(engine::Vec2 position) { Body()->SetPosition({position.x, position.y, 0}); }
    // A fair coin from the level's draws: even of [0, 100).
    Direction DrawDirection();

    engine::Ref<HighWay> _highWay;
};

// A lane with traffic entering at one point and leaving past the other.
class RunningRoad : public Road {
public:
    // Designer-set: offsets from the lane's position; topPoint has the larger y.
    engine::Vec2 topPoint{0, 9.5f}, bottomPoint{0, -9.5f};

    Direction CurrentDirection() const { return _direction; }
    engine::Vec2 Entry() const { return _direction == Direction::ToTop ? bottomPoint : topPoint; }
    float ExitY() const { return _direction == Direction::ToTop ? topPoint.y : bottomPoint.y; }
    float Sign() const { return _direction == Direction::ToTop ? 1.f : -1.f; }
    bool Passed(float y) const { return _direction == Direction::ToTop ? y > topPoint.y : y < bottomPoint.y; }
    // Whether a point of the lane has reached the exit height (equal counts as reached).
    bool Reached(float y) const { return _direction == Direction::ToTop ? y >= ExitY() : y <= ExitY(); }

protected:
    engine::Vec2 Position() const {
        const auto at = Body()->position();
        return {at.x, at.y};
    }
    // Takes back (`leave`) and drops what has passed the exit; the free length left at the
    // entry, from the entry to the nearest one walked (unbounded when none).
    template <class T, class Leave>
    float TakeBackPassed(std::vector<engine::Ref<T>>& items, Leave leave);

    Direction _direction = Direction::ToBottom;
};

class Car : public engine::Behaviour {
public:
    struct CarSetting {
        engine::Vec2 direction;
        float rotation = 0;  // degrees about z
        engine::Vec2 offset;  // the shadow's local position
    };
    // Designer-set.
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Rigidbody2D> rigidBody;
    engine::Ref<engine::Transform> shadow;
    CarSetting topToBottom{{0, -1}, 180, {0.3f, -0.3f}};
    CarSetting bottomToTop{{0, 1}, 0, {-0.3f, 0.3f}};

    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    void Activate(Direction direction, engine::Vec2 position, float speed);
    void Deactivate();
};

class Lili : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Rigidbody2D> rigidBody;
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    engine::Rigidbody2D* RigidBody() const { return rigidBody.Get(); }
};

class CarRoad : public RunningRoad {
public:
    void Activate(engine::Vec2 position) override;
    void Deactivate() override;
    void OnUpdate(float dt) override;

    const std::vector<engine::Ref<Car>>& ActiveCars() const { return _activeCars; }
    float CarsSpeed() const { return _carsSpeed; }

private:
    void AddCar(engine::Vec2 at);

    std::vector<engine::Ref<Car>> _activeCars;
    float _carsDistance = 0;
    float _carsSpeed = 0;
};

class TrainRoad : public RunningRoad {
public:
    struct Train {
        engine::Ref<engine::Transform> body;
        engine::Ref<engine::Rigidbody2D> rigidBody;
    };
    // Designer-set: one train per direction, and the range of their speeds.
    Train toTopTrain, toBottomTrain;
    engine::Vec2 speed{20, 26};

    void Initialize(HighWay& highWay) override;
    void Activate(engine::Vec2 position) override;
    void Deactivate() override;
    void OnUpdate(float dt) override;
    void ActivateTrain(engine::Vec2 point);
    void DeactivateTrain(Train& train);

    bool IsTraining() const { return _isTraining; }
    float NextTrain() const { return _nextTrain; }
    Train& Running() { return _direction == Direction::ToTop ? toTopTrain : toBottomTrain; }

private:
    float _nextTrain = 0;
    bool _isTraining = false;
};

class WaterRoad : public RunningRoad {
public:
    static constexpr float DefaultDistance = 3;
    // Designer-set.
    float distance = DefaultDistance;  // between two lilies
    float speed = 2;                    // of the lilies

    void Initialize(HighWay& highWay) override;
    void Activate(engine::Vec2 position) override;
    void Deactivate() override;
    void OnUpdate(float dt) override;

    const std::vector<engine::Ref<Lili>>& ActiveLilies() const { return _activeLilies; }
    // The direction the next water lane takes the opposite of; process-wide, the world reset
    // counting as a process start so that a seed replays.
    static Direction LastDirection();

private:
    void AddLili(engine::Vec2 at);

    std::vector<engine::Ref<Lili>> _activeLilies;
};

class FreeRoad : public Road {
public:
    // Designer-set: local points where a tree may stand.
    std::vector<engine::Vec2> spawnPoints;

    void Activate(engine::Vec2 position) override;
    void Deactivate() override;
    void OnUpdate(float) override {}

    // `k` indexes of `count` drawn by `draw(n)` in [0, n), none next to another taken one;
    // fewer when no allowed index is left.
    static std::vector<int> DrawSpread(int count, int k, const std::function<int(int)>& draw);
    const std::vector<engine::Ref<engine::GameObject>>& Placed() const { return _obstacles; }

private:
    std::vector<engine::Ref<engine::GameObject>> _obstacles;
};

} // namespace Quorrel::Frolix::Games::HighWay
