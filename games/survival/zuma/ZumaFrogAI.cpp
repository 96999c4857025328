/*
 * Steers a frog by a timed state machine that runs only while the match is started and not paused.
 * Each UpdateAI call turns the frog a step toward the current target and counts _timer down;
 * facing the target or running out of time leads to ChangeState, which draws the next state, its
 * target and its timing. The target searches work on a copy of the chain's colours and return
 * indexes into the chain. Init must supply the line first, since without one the chain counts as
 * empty.
 */
#include "games/survival/zuma/ZumaFrogAI.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/SaveManager.h"
#include "core/level/Level.h"
#include "engine/base/Random.h"
#include "games/survival/zuma/ZumaFrog.h"

namespace Quorrel::Frolix::Games::Zuma {

using General::Enums::Difficult;

namespace {

constexpr float ZeroLength = 0.00001f;

// Steps along the straight line between the two points and lands on the target when it is within
// reach, so it neither overshoots nor divides by a zero length.
engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float maxStep) {
    const engine::Vec2 d = to - from;
    const float length = d.Length();
    if (length <= maxStep || length == 0) return to;
    return from + d / length * maxStep;
}

} // namespace

void ZumaFrogAI::Init(ZumaLines::LineInfo* line) {
    _line = line;
    _state = State::Wait;
    _targetIndex = -1;
    _timer = engine::Random::Range(waitTime.x, waitTime.y);
    _rotateSpeed = engine::Random::Range(rotateSpeed.x, rotateSpeed.y);
}

void ZumaFrogAI::OnLateUpdate(float dt) {
    const auto* level = Level::Existing();
    if (level && level->GameStarted() && !level->GamePaused()) UpdateAI(dt);
}

int ZumaFrogAI::BallCount() const { return _line ? int(_line->balls.size()) : 0; }

engine::Vec2 ZumaFrogAI::BallPosition(int index) const { return _line->balls[std::size_t(index)].position; }

std::vector<int> ZumaFrogAI::ChainColors() const {
    std::vector<int> colors;
    if (_line)
        for (const NativeBall& b : _line->balls) colors.push_back(b.color);
    return colors;
}

// Blends the aim from the present facing toward the target by _rotateSpeed * dt: speed 3 at a
// delta of 0.02 shifts it by 0.06, roughly 3.4 degrees. The angle tested is that of the body as it
// stands, before the new aim has turned it.
bool ZumaFrogAI::TurnToward(engine::Vec2 point, float dt) {
    ZumaFrog* frog = zumaFrog.Get();
    if (!frog) return false;
    const engine::Vec3 at = frog->Body()->position();
    engine::Vec2 want = point - engine::Vec2{at.x, at.y};
    const float length = want.Length();
    want = length < ZeroLength ? engine::Vec2{} : want / length;
    const engine::Vec2 up = frog->Body()->up();
    frog->SetDirection(MoveTowards(up, want, _rotateSpeed * dt));
    // A target at the frog's own position has no direction; it counts as faced so that the state
    // can end.
    if (want.Length() < ZeroLength || up.Length() < ZeroLength) return true;
    const float cosine = std::clamp(want.x * up.x + want.y * up.y, -1.f, 1.f);
    return std::acos(cosine) * 180.f / std::numbers::pi_v<float> <= FacingDegrees;
}

void ZumaFrogAI::UpdateAI(float dt) {
    ZumaFrog* frog = zumaFrog.Get();
    if (!frog) return;
    switch (_state) {
    case State::Best:
    case State::Random:
        // A target gone with the balls behind it (or never found in an empty chain) ends the aim.
        if (_targetIndex < 0 || _targetIndex >= BallCount()) {
            _state = ChangeState(_state);
            return;
        }
        // The position is read again on each call, so the aim keeps up with the moving chain; it
        // belongs to whichever ball holds the index now.
        if (TurnToward(BallPosition(_targetIndex), dt)) {
            frog->OnUp();
            _state = ChangeState(_state);
            return;
        }
        break;
    case State::Idle:
        // Idle looks at a point stored when the state began and ends without a shot.
        if (TurnToward(_targetPosition, dt)) {
            _state = ChangeState(_state);
            return;
        }
        break;
    case State::Wait: frog->SetDirection({}); break;
    }
    // Reached only while still turning or waiting. An aim that runs out of time goes to Wait and
    // fires nothing.
    _timer -= dt;
    if (_timer <= 0) _state = ChangeState(_state);
}

