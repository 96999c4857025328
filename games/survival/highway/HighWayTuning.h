#pragma once
// HighWay's designer values, shared by the scene builder and the tests, with their reasons.
#include <array>
#include <vector>

#include "engine/base/Types.h"
#include "games/survival/highway/HighWay.h"

namespace Quorrel::Frolix::Games::HighWay::Tuning {

inline constexpr float TileSize = 1.5f;
// Half the view's height: the rows a person reaches (y = +-7.5, a character reaching 8.25) stay
// in view, and the lanes' entry points at +-9.5 do not.
inline constexpr float ViewHalfHeight = 8.4f;
inline constexpr float LanePoint = 9.5f;
// A lane's picture reaches past the view's top and bottom.
inline constexpr float LaneHeight = 2 * LanePoint + 1;

// The characters start on the ground left of the first lane (x = 1.5), one row per seat, out
// of the cars' reach: a hit before the start does not count.
inline constexpr float StartX = 0;
inline constexpr std::array<float, 4> StartRows{4.5f, 1.5f, -1.5f, -4.5f};
// The camera's start: the characters stand left of its centre, well inside its left edge.
inline constexpr float StartCameraX = 8;

// The pick takes the first candidate on a draw of 0 and gives the last one draw fewer, so a
// last candidate needs a weight of 2 to come at all. After grass: mostly roads, few rivers and
// railway lines at first, more railway later. A road or river of two to four lanes: the centre
// comes with about even odds. Close and WaterClose are never 0, or a road would never end.
inline const std::vector<HighWay::RoadWeight> RoadWeights{
    {RoadType::Open, {8, 7, 6, 6, 5}},      {RoadType::Train, {1, 2, 3, 4, 5}},
    {RoadType::WaterOpen, {2, 3, 4, 4, 5}}, {RoadType::Center, {1, 2, 2, 3, 3}},
    {RoadType::Close, {3, 3, 3, 3, 3}},     {RoadType::WaterCenter, {1, 1, 2, 2, 3}},
    {RoadType::WaterClose, {3, 3, 3, 3, 3}}, {RoadType::Free, {6, 6, 5, 5, 4}},
};

// By the x of the stream's front: tighter and faster cars and shorter train waits further on.
// The bot steps into a lane without looking along it and dodges only a car a tile away, so a
// lane's risk grows with its traffic: with gaps of 10 to 14 and cars of 2 u/s at first, four
// hard bots last about a minute; gaps of 4 to 7 put them all out within twenty seconds.
inline const std::vector<HighWay::Difficult> Difficulty{
    {0, 10, 14, 1.2f, 2, 6, 10},      {30, 8, 12, 1.5f, 2.5f, 5, 9}, {90, 7, 10, 2, 3, 4, 8},
    {200, 6, 9, 2.5f, 4, 3, 7}, {450, 5, 7, 3, 5, 2.5f, 6},
};

// The camera: barely moving while every character stands at its centre or behind, as fast as
// the leader can hop once he is a tile ahead.
inline constexpr engine::Vec2 CameraRange{0.01f, 50};

// A car fits well inside its lane; a shorter one shortens the time it blocks a row.
inline constexpr float CarWidth = 0.9f, CarLength = 1.4f;
// A train runs as long as the view is tall; its lane's points lie half a train past the field,
// so it enters and leaves out of view.
inline constexpr float TrainLength = 10, TrainWidth = 1.2f;
inline constexpr float TrainPoint = LanePoint + TrainLength / 2;
inline constexpr engine::Vec2 TrainSpeed{20, 26};
// Lilies: a 0.3 s hop lets a lily drift 0.3, and the bot counts a lily up to 0.35 off its
// row, so one 1.4 across (0.7 each way) still holds the landing it aimed at.
inline constexpr float LiliSize = 1.4f;
inline constexpr float WaterSpeed = 1.0f;
inline constexpr float LiliDistance = 3.0f;
// A tree or rock on every row of a grass lane.
inline constexpr float ObstacleRadius = 0.6f;
// The character's trigger: smaller than its picture, so only a car that plainly runs it over
// puts it out.
inline constexpr float CrosserRadius = 0.3f;
// The characters fill most of a tile in the wide view.
inline constexpr float AvatarScale = 1.5f;

} // namespace Quorrel::Frolix::Games::HighWay::Tuning
