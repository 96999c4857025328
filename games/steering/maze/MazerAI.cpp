/*
 * Steers a bot along the walk its labyrinth has made, then on to the field's centre. Init must
 * come first: it has the walk made and aims at the first cell. From then on an active frame turns
 * the offset to the target into a smoothed direction for the mazer, and coming close enough moves
 * _pathIdx one entry on. A pause at a junction holds all of that until _stay has run out.
 */
#include "games/steering/maze/MazerAI.h"

#include <algorithm>
#include <cmath>

#include "core/SaveManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "games/steering/maze/Mazer.h"

namespace Quorrel::Frolix::Games::Maze {

namespace {
float Length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
} // namespace

// The draw runs from 0 to 99, so a junction makes the bot pause in 49 of 100 cases on Easy (51 to
// 99), 64 on Medium and 84 on Hard.
bool MazerAI::IsStay(Difficult difficult) {
    const int draw = engine::Random::Range(0, 100);
    switch (difficult) {
    case Difficult::Easy: return draw > 50;
    case Difficult::Medium: return draw > 35;
    case Difficult::Hard: return draw > 15;
    }
    return false;
}

float MazerAI::StayTime(Difficult difficult) {
    switch (difficult) {
    case Difficult::Easy: return engine::Random::Range(0.35f, 2.f);
    case Difficult::Medium: return engine::Random::Range(0.25f, 1.5f);
    case Difficult::Hard: return engine::Random::Range(0.15f, 1.f);
    }
    return 0.25f;
}

engine::Vec2 MazerAI::CellPoint(int index) const {
    const auto& cell = _labyrinth->Full()[std::size_t(index)];
    return {_root.x + _cellSize * float(cell.X), _root.y + _cellSize * float(cell.Y)};
}

void MazerAI::Init(std::shared_ptr<Labyrinth> labyrinth, float cellSize, engine::Vec2 root) {
    _labyrinth = std::move(labyrinth);
    if (!_labyrinth) return;
    // The walk must exist before CellPoint reads its first entry below.
    _labyrinth->SolveMaze();
    _root = root;
    _cellSize = cellSize;
    _minDistance = cellSize * ReachCells;
    _pathIdx = 0;
    _stay = 0;
    _point = CellPoint(_pathIdx);
    const engine::Vec2 at = mazer ? mazer->Position() : engine::Vec2{};
    _velocity = _lerpVelocity = {_point.x - at.x, _point.y - at.y};
    if (mazer) mazer->SetDirection(_velocity);
}

void MazerAI::OnUpdate(float dt) {
    if (!isActive || !mazer) return;
    if (!_labyrinth) {
        // The maze never came (its making failed, or the match started without it).
        if (!_missingLogged)
            engine::Log::Errorf("Maze: the {} bot has no maze to walk; it stands still",
                                General::Enums::PlayersName(player));
        _missingLogged = true;
        return;
    }
    ProcessAI(dt);
}

void MazerAI::ProcessAI(float dt) {
    // At 60 frames a second t is a third; from 0.05 seconds a frame upwards it is held at 1, so a
    // slow frame can't overshoot the wanted direction.
    const float t = std::clamp(dt * LerpSpeed, 0.f, 1.f);
    const engine::Vec2 at = mazer->Position();
    const int last = int(_labyrinth->Full().size()) - 1;
    if (_pathIdx >= last) {
        // The finish lies round the field's centre: head there, and ease off once close.
        engine::Vec2 wanted{-at.x, -at.y};
        if (Length(wanted) <= _cellSize) wanted = {};
        _lerpVelocity = {_lerpVelocity.x + (wanted.x - _lerpVelocity.x) * t,
                         _lerpVelocity.y + (wanted.y - _lerpVelocity.y) * t};
        mazer->SetDirection(_lerpVelocity);
        return;
    }
    if (_stay > 0) {
        _stay -= dt;
        return;
    }
    _velocity = {_point.x - at.x, _point.y - at.y};
    _lerpVelocity = {_lerpVelocity.x + (_velocity.x - _lerpVelocity.x) * t,
                     _lerpVelocity.y + (_velocity.y - _lerpVelocity.y) * t};
    mazer->SetDirection(_lerpVelocity);
    if (Length(_velocity) >= _minDistance) return;
    ++_pathIdx;
    _point = CellPoint(_pathIdx);
    const auto& cell = _labyrinth->Full()[std::size_t(_pathIdx)];
    const Difficult difficult = General::Common::SaveManager::Settings().difficult;
    // The cell tested is the new target, so the bot halts one step before it. With a walk of 215
    // entries the pauses end at index 194.
    if (_labyrinth->GetNeighbourCells(cell.X, cell.Y) >= 3 && _pathIdx < last + 1 - NoPauseTail && IsStay(difficult)) {
        mazer->SetDirection({});
        _stay += StayTime(difficult);
    }
}

} // namespace Quorrel::Frolix::Games::Maze
