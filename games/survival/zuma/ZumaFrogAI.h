#pragma once
// A Zuma seat's bot. It never touches a joystick: it writes its frog's aim so the frog turns
// toward a ball of its own chain, and releases when the frog faces it. A small state machine,
// weighted by the bot difficulty, picks between waiting, idly turning to a random ball, a shot
// at a pair of the loaded colour from the front, and a shot at the middle of a run of it. The
// searches are pure functions over the chain's colours, index 0 the rearmost ball.
#include <span>
#include <vector>

#include "core/Difficult.h"
#include "engine/base/Types.h"
#include "games/survival/WalkerBot.h"
#include "games/survival/zuma/ZumaLines.h"

namespace Quorrel::Frolix::Games::Zuma {

class ZumaFrog;

class ZumaFrogAI : public Survival::WalkerBot {
public:
    enum class State { Idle = 0, Best = 1, Random = 2, Wait = 3 };

    // A run of one colour in a chain.
    struct SequenceInfo {
        int StartIndex = 0;
        int Length = 0;
        int CenterIndex() const { return StartIndex + Length / 2; }
    };

    // Within this angle the frog faces its target.
    static constexpr float FacingDegrees = 1;

    // Designer-set.
    engine::Ref<ZumaFrog> zumaFrog;
    engine::Vec2 idleTime{1, 2}, waitTime{0.5f, 1}, followTime{1, 2}, rotateSpeed{2, 4};

    void Init(ZumaLines::LineInfo* line);
    void OnLateUpdate(float dt);

    State CurrentState() const { return _state; }
    int TargetIndex() const { return _targetIndex; }
    float Timer() const { return _timer; }

    // The state after `current` for the draw `b` (0 to 99) at `difficulty`, when the frog is ready
    // and `current` is neither Best nor Random.
    static State PickState(General::Enums::Difficult difficulty, int b);
    static std::vector<int> FindBestCenters(std::span<const int> colors, int color);
    static int FindBest(std::span<const int> colors, int color);
    static int FindOne(std::span<const int> colors, int color);

    // Tests: the state machine's steps on their own.
    void UpdateAI(float dt);
    State ChangeState(State current);

private:
    std::vector<int> ChainColors() const;
    int BallCount() const;
    engine::Vec2 BallPosition(int index) const;
    // Turns the frog toward `point`; true when it faces it.
    bool TurnToward(engine::Vec2 point, float dt);
    void DrawTiming(engine::Vec2 range);

    ZumaLines::LineInfo* _line = nullptr;
    int _targetIndex = -1;
    engine::Vec2 _targetPosition{};
    float _timer = 0, _rotateSpeed = 0;
    State _state = State::Wait;
};

} // namespace Quorrel::Frolix::Games::Zuma
