#pragma once
// A seat's bot in Maze: it follows its labyrinth's random depth-first walk cell by cell,
// dead ends and all, sometimes pausing at a junction (more often and shorter on harder
// settings), and once the walk is done heads for the field's centre, where the finish lies.
#include <memory>

#include "core/Difficult.h"
#include "engine/base/Types.h"
#include "games/steering/maze/Labyrinth.h"
#include "games/survival/WalkerBot.h"

namespace Quorrel::Frolix::Games::Maze {

class Mazer;
using General::Enums::Difficult;

class MazerAI : public Survival::WalkerBot {
public:
    // How fast the handed direction follows the wanted one, per second.
    static constexpr float LerpSpeed = 20;
    // A target this close, in cells, counts as reached.
    static constexpr float ReachCells = 0.15f;
    // No junction pause among the walk's last entries.
    static constexpr int NoPauseTail = 20;

    // Designer-set.
    engine::Ref<Mazer> mazer;

    // The level's call once the walls stand: the maze, its cell size and the quadrant's origin.
    // The walk is made here, once per match.
    void Init(std::shared_ptr<Labyrinth> labyrinth, float cellSize, engine::Vec2 root);
    void OnUpdate(float dt) override;

    // Whether the bot pauses at a junction, and for how long, by difficulty.
    static bool IsStay(Difficult difficult);
    static float StayTime(Difficult difficult);

    bool HasMaze() const { return _labyrinth != nullptr; }
    int PathIndex() const { return _pathIdx; }
    float StayLeft() const { return _stay; }
    engine::Vec2 Target() const { return _point; }
    engine::Vec2 Steering() const { return _lerpVelocity; }
    const Labyrinth* GetLabyrinth() const { return _labyrinth.get(); }

private:
    void ProcessAI(float dt);
    engine::Vec2 CellPoint(int index) const;

    std::shared_ptr<Labyrinth> _labyrinth;
    float _cellSize = 1;
    float _minDistance = 0.15f;
    engine::Vec2 _root{};
    engine::Vec2 _point{};
    engine::Vec2 _velocity{};
    engine::Vec2 _lerpVelocity{};
    int _pathIdx = 0;
    float _stay = 0;
    bool _missingLogged = false;
};

} // namespace Quorrel::Frolix::Games::Maze
