/*
 * Advances one ball chain by a time step. Balls are kept in path order, index 0 rearmost and the
 * last nearest the path's end, and each has a distance along the spline from which its position
 * follows. Execute puts in the shots that hit, moves the stretches from rear to front, removes
 * runs of three or more, and then spawns at the rear. A removal leaves a gap; if the colours
 * across it agree, the front part is pulled back, and its collision marks the next place to look
 * for a run.
 */
#include "games/survival/zuma/ZumaChain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quorrel::Frolix::Games::Zuma {

namespace {

// Below this a move is too short to give a dependable heading, so the ball keeps its last position
// and rotation.
constexpr float MinMove = 0.00001f;

// A zero vector stays zero instead of being divided by its length.
Vec2 Normalized(Vec2 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 0 ? Vec2{v.x / l, v.y / l} : Vec2{};
}

// The heading of a move from `from` to `to`, or of a run back from `to` toward `from`.
float HeadingOf(float speed, Vec2 from, Vec2 to, float keep) {
    if (speed > 0) return CalculateRotation(Normalized(to - from));
    if (speed < 0) return CalculateRotation(Normalized(from - to));
    return keep;
}

} // namespace

// The distance stays unset here: InsertBalls gives it from the ball that was hit, and takes only
// the colour and the inserting position and rotation from this one.
NativeBall NativeBall::FromAdded(const AddedBall& added) {
    NativeBall b;
    b.color = added.color;
    b.position = b.previousPosition = b.insertingPosition = added.position;
    b.inserting = true;
    b.insertingRotation = CalculateRotation(added.velocity);
    b.insertingIndex = added.index;
    return b;
}

// Degrees counterclockwise from the x axis, from -180 to 180: (0, 1) gives 90 and (0, -1) gives
// -90.
float CalculateRotation(Vec2 direction) {
    return std::atan2(direction.y, direction.x) * 180.f / std::numbers::pi_v<float>;
}

// It does not overshoot: from 2 toward 0 with a limit of 1.5 it gives 0.5, and the next call gives
// exactly 0.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The sign of the dot product with the heading decides. For a heading of 0 degrees a ball to the
// right is in front; one exactly beside it, or on the same spot, gives 0 and counts as behind.
bool IsSecondBallInFront(Vec2 firstBallPosition, Vec2 secondBallPosition, float firstBallDirection) {
    const Vec2 to = Normalized(secondBallPosition - firstBallPosition);
    const float radians = firstBallDirection * std::numbers::pi_v<float> / 180.f;
    return to.x * std::cos(radians) + to.y * std::sin(radians) > 0;
}

// The spline takes a share of the path, so distance 5 on a path of 20 asks for 0.25. With no
// spline or no length the result is the origin, which also avoids dividing by zero.
Vec2 MoveLineJob::PointAt(float distance) const {
    return spline && pathLength > 0 ? spline->PointAt(distance / pathLength) : Vec2{};
}

// The order matters because matchedIndexes holds list positions. Shots go in before the marks are
// made, and spawning, which shifts every index by one, waits until the marks have been used.
void MoveLineJob::Execute() const {
    removedBalls->clear();
    matchedIndexes->clear();
    if (!insertedBalls.empty()) InsertBalls();
    MoveBalls();
    if (!matchedIndexes->empty()) MatchBalls();
    if (gameOver)
        RemoveEndBalls();
    else
        SpawnBall();
}

// A shot that lands in front of ball k goes in at k + 1, one that lands behind goes in at k and
// pushes the hit ball to k + 1. Where there is no room the new ball copies the distance of the
// ball now ahead of it, and MoveInsertChain opens the space over insertTime.
void MoveLineJob::InsertBalls() const {
    auto& list = *balls;
    for (const NativeBall& s : insertedBalls) {
        const int k = s.insertingIndex;
        // A hit on a ball the chain no longer has lands nowhere.
        if (k < 0 || k >= int(list.size())) continue;
        const NativeBall h = list[std::size_t(k)];
        const bool front = IsSecondBallInFront(h.position, s.insertingPosition, h.rotation);
        const bool last = k == int(list.size()) - 1;
        NativeBall n;
        int at = k;
        // Here there is room ahead: the hit ball is the foremost one or a gap follows it, so the
        // new ball can take a full spacing at once.
        if (front && (last || list[std::size_t(k) + 1].distance - h.distance > Touching())) {
            n = h;
            n.distance = h.distance + spacing;
            n.previousDistance = h.previousDistance + spacing;
            at = k + 1;
        } else if (front) {
            // It takes the place of the ball it lands before.
            n = list[std::size_t(k) + 1];
            at = k + 1;
        } else {
            n = h;
        }
        n.color = s.color;
        n.inserting = true;
        n.insertingTime = 0;
        n.insertingPosition = s.insertingPosition;
        n.insertingRotation = s.insertingRotation;
        list.insert(list.begin() + at, n);
    }
}