void ZumaFrogAI::DrawTiming(engine::Vec2 range) {
    _timer = engine::Random::Range(range.x, range.y);
    _rotateSpeed = engine::Random::Range(rotateSpeed.x, rotateSpeed.y);
}

ZumaFrogAI::State ZumaFrogAI::PickState(Difficult difficulty, int b) {
    // The upper bounds of Wait, Idle and Random; Best above.
    struct Row {
        int wait, idle, random;
    };
    // The bounds are inclusive. On Medium, 0 to 5 waits, 6 to 15 idles, 16 to 40 picks Random and
    // 41 to 99 picks Best.
    Row row{10, 20, 60};  // Easy and any other value
    if (difficulty == Difficult::Medium) row = {5, 15, 40};
    else if (difficulty == Difficult::Hard) row = {2, 10, 20};
    if (b <= row.wait) return State::Wait;
    if (b <= row.idle) return State::Idle;
    if (b <= row.random) return State::Random;
    return State::Best;
}

ZumaFrogAI::State ZumaFrogAI::ChangeState(State current) {
    ZumaFrog* frog = zumaFrog.Get();
    // An aim is followed by a pause whether or not it fired, and a frog that is still reloading
    // waits too, so the colour searches below see a loaded ball.
    if (current == State::Best || current == State::Random || !frog || !frog->IsReady()) {
        _timer = engine::Random::Range(waitTime.x, waitTime.y);
        return State::Wait;
    }
    const int b = engine::Random::Range(0, 100);
    const State next = PickState(General::Common::SaveManager::Settings().difficult, b);
    const int count = BallCount();
    switch (next) {
    case State::Wait: _timer = engine::Random::Range(waitTime.x, waitTime.y); break;
    case State::Idle:
        // An empty chain has no ball to look at: wait instead.
        if (count == 0) {
            _timer = engine::Random::Range(waitTime.x, waitTime.y);
            return State::Wait;
        }
        _targetPosition = BallPosition(engine::Random::Range(0, count));
        DrawTiming(idleTime);
        break;
    case State::Random:
        _targetIndex = FindBest(ChainColors(), frog->ColorIndex());
        DrawTiming(followTime);
        break;
    case State::Best: {
        const std::vector<int> centres = FindBestCenters(ChainColors(), frog->ColorIndex());
        // Without a usable run, Best falls back to the search that Random uses.
        _targetIndex = centres.empty() ? FindBest(ChainColors(), frog->ColorIndex())
                                       : centres[std::size_t(engine::Random::Range(0, int(centres.size())))];
        DrawTiming(followTime);
        break;
    }
    }
    return next;
}

std::vector<int> ZumaFrogAI::FindBestCenters(std::span<const int> colors, int color) {
    std::vector<SequenceInfo> runs;
    const int count = int(colors.size());
    int start = -1;
    // Runs one step past the last ball so that a run touching the front is closed as well. For
    // colour 1 in 1, 1, 2, 1, 1 the run at 0 gives centre 0 + 2 / 2 = 1, while the pair at 3
    // reaches the front and is dropped.
    for (int i = 0; i <= count; ++i) {
        const bool same = i < count && colors[std::size_t(i)] == color;
        if (same && start < 0) start = i;
        if (!same && start >= 0) {
            const int length = i - start;
            // A run that reaches the front counts only from three: nothing behind it would close.
            if (length >= (i == count ? 3 : 2)) runs.push_back({start, length});
            start = -1;
        }
    }
    std::stable_sort(runs.begin(), runs.end(), [](const SequenceInfo& a, const SequenceInfo& b) { return a.Length > b.Length; });
    std::vector<int> centres;
    for (const SequenceInfo& run : runs) centres.push_back(run.CenterIndex());
    return centres;
}

// Returns the ball nearer the front of the pair it finds, or leaves the choice to FindOne.
int ZumaFrogAI::FindBest(std::span<const int> colors, int color) {
    for (int high = int(colors.size()) - 1; high - 1 >= 0; high -= 2)
        if (colors[std::size_t(high)] == color && colors[std::size_t(high - 1)] == color) return high;
    return FindOne(colors, color);
}

int ZumaFrogAI::FindOne(std::span<const int> colors, int color) {
    const int count = int(colors.size());
    for (int i = count - 1; i >= 1; --i)
        if (colors[std::size_t(i)] == color) return i;
    // With no match, a chain under six balls offers its front ball and a longer one a random ball.
    // An empty chain gives -1, which UpdateAI takes as no target.
    return count >= 6 ? engine::Random::Range(0, count) : count - 1;
}

} // namespace Quorrel::Frolix::Games::Zuma
