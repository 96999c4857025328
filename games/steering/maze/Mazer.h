#pragma once
// A seat's character in Maze: a walker that runs where its drag joystick or its bot points and
// stops for good when it enters the finish at the field's centre.
#include "engine/physics/Collider2D.h"
#include "games/survival/Walker.h"

namespace Quorrel::Frolix::Games::Maze {

class Mazer : public Survival::Walker {
public:
    // The velocity left to a finished body; its damping brings it to rest.
    static constexpr engine::Vec2 FinishDrift{0.1f, 0.1f};

    // Designer-set: the animator's "RunSpeed".
    float animationSpeed = 1;

    engine::Vec2 Position() const {
        const auto at = Body()->position();
        return {at.x, at.y};
    }
    bool HasFinished() const { return _finished; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // The finish: once; the level books the seat's time.
    void Finish();

protected:
    bool SortsByColour() const override { return false; }
    bool Stopped() const override { return _finished; }
    void ResetState() override;

private:
    bool _finished = false;
};

} // namespace Quorrel::Frolix::Games::Maze
