#pragma once
// The rules of Stacks as plain values: the drop, the moving block's entry, bounce and speed,
// the turn order over seats that are out, and the bot's aim. The level applies the answers to
// its objects.
#include <optional>
#include <vector>

#include "core/camera/Bounds2D.h"
#include "engine/base/Types.h"
#include "engine/math/Curve.h"

namespace Quorrel::Frolix::Games::Stacks {

using Bounds2D = Framework::Bounds2D;

enum class DropKind {
    Perfect,  // within the allowed distance: full width, centred on the block below
    Cut,      // the overlap stays, the overhang falls
    Miss,     // no overlap: the whole block falls and the seat is out
};

struct Drop {
    DropKind kind = DropKind::Miss;
    std::optional<Bounds2D> placed;   // the new top of the tower
    std::optional<Bounds2D> falling;  // the piece that falls
    engine::Vec2 force{};             // pushed on the falling piece (times its mass)
    int points = 0;
};

// The drop of `active` onto `previous`; the moving block has the width of the block below.
// An offset d below allowDistance is perfect, one of the full width or more a miss (edges that
// only touch leave no block), anything between a cut.
Drop DropBlock(const Bounds2D& previous, const Bounds2D& active, float allowDistance);

// Whether the seat keeps the turn: always after a perfect drop, after a cut only for the last
// seat in play.
bool KeepsTurn(DropKind kind, int seatsInPlay);

// The moving block: it enters from outside the view, crosses it and bounces between its edges.
struct Slide {
    engine::Vec2 position{};
    engine::Vec2 direction{1, 0};
    float speed = 0;
    float extentX = 0;

    // A new block over the tower: the direction is reversed from the last block's, and the
    // block starts just outside the view on the side it comes from.
    static Slide Begin(const Bounds2D& previous, engine::Vec2 lastDirection, float speed, float halfViewWidth, float y);
    // One frame: moves, then bounces at the edge it moves towards.
    void Step(float deltaTime, float halfViewWidth);
};

// Where a new block appears: just outside the view on the side it comes from.
engine::Vec2 EntryPoint(const Bounds2D& previous, engine::Vec2 direction, float halfViewWidth, float y);

// The bounce: a block past the edge it moves towards is put back on that edge (its outer side
// touching the view's edge). A block entering from outside is not turned back on its way in.
std::optional<engine::Vec2> Bounce(engine::Vec2 position, float extentX, engine::Vec2 direction, float halfViewWidth);

struct SpeedCurve {
    float blockSpeed = 1;         // at curve value 1, world units per second
    engine::Curve curve;          // speed factor by relative height
    engine::Vec2 range{0, 1000};  // height range that the curve covers
};
// blockSpeed x curve(clamp(|last - start|, range) / range.y): the speed of the next block.
float CurrentSpeed(const SpeedCurve& speed, float lastBlockPosition, float startBlockPosition);

// The next seat in play after `current` (-1: none yet), wrapping; -1 when every seat is out.
int NextSeatInPlay(int current, const std::vector<bool>& out);
int SeatsInPlay(const std::vector<bool>& out);

// Bot aim: the largest random offset by difficulty (Hard 3, Medium 2, anything else Easy).
float AimNoise(int difficulty);

struct BotAim {
    float x = 0;        // the hand starts when the block is here
    float maxWait = 0;  // seconds of play after which the bot taps wherever the block is
};
// Where the bot starts its hand so that, `duration` later, the block is over the tower (off by
// `noise`). An aim outside the block's path is moved to the nearest point it passes; the wait is
// bounded by one full sweep, so a block that never reaches the aim is still dropped.
BotAim TryPutPosition(float previousX, float entryX, float speed, engine::Vec2 direction, float duration, float noise,
                      float extentX, float halfViewWidth);

// Whether the moving block is at the aim this frame.
bool AtAim(float aim, float blockX, float speed, float deltaTime);

} // namespace Quorrel::Frolix::Games::Stacks
