#pragma once
// NonStop's designer values, shared by the scene builder and the tests.
namespace Quorrel::Frolix::Games::NonStop::Tuning {

// Tiles of one unit: the runners' speeds below read as tiles per second.
inline constexpr float TileSize = 1.0f;
// About four tiles a second: the shortest chunk (25 tiles) takes over six seconds, well past the
// three seconds between two chunk orders, so a finish is never crossed within the delay of the
// order before it.
inline constexpr float SpeedRun = 4.0f;
// A turn's rotation completes in an eighth of a second.
inline constexpr float SpeedTurn = 8.0f;
// The least time between two chunk orders.
inline constexpr float GenerateMapDelay = 3.0f;
// The pools hold three chunks of 60 tiles: one path tile per step, an arrow at most at every
// second step, the rarer kinds at their share.
inline constexpr int PathCount = 150, EdgeCount = 60, LeapCount = 60, CircleLeapCount = 20, GenesisCount = 3,
                     FinishCount = 3, ArrowCount = 90;
// The runner's collider: a third of a tile, so it enters an arrow's trigger just before the
// tile's edge and the bot's half-step tap falls a little before the tile's centre. A hard bot's
// widest spread then sometimes turns off the path, so a match of hard bots ends in minutes
// rather than running for ever on a path of gap-one chunks.
inline constexpr float RunnerCollider = 0.3f;
// The untagged trigger on each path tile that counts a metre.
inline constexpr float PointTrigger = 0.2f;
// The opening plate of a chunk: the first chunk's second tile starts half a tile past its
// start's neighbour, so a plate of one tile would leave a gap.
inline constexpr float GenesisLength = 1.25f;
// The view: half the height in units.
inline constexpr float ViewHalfHeight = 6.0f;

} // namespace Quorrel::Frolix::Games::NonStop::Tuning
