#pragma once
// The keyboard snake: the head runs forward at a constant speed and turns while the left or
// right arrow key is held; each body part follows the exact path of the part ahead, and the
// snake grows one part at a time, without end.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "games/steering/snake/SnakePart.h"

namespace Quorrel::Frolix::Games::Snake {

class Snaker : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> parent;  // where new parts are made
    std::vector<engine::Ref<SnakePart>> snakeParts;  // element 0 is the head
    float headDistance = 0.25f;  // seconds before the first body part
    float bodyDistance = 0.2f;   // seconds before each later one
    float moveSpeed = 3;
    float rotateSpeed = 180;  // degrees per second
    std::function<engine::GameObject*(engine::Transform*)> snakeBodyPrefab;

    // 1 left, -1 right, 0 straight; holding both turns left.
    static float DirectionFromKeys();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // One physics step of `dt` seconds.
    void Step(float dt);

    SnakeHead* Head() const { return _head.Get(); }
    float Direction() const { return _direction; }
    bool WantsNextPart() const { return _wantNextPart; }

private:
    void Grow(float dt);
    void MakePart();
    // Whether the head leads the list; logged once when it does not.
    bool HeadLeads();

    engine::Ref<SnakeHead> _head;
    float _direction = 0;
    float _nextPartTime = 0;
    bool _wantNextPart = false;
    bool _missingLogged = false;
};

} // namespace Quorrel::Frolix::Games::Snake
