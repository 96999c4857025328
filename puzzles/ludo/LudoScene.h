#pragma once
// The Ludo board scene. The track is one text, read by the scene and by the tests alike: a cross
// of four arms, three cells long and three wide, round a centre of three by three; each arm's
// seven ring cells go up its left column, over its tip and down its right column, clockwise.
#include <string_view>

#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Puzzles::Ludo {

// Per arm: plain, safe, plain, the tip that turns its colour home, plain, the colour's start, plain.
inline constexpr std::string_view BoardRing = ".*.0.a." ".*.1.b." ".*.2.c." ".*.3.d.";
inline constexpr int BoardColumn = 2;
inline constexpr float TilePitch = 1.2f;

void BuildLudo(engine::Scene& scene);

} // namespace Quorrel::Frolix::Puzzles::Ludo