void MoveLineJob::MoveBalls() const {
    const int count = int(balls->size());
    // Each call moves one stretch and returns how many followers it took along. If ball 0 brings 4
    // others, the next stretch starts at index 5. Ball 0 goes through MoveChain even while
    // inserting, because MoveInsertChain needs a ball behind it.
    for (int index = 0; index < count;) {
        const bool inserting = index > 0 && (*balls)[std::size_t(index)].inserting;
        const int moved = inserting ? MoveInsertChain(index, index - 1) : MoveChain(index, index - 1);
        index += moved + 1;
    }
}

// Moves the stretch that starts at index and returns the number of its followers. The rearmost
// stretch runs at forwardSpeed; one with a gap behind it changes its own speed by at most dt *
// acceleration a step.
int MoveLineJob::MoveChain(int index, int previousIndex) const {
    auto& list = *balls;
    const float dt = deltaTime;
    float s = forwardSpeed;
    {
        NativeBall& b = list[std::size_t(index)];
        if (previousIndex >= 0) {
            // A detached stretch stops, or is pulled back when the colours across the gap agree.
            const float target = b.color == list[std::size_t(previousIndex)].color ? backwardSpeed : 0.f;
            s = MoveTowards(b.speed, target, dt * acceleration);
        }
        const float step = s * dt;
        const float d = std::min(b.distance + step, pathLength);
        if (std::fabs(d - b.distance) >= MinMove) {
            const Vec2 p = PointAt(d);
            b.rotation = HeadingOf(s, b.position, p, b.rotation);
            b.position = p;
        }
        b.previousDistance = b.distance;
        b.distance = d;
        b.delta = step;
        b.previousSpeed = b.speed;
        b.speed = s;
    }
    const int last = int(list.size()) - 1;
    if (index == last) return 0;
    int count = 0;
    bool impulseGiven = false;
    for (int m = index + 1; m <= last; ++m) {
        const MoveInfo info = Follow(m, m - 1, 0);
        if (!info.moved) break;
        if (info.matched && !impulseGiven) {
            // The mark goes on the ball that ran back, the point where the two parts meet, so
            // MatchBalls looks for a run across the join.
            matchedIndexes->push_back(m);
            // A merged stretch that is not the chain's rear bounces back.
            if (index != 0) s = list[std::size_t(m)].previousSpeed * impulse;
            impulseGiven = true;
        }
        ++count;
    }
    // The bounce is stored on the first ball only after the followers have moved, so it takes
    // effect in the next step, when they take over its speed.
    list[std::size_t(index)].speed = s;
    return count;
}

// Moves a new ball from where it hit to its place on the path, then the balls ahead of it. If it
// touches the ball behind, it goes one spacing beyond that ball; if not, it goes one spacing
// behind the ball ahead, which so keeps its distance in this step.
int MoveLineJob::MoveInsertChain(int index, int previousIndex) const {
    auto& list = *balls;
    const float dt = deltaTime;
    const int last = int(list.size()) - 1;
    NativeBall& b = list[std::size_t(index)];
    const NativeBall& q = list[std::size_t(previousIndex)];
    float s0 = forwardSpeed;
    if (previousIndex >= 0) s0 = MoveTowards(b.speed, b.color == q.color ? backwardSpeed : 0.f, dt * acceleration);
    // The ball behind has already moved in this step, so the gap is measured from where it stood
    // before.
    const bool detached = b.distance - q.previousDistance > Touching();
    float delta = q.delta, speed = q.speed, target = q.distance + spacing;
    if (detached) {
        delta = s0 * dt;
        speed = s0;
        target = index != last ? list[std::size_t(index) + 1].distance - spacing : b.distance + delta;
    }
    const float d = std::min(target, pathLength);
    const Vec2 p = PointAt(d);
    const float t = (b.insertingTime + dt) / insertTime;
    const float h = std::clamp(1 - t, 0.f, 1.f);
    float r = detached && index != last ? list[std::size_t(index) + 1].rotation : q.rotation;
    if (speed != 0) r = HeadingOf(speed, b.position, p, r);
    Vec2 drawn = b.insertingPosition + (p - b.insertingPosition) * t;
    bool inserting = b.inserting;
    if (t > 1) {
        // The new ball is marked once its insertion time is over, so a run around it is looked for
        // when it has settled.
        matchedIndexes->push_back(index);
        inserting = false;
        drawn = p;
    }
    b.previousDistance = b.distance;
    b.distance = d;
    b.delta = delta;
    b.previousSpeed = b.speed;
    b.speed = speed;
    b.position = drawn;
    b.rotation = b.insertingRotation + t * (r - b.insertingRotation);
    b.inserting = inserting;
    b.insertingTime += dt;
    if (index == last) return 0;
    // The ball ahead starts level with the new one and moves to a full spacing as it settles.
    const float offset = detached ? 0.f : -h * spacing;
    int count = 0;
    bool matched = false;
    for (int m = index + 1; m <= last; ++m) {
        const MoveInfo info = Follow(m, m - 1, m == index + 1 ? offset : 0.f);
        if (!info.moved) break;
        if (info.matched && !matched) {
            matchedIndexes->push_back(m);
            matched = true;
        }
        ++count;
    }
    return count;
}

