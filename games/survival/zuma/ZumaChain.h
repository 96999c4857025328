#pragma once
// One chain's move for one frame, as plain data: the chain's balls ordered from the rear
// (index 0 nearest the path's start), the hits registered since the last frame, and the path.
// The step inserts the shot balls, pushes and pulls the balls along the path, removes runs of
// three or more, spawns new balls at the start and clears the end of a finished chain. It reads
// only its own chain and the shared colour sequence and draws no random numbers, so a job of it
// gives the same chain on a worker as inline.
#include <span>
#include <vector>

#include "engine/base/Types.h"
#include "engine/math/Spline.h"

namespace Quorrel::Frolix::Games::Zuma {

using engine::Vec2;

// A registered hit: the shot ball's colour, the index of the chain ball it met, and where and
// how fast the shot ball was then.
struct AddedBall {
    int color = 0;
    int index = 0;
    Vec2 position{};
    Vec2 velocity{};
};

struct NativeBall {
    int color = 0;
    float distance = 0;          // from the path's start
    float previousDistance = 0;  // before the last move
    float delta = 0;             // the last move
    float speed = 0;             // signed; positive runs toward the end
    float previousSpeed = 0;
    Vec2 position{};
    Vec2 previousPosition{};  // set when made, carried by every move
    float rotation = 0;       // heading, degrees
    bool inserting = false;
    float insertingTime = 0;
    Vec2 insertingPosition{};   // where the shot ball was when it hit
    float insertingRotation = 0;  // heading of the shot ball's velocity
    int insertingIndex = 0;       // the chain ball that was hit

    static NativeBall FromAdded(const AddedBall& added);
};

// atan2 in degrees.
float CalculateRotation(Vec2 direction);
float MoveTowards(float current, float target, float maxDelta);
inline bool Approximately(float a, float b, float epsilon) { return (a > b ? a - b : b - a) < epsilon; }
// The second position lies on the side toward which the first ball heads.
bool IsSecondBallInFront(Vec2 firstBallPosition, Vec2 secondBallPosition, float firstBallDirection);

struct MoveLineJob {
    struct MoveInfo {
        bool moved = false;
        bool matched = false;
    };

    const engine::Spline* spline = nullptr;
    float pathLength = 0;
    bool gameOver = false;
    float deltaTime = 0;
    float forwardSpeed = 0;
    float backwardSpeed = 0;
    float acceleration = 0;
    float insertTime = 0;
    float spacing = 0;
    float spacingThreshold = 0;
    float impulse = 0;
    std::span<const NativeBall> insertedBalls;
    std::vector<NativeBall>* balls = nullptr;
    std::span<const int> colors;
    int colorAdd = 0;
    int* lastColor = nullptr;  // balls spawned into the chain so far
    std::vector<NativeBall>* removedBalls = nullptr;
    std::vector<int>* matchedIndexes = nullptr;

    void Execute() const;

    void InsertBalls() const;
    void MoveBalls() const;
    int MoveChain(int index, int previousIndex) const;
    int MoveInsertChain(int index, int previousIndex) const;
    MoveInfo Follow(int index, int previousIndex, float offset) const;
    void MatchBalls() const;
    void SpawnBall() const;
    void RemoveEndBalls() const;

private:
    Vec2 PointAt(float distance) const;
    float Touching() const { return spacing + spacingThreshold; }
};

} // namespace Quorrel::Frolix::Games::Zuma
