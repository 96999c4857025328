#pragma once
// Scrabble's designer values, with the reasons behind them.
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Scrabble::Tuning {

// A 16:9 field, 19.2 x 10.8 around the origin, so the centre line (y = 0) splits the stones into
// the upper half, whose letters face the players across the table, and the lower half.
inline constexpr float FieldWidth = 19.2f, FieldHeight = 10.8f;
// The camera shows the field with a margin for the seat labels in the corners.
inline constexpr float ViewSize = 6.4f;

// 26 stones in four rows of 7, 6, 7 and 6: 2.6 apart across and 2.4 apart up, so a stone of 1.6
// leaves a lane of 1 between neighbours and a character stands on one stone alone.
inline constexpr float StoneSize = 1.6f;
inline constexpr float StoneStepX = 2.6f, StoneStepY = 2.4f;
inline constexpr int RowStones[4] = {7, 6, 7, 6};

// The characters: a body of radius 0.35 fits the lanes and the field's margin; the walkers'
// usual speed.
inline constexpr float ScrabblerRadius = 0.35f;
inline constexpr float ScrabblerSpeed = 4;
// Enough damping that a finished character, left to glide under twice this, stops within a
// second; a walking one loses a few per cent of its speed to it.
inline constexpr float ScrabblerDrag = 2;
inline constexpr float ScrabblerAngularDrag = 1;
// The character drawn a little larger than its circle.
inline constexpr float LookScale = 0.9f;
inline constexpr engine::Vec2 ShadowOffset{0.05f, -0.3f};
// The four corners of the field, beyond the outer stones, each by its seat's controls (Blue
// bottom right, Green bottom left, Red top left, Pink top right): every seat starts off the stones.
inline constexpr engine::Vec2 StartPoints[4] = {{9.0f, -4.95f}, {-9.0f, -4.95f}, {-9.0f, 4.95f}, {9.0f, 4.95f}};

// The bot's agent stops within 0.3 of a stone's centre, well inside its half-size of 0.8, so an
// arriving bot stands on the stone it aimed at.
inline constexpr float BotStoppingDistance = 0.3f;
inline constexpr float NavCell = 0.1f;

// Three words, the first of four letters and the others of four to six. Four words of four to
// eight kept four easy bots at it for three and a half to almost five minutes, the slowest
// seat's wait far past a minigame's length; three shorter words bring that to some two to
// three minutes, and a hard match under a minute.
inline constexpr int WordsCount = 3;
inline constexpr engine::Vec2i WordsRange{4, 7};

} // namespace Quorrel::Frolix::Games::Scrabble::Tuning
