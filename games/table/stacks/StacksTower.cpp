/*
 * Works out the tower game's steps as functions that return values and touch no scene objects.
 * Slide::Begin places a new block through EntryPoint, Step moves it and lets Bounce turn it, and
 * DropBlock judges the landing. TryPutPosition predicts along the same path, so its limits must
 * stay in step with those of EntryPoint and Bounce.
 */
#include "games/table/stacks/StacksTower.h"

#include <algorithm>
#include <cmath>

namespace Quorrel::Frolix::Games::Stacks {

Drop DropBlock(const Bounds2D& previous, const Bounds2D& active, float allowDistance) {
    const float a = active.center().x;
    const float p = previous.center().x;
    const float y = active.center().y;
    const float height = active.size().y;
    const float d = std::fabs(p - a);
    const float e = active.extents().x;

    Drop drop;
    // This test comes first, so it also wins when allowDistance exceeds the block's width. Taking
    // x from the block below keeps small offsets from adding up.
    if (d < allowDistance) {
        drop.kind = DropKind::Perfect;
        drop.placed = Bounds2D({p, y}, active.size());
        drop.points = 2;
    } else if (d >= 2 * e) {
        drop.kind = DropKind::Miss;
        drop.falling = active;
        drop.force = {0, 1};
    } else {
        drop.kind = DropKind::Cut;
        // With both blocks 2 wide, the lower at 0 and the drop at 0.5, kept (half the overlap) is
        // 0.75. The placed block is centred at 1 - 0.75 = 0.25, 1.5 wide; the falling piece at
        // 1.25, 0.5 wide, so they meet at x = 1.
        const float kept = (2 * e - d) / 2;
        const bool left = a < p;
        const float placedX = left ? previous.min().x + kept : previous.max().x - kept;
        const float fallingX = left ? previous.min().x - d / 2 : previous.max().x + d / 2;
        drop.placed = Bounds2D({placedX, y}, {2 * kept, height});
        drop.falling = Bounds2D({fallingX, y}, {d, height});
        drop.force = {left ? -1.f : 1.f, 0};
        drop.points = 1;
    }
    return drop;
}

bool KeepsTurn(DropKind kind, int seatsInPlay) {
    if (kind == DropKind::Perfect) return true;
    return kind == DropKind::Cut && seatsInPlay == 1;
}

engine::Vec2 EntryPoint(const Bounds2D& previous, engine::Vec2 direction, float halfViewWidth, float y) {
    return {-direction.x * (previous.extents().x + halfViewWidth), y};
}

Slide Slide::Begin(const Bounds2D& previous, engine::Vec2 lastDirection, float speed, float halfViewWidth, float y) {
    Slide slide;
    slide.direction = -lastDirection;
    slide.speed = speed;
    slide.extentX = previous.extents().x;
    slide.position = EntryPoint(previous, slide.direction, halfViewWidth, y);
    return slide;
}

void Slide::Step(float deltaTime, float halfViewWidth) {
    position += direction * (speed * deltaTime);
    if (auto back = Bounce(position, extentX, direction, halfViewWidth)) {
        direction = -direction;
        position = *back;
    }
}

std::optional<engine::Vec2> Bounce(engine::Vec2 position, float extentX, engine::Vec2 direction, float halfViewWidth) {
    const float limit = halfViewWidth - extentX;
    if (position.x < -limit && direction.x < 0) return engine::Vec2{-limit, position.y};
    if (position.x > limit && direction.x > 0) return engine::Vec2{limit, position.y};
    return std::nullopt;
}

float CurrentSpeed(const SpeedCurve& speed, float lastBlockPosition, float startBlockPosition) {
    const float height = std::clamp(std::fabs(lastBlockPosition - startBlockPosition), speed.range.x, speed.range.y);
    // Dividing by range.y alone means a lower bound above zero starts the curve at range.x /
    // range.y, not at 0.
    const float relative = speed.range.y != 0 ? height / speed.range.y : 0.f;
    return speed.blockSpeed * speed.curve.Evaluate(relative);
}

int NextSeatInPlay(int current, const std::vector<bool>& out) {
    const int n = int(out.size());
    // k runs up to n, so the current seat is tried last and a lone survivor gets the turn again.
    // From -1 the search starts at seat 0.
    for (int k = 1; k <= n; ++k) {
        const int i = ((current + k) % n + n) % n;
        if (!out[std::size_t(i)]) return i;
    }
    return -1;
}

int SeatsInPlay(const std::vector<bool>& out) { return int(std::count(out.begin(), out.end(), false)); }

float AimNoise(int difficulty) {
    switch (difficulty) {
    case 3: return 0.1f;
    case 2: return 0.25f;
    default: return 0.5f;
    }
}

BotAim TryPutPosition(float previousX, float entryX, float speed, engine::Vec2 direction, float duration, float noise,
                      float extentX, float halfViewWidth) {
    const float limit = std::max(halfViewWidth - extentX, 0.f);
    const float wanted = previousX - speed * direction.x * duration + noise;
    // The block passes every point from its entry to the far edge, then sweeps between the edges.
    const float lo = std::min(entryX, -limit);
    const float hi = std::max(entryX, limit);
    BotAim aim;
    aim.x = std::clamp(wanted, lo, hi);
    if (speed > 0) {
        const float farEdge = direction.x < 0 ? -limit : limit;
        // Covers the way in plus one sweep back: entry -5, limit 3 and speed 2 give (8 + 6) / 2 =
        // 7 seconds.
        aim.maxWait = (std::fabs(entryX - farEdge) + 2 * limit) / speed;
    }
    return aim;
}

bool AtAim(float aim, float blockX, float speed, float deltaTime) {
    // The tolerance is one frame's travel, so a block that steps across the aim between two frames
    // is still caught.
    return std::fabs(aim - blockX) <= speed * deltaTime;
}

} // namespace Quorrel::Frolix::Games::Stacks
