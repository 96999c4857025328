#pragma once
// A bot seat of Pipes: it walks the solution path from the source towards the exit and turns the
// first piece that does not yet pass the water on, a quarter at a time, with now and then a
// stray turn somewhere on the board. The level drives it once a frame.
#include <memory>

#include "core/Players.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"

namespace Quorrel::Frolix::Games::Pipes {

class Map;
class Pipe;

class BathAI : public engine::Behaviour {
public:
    // Designer-set.
    General::Enums::Players player = General::Enums::Players::Blue;
    bool isActive = false;

    // Keeps the network and turns its path round, source end first.
    void Init(std::shared_ptr<Map> map);
    void OnUpdate(float deltaTime);

    // The first path cell that does not pass the water on yet; the first cell when all do.
    engine::Vec2i NextCurrent() const;
    // The piece at cell (matrix coordinates) holds water and opens towards the next path cell.
    bool PipeCompleted(engine::Vec2i cell) const;
    float NextTurn() const;
    bool IsFail() const;

    engine::Vec2i Current() const { return _current; }

private:
    Pipe* PieceAtCell(engine::Vec2i cell) const;  // matrix coordinates
    bool CanAct() const;

    std::shared_ptr<Map> _map;
    engine::Vec2i _current{};
    engine::Vec2i _fail{};
    bool _havePath = false;
    float _timer = 0;
    bool _isFail = false;
    bool _refreshCurrent = false;
};

} // namespace Quorrel::Frolix::Games::Pipes
