#pragma once
// Stacks: one shared tower, built in turns. The seat on turn drops a block of its colour that
// slides above the tower: close to the block below it is perfect (two points and the turn
// again), offset it is cut to the overlap (one point), off the tower the seat is out. Play ends
// when every seat is out; the most points win. The camera and a backdrop of walls, beams and
// clouds climb with the tower.
//
// Stacks keeps the turn-table frame's seats, flags, taps, pause and ranking, and runs its own
// turn routine: the block moves for a person and a bot alike, and a bot taps through its seat's
// corner when the block reaches its aim.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/render/Camera.h"
#include "games/table/TurnTable.h"
#include "games/table/stacks/Block.h"
#include "games/table/stacks/StacksTower.h"

namespace Quorrel::Frolix::Games::Stacks {

class Stacks : public TurnTable {
public:
    struct StacksPlayer : TurnTableSeat {
        bool dead = false;  // out after a miss
    };

    struct CloudData {
        engine::Ref<engine::Transform> cloud;
        float speed = 0;  // world units per second, leftwards
    };

    using Template = std::function<engine::GameObject*(engine::Transform* parent)>;

    // Designer-set, with their defaults.
    engine::Ref<engine::Camera> cameraG;
    engine::Ref<engine::Transform> cameraT;
    std::function<Block*(engine::Transform* parent)> block;
    int blockCount = 20;
    engine::Ref<engine::Transform> blockParent;
    float blockStep = 1;
    float widthOutline = 0.1f;
    engine::Color colorOutline{1, 1, 1, 1};
    engine::Vec2 blockSize{8, 1};
    engine::Color blockColor{0.5f, 0.5f, 0.5f, 1};
    engine::Curve blockSpeedCurve = engine::Curve::Constant(0, 1, 1);
    float blockSpeed = 1;
    engine::Vec2 blockSpeedRange{0, 1000};
    float blockAllowDistance = 0.1f;
    Template wall;
    int wallCount = 3;
    float wallStep = 6.78f;
    std::vector<Template> windows;
    std::vector<engine::Vec2> windowPositions;
    engine::Ref<engine::Transform> wallParent;
    Template vBalk;
    int vBalkCount = 3;
    float vBalkStep = 10.78f;
    Template hBalk;
    int hBalkCount = 3;
    float hBalkStep = 15;
    engine::Ref<engine::Transform> balkParent;
    std::vector<std::string> cloudSprites;
    int cloudCount = 10;
    engine::Ref<engine::Transform> cloudParent;
    engine::Vec2 cloudScale{1, 1};
    engine::Vec2 cloudSpeed{0.2f, 0.6f};
    engine::Vec2 cloudStep{2, 4};
    float cloudOffset = 2;

    Stacks() : TurnTable(Busy::LogicOnly, TurnWait::WhilePaused) {}

    bool GameEnded() override;
    bool CanSkip() override;
    void SkipGame() override { _skipped = true; }
    void StartGame() override;
    void Update() override;

    // The turn routine (the frame's own is not used): waits out a pause, passes the turn over
    // seats that are out unless getsBonusTurn, and sends the next block.
    void Logic(bool getsBonusTurn);
    // The drop of the moving block.
    void PutBlock();

    // For tests and the scene.
    StacksPlayer& Seat(int index) { return SeatAs<StacksPlayer>(index); }
    const StacksPlayer& Seat(int index) const { return SeatAs<StacksPlayer>(index); }
    Block* Previous() const { return _previous.Get(); }
    Block* Active() const { return _active.Get(); }
    engine::Vec2 LastDirection() const { return _slide.direction; }
    // The speed for the next block by the tower's height; the moving block's own speed.
    float CurrentSpeed() const;
    float ActiveSpeed() const { return _currentSpeed; }
    float LastBlockPosition() const { return _lastBlockPosition; }
    float StartBlockPosition() const { return _startBlockPosition; }
    bool Skipped() const { return _skipped; }
    // Half the view's width and height.
    float HalfWidth() const;
    float HalfHeight() const;
    // Seconds a bot waited for its aim before its last tap, and how many bots stopped waiting at
    // the bound instead of at the aim.
    float LastBotWait() const { return _lastBotWait; }
    int BotWaitsCut() const { return _botWaitsCut; }
    int ActiveClouds() const { return int(_activeClouds.size()); }
    int ActiveWalls() const;
    int MadeDecor() const { return int(_walls.size() + _vBalks.size() + _hBalks.size() + _clouds.size()); }

    // A new block object for the rectangle: resting, or simulated and pushed when force is not zero.
    Block* InstantiateBlock(const Bounds2D& bounds, engine::Color color, engine::Vec2 force = {});

protected:
    void BuildBoard() override;
    std::unique_ptr<TurnTableSeat> MakeSeat() override { return std::make_unique<StacksPlayer>(); }
    float AiDelay() const override { return 0; }
    bool SeatInPlay(int index) const override { return !Seat(index).dead; }
    // Stacks moves by its own routine; the frame's asks nothing of a bot.
    std::optional<BotMove> ChooseBotMove() override { return std::nullopt; }
    // Any accepted tap drops the block; the point is not used.
    void TouchAccepted(engine::Vec2 point) override;
    // Taps count only in the part of the screen of the seat on turn.
    void PanelOn() override;

private:
    engine::Routine LogicRoutine(bool getsBonusTurn);
    engine::Routine BlockLogic();
    engine::Routine BotTurn();
    void StartBlock();
    void BotTap();
    void Skip();
    void MoveCamera();
    void RebuildHome();
    void GeneratePools();
    void GenerateStartHome();
    std::vector<bool> OutSeats() const;

    engine::GameObject* MakeWall();
    engine::GameObject* MakeCloud();
    engine::GameObject* GetRandomWall();
    engine::GameObject* GetVerticalBalk();
    engine::GameObject* GetHorizontalBalk();
    engine::GameObject* GetRandomCloud(float x, float y);
    // New clouds from the last cloud height up to `upTo`.
    void AddClouds(float upTo);
    Block* GetBlock();
    void MoveClouds();
    float CameraY() const;

    std::vector<engine::Ref<engine::GameObject>> _walls, _vBalks, _hBalks, _clouds;
    std::vector<CloudData> _activeClouds;
    float _lastWallPosition = 0;
    float _lastVBalkPosition = 0;
    float _lastHBalkPosition = 0;
    float _lastCloudPosition = 0;
    engine::Ref<Block> _previous;
    engine::Ref<Block> _active;
    engine::RoutineHandle _blockLogic;
    engine::RoutineHandle _turnLogic;
    float _lastBlockPosition = 0;
    float _startBlockPosition = 0;
    float _currentSpeed = 0;
    // The moving block's place and direction; its direction is the last direction, (1, 0) at first.
    Slide _slide;
    bool _skipped = false;
    float _lastBotWait = 0;
    int _botWaitsCut = 0;
};

// The scene "Stacks": camera, floor, block template, backdrop and the level with its designer
// values. Registered as the level "Stacks" by its file.
void BuildStacks(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Stacks
