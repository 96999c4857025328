/*
 * Plays a seat by clicking pieces on a timer. Each time the timer runs out, the bot either clicks
 * a random cell or works on _current, the first path piece that does not yet pass the water on. It
 * stays with that piece until PipeCompleted accepts it, then looks along the path again from the
 * source.
 */
#include "games/table/pipes/BathAI.h"

#include <algorithm>

#include "core/SaveManager.h"
#include "core/level/Level.h"
#include "engine/base/Random.h"
#include "games/table/pipes/Map.h"
#include "games/table/pipes/Pipe.h"
#include "games/table/pipes/PipesRules.h"

namespace Quorrel::Frolix::Games::Pipes {

using engine::Vec2i;

void BathAI::Init(std::shared_ptr<Map> map) {
    _map = std::move(map);
    // The path arrives exit end first, and PipeCompleted needs the next cell downstream at it + 1.
    // The reversal happens in the shared map itself, so a second Init with the same map would turn
    // the path back.
    if (_map) std::reverse(_map->pathList.begin(), _map->pathList.end());
    _havePath = false;
    _refreshCurrent = false;
}

bool BathAI::CanAct() const {
    if (!isActive || !_map) return false;
    const auto* level = Level::Existing();
    return level && level->GameStarted() && !level->GamePaused();
}

// Path cells count the border and board cells do not: path cell {1, 1} is board cell {0, 0}.
Pipe* BathAI::PieceAtCell(Vec2i cell) const { return _map ? _map->PipeAt({cell.x - 1, cell.y - 1}) : nullptr; }

void BathAI::OnUpdate(float deltaTime) {
    if (!CanAct() || _map->pathList.empty()) return;
    if (!_havePath) {
        _current = NextCurrent();
        _timer = NextTurn();
        _havePath = true;
    }
    _timer -= deltaTime;
    if (_timer > 0) return;
    Pipe* piece = PieceAtCell(_current);
    // The timer stays at or below zero, so the bot tries again next frame instead of clicking a
    // moving piece.
    if (piece && piece->IsTurning()) return;

    _isFail = IsFail();
    if (_isFail) {
        // The stray turn may have broken a piece nearer the source, so the next regular move
        // searches the path afresh.
        _refreshCurrent = true;
        const Vec2i size = _map->Size();
        // These are board cells already, so PipeAt is called without the border shift.
        _fail = {engine::Random::Range(0, size.x), engine::Random::Range(0, size.y)};
        if (Pipe* stray = _map->PipeAt(_fail)) stray->Click();
    } else {
        if (_refreshCurrent || PipeCompleted(_current)) {
            _refreshCurrent = false;
            _current = NextCurrent();
        }
        if (Pipe* p = PieceAtCell(_current)) p->Click();
    }
    _timer = NextTurn();
}

Vec2i BathAI::NextCurrent() const {
    if (!_map || _map->pathList.empty()) return {};
    for (const Vec2i& cell : _map->pathList)
        if (!PipeCompleted(cell)) return cell;
    return _map->pathList.front();
}

bool BathAI::PipeCompleted(Vec2i cell) const {
    if (!_map) return false;
    const Pipe* p = PieceAtCell(cell);
    if (!p || !p->HasWater()) return false;
    const auto& path = _map->pathList;
    const auto it = std::find(path.begin(), path.end(), cell);
    // The last path cell has no successor and counts as unfinished, so the bot keeps turning it
    // until the water reaches the exit.
    if (it == path.end() || it + 1 == path.end()) return false;
    const Vec2i next = *(it + 1);
    const FlowDir& f = p->Flow();
    // y grows downwards: from {2, 3}, a next cell of {2, 4} needs the Down opening.
    if (next.x > cell.x) return f.Right();
    if (next.x < cell.x) return f.Left();
    if (next.y > cell.y) return f.Down();
    return f.Up();
}

float BathAI::NextTurn() const {
    const BotPace pace = BotPaceFor(General::Common::SaveManager::Settings().difficult);
    if (pace.minTurn == pace.maxTurn) return pace.minTurn;
    return engine::Random::Range(pace.minTurn, pace.maxTurn);
}

bool BathAI::IsFail() const {
    const BotPace pace = BotPaceFor(General::Common::SaveManager::Settings().difficult);
    // The higher strayAbove is, the rarer the strays; from 99 on there are none.
    if (pace.strayAbove >= 99) return false;
    return engine::Random::Range(0, 100) > pace.strayAbove;
}

} // namespace Quorrel::Frolix::Games::Pipes