// Places a ball one spacing beyond the one behind it, which must already have moved in this step.
// A result without moved tells the caller that the stretch ends here, at a gap or at a ball still
// being inserted, which MoveBalls then handles on its own.
MoveLineJob::MoveInfo MoveLineJob::Follow(int index, int previousIndex, float offset) const {
    auto& list = *balls;
    NativeBall& b = list[std::size_t(index)];
    const NativeBall& q = list[std::size_t(previousIndex)];
    if (b.inserting) return {};
    // It follows only when it touched q before q's move.
    if (b.distance - (q.distance - q.delta) > Touching()) return {};
    // The path's length caps the distance, so balls can share the last point instead of running
    // past it.
    const float d = std::min(q.distance + spacing + offset, pathLength);
    if (std::fabs(d - b.distance) >= MinMove) {
        const Vec2 p = PointAt(d);
        b.rotation = HeadingOf(q.speed, b.position, p, b.rotation);
        b.position = p;
    }
    // The old speed is kept for the collision test: -2 against 0 behind is a collision, while -2
    // against -2 is one stretch rolling back together.
    const float oldSpeed = b.speed;
    b.previousDistance = b.distance;
    b.distance = d;
    b.delta = q.delta;
    b.previousSpeed = oldSpeed;
    b.speed = q.speed;
    // It was running back into q: a collision.
    return {true, oldSpeed < 0 && oldSpeed < q.previousSpeed};
}

void MoveLineJob::MatchBalls() const {
    auto& list = *balls;
    const auto& marked = *matchedIndexes;
    // Marks were added from rear to front, so going through them backward removes the foremost
    // runs first and leaves the lower indexes valid: taking out balls 8 to 10 does not move a mark
    // at 3.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        const int a = *it;
        // An earlier removal in this pass may have taken the chain below this index.
        if (a < 0 || a >= int(list.size())) continue;
        // Neighbours of the same colour count only if they are also close enough, so a run does
        // not reach across a gap.
        const auto touching = [&](int i, int j) {
            const NativeBall& x = list[std::size_t(i)];
            const NativeBall& y = list[std::size_t(j)];
            return x.color == y.color && Approximately(x.distance, y.distance, Touching());
        };
        int n = 1, start = a;
        // The rearmost ball is never part of a run.
        for (int j = a - 1; j >= 1 && touching(j + 1, j); --j) {
            ++n;
            start = j;
        }
        const int last = int(list.size()) - 1;
        for (int j = a; j < last && touching(j, j + 1); ++j) ++n;
        if (n < 3) continue;
        // The balls are copied out before the erase, which destroys them in the list.
        removedBalls->insert(removedBalls->end(), list.begin() + start, list.begin() + start + n);
        list.erase(list.begin() + start, list.begin() + start + n);
    }
}

void MoveLineJob::SpawnBall() const {
    auto& list = *balls;
    // Fills the space at the start of the path, however far the chain moved in one step: with a
    // spacing of 1 and the rear ball at 2.5, it adds balls at 1.5 and 0.5 and stops. An empty
    // chain starts with a ball at 0, and the test on spacing keeps a zero spacing from looping
    // forever.
    while (list.empty() || (spacing > 0 && list.front().distance > spacing)) {
        const int entry = colors.empty() ? 0 : colors[std::size_t(*lastColor % int(colors.size()))];
        NativeBall n;
        // Shifts the common sequence by the chain's own offset and wraps at four colours: an
        // offset of 3 and an entry of 2 give colour 1.
        n.color = (colorAdd + entry) % 4;
        n.speed = n.previousSpeed = forwardSpeed;
        n.position = PointAt(0);
        if (!list.empty()) {
            n.distance = std::min(list.front().distance - spacing, pathLength);
            n.rotation = CalculateRotation(Normalized(list.front().position - n.position));
        }
        list.insert(list.begin(), n);
        // The counter goes on from step to step, so the sequence continues where it stopped and
        // starts over at its end.
        ++*lastColor;
    }
}

// Used once the game is over for this chain, so that it empties as it runs out. With a path of 50
// and a threshold of 0.5, balls go from 49.5 on; checking only the last one is enough because it
// is the farthest along.
void MoveLineJob::RemoveEndBalls() const {
    auto& list = *balls;
    while (!list.empty() && list.back().distance >= pathLength - spacingThreshold) list.pop_back();
}

} // namespace Quorrel::Frolix::Games::Zuma
